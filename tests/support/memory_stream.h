#pragma once

#include "http/byte_stream.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// A ByteStream that serves bytes held in memory and then reports the close. Each read brings
// what the reader asks for, but no more than the block limit allows at the current offset, so
// the same bytes can arrive all at once, byte by byte or split anywhere. It records the size
// of every read asked for (both parts of a read into two places). What is written to it is dropped.
class MemoryStream : public ByteStream {
public:
    // The most bytes the read at `offset` may bring.
    using BlockLimit = std::function<std::size_t(std::size_t offset)>;

    static BlockLimit allAtOnce() { return blocksOf(std::numeric_limits<std::size_t>::max()); }
    static BlockLimit blocksOf(std::size_t size) {
        return [size](std::size_t) { return size; };
    }
    // One block up to `split`, then the rest at once.
    static BlockLimit splitAt(std::size_t split) {
        return [split](std::size_t offset) {
            return offset < split ? split - offset : std::numeric_limits<std::size_t>::max();
        };
    }
    // One block for each of `sizes`, in order.
    static BlockLimit blocksSized(std::vector<std::size_t> sizes) {
        return [sizes = std::move(sizes)](std::size_t offset) {
            std::size_t end = 0;
            for (const std::size_t size : sizes)
                if ((end += size) > offset) return end - offset;
            return std::numeric_limits<std::size_t>::max();
        };
    }

    explicit MemoryStream(std::string bytes, BlockLimit limit = allAtOnce())
        : m_bytes(std::move(bytes)), m_limit(std::move(limit)) {}

    std::size_t readSome(char* data, std::size_t size) override {
        return readSomeThenMore(data, size, nullptr, 0);
    }
    // One read that fills `data` before any of `more`, as a socket's scatter read does.
    std::size_t readSomeThenMore(char* data, std::size_t size, char* more, std::size_t moreSize) override {
        m_asked.push_back(size + moreSize);
        const std::size_t count = std::min({size + moreSize, m_bytes.size() - m_offset, m_limit(m_offset)});
        if (count == 0) m_closeSeen = true;
        const std::size_t first = std::min(count, size);
        std::memcpy(data, m_bytes.data() + m_offset, first);
        if (count > first) std::memcpy(more, m_bytes.data() + m_offset + first, count - first);
        m_offset += count;
        return count;
    }
    void writeAll(std::string_view) override {}

    // The sizes of the reads asked for, in order.
    const std::vector<std::size_t>& asked() const { return m_asked; }
    // Whether a read came after the last byte and was told of the close.
    bool closeSeen() const { return m_closeSeen; }

private:
    std::string m_bytes;
    BlockLimit m_limit;
    std::size_t m_offset = 0;
    std::vector<std::size_t> m_asked;
    bool m_closeSeen = false;
};
