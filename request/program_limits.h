#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// Every time and size limit of the program, each with the reason it has this value.
namespace limits {

// How long establishing a TCP connection may take before the exchange fails.
inline constexpr std::chrono::milliseconds kConnectTimeout{3000};

// Responses are read in blocks of this size.
inline constexpr std::size_t kReadBlockSize = 4096;

// A chunk size above this fails the exchange ("Chunk too big"): 2^60 - 1.
inline constexpr std::uint64_t kMaxChunkSize = (std::uint64_t{1} << 60) - 1;

} // namespace limits
