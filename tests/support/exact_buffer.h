#pragma once

#include <cstring>
#include <memory>
#include <string_view>

// A copy of some bytes in a heap block of exactly their size, so that AddressSanitizer
// reports any read past the end; a std::string's spare capacity would hide it.
class ExactBuffer {
public:
    explicit ExactBuffer(std::string_view bytes) : m_bytes(new char[bytes.size()]), m_size(bytes.size()) {
        if (m_size != 0) std::memcpy(m_bytes.get(), bytes.data(), m_size);
    }
    std::string_view view() const { return {m_bytes.get(), m_size}; }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size;
};
