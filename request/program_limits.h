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

// JSON: an object key is kept to this many bytes; longer keys are cut, and duplicates are
// found on the kept bytes.
inline constexpr std::size_t kJsonKeyLength = 255;

// JSON tree: a label is drawn from at most this many bytes. A row shows about 100 characters,
// and Qt lays out the whole text it is handed on every paint (about 1 s per MB).
inline constexpr std::size_t kJsonLabelDrawBytes = 4000;

} // namespace limits
