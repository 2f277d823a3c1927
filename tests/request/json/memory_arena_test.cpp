#include "json/memory_arena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// A big block is handed out step by step while another thread maps its pages ahead: every piece
// keeps what was written to it, and the count of what was handed out stays exact.
TEST(MemoryArena, PiecesOfABigBlockKeepTheirBytesAndAreCounted) {
    constexpr std::size_t kBlock = 96 << 20;
    MemoryArena arena(kBlock);
    std::vector<unsigned char*> pieces;
    std::size_t handedOut = 0;
    for (std::size_t size = 1; handedOut + 4096 < kBlock; size = size % 4000 + 7) {
        auto* piece = static_cast<unsigned char*>(arena.allocate(size));
        std::memset(piece, int(pieces.size() % 251), size);
        pieces.push_back(piece);
        handedOut += (size + 7) / 8 * 8;
        ASSERT_EQ(arena.bytesHandedOut(), handedOut);
    }
    // Past the block's end: a piece of a block of its own, then a fresh shared block.
    for (const std::size_t size : {std::size_t(64) << 20, std::size_t(16384)}) {
        arena.allocate(size);
        handedOut += size;
        EXPECT_EQ(arena.bytesHandedOut(), handedOut);
    }
    arena.stopFillingAhead();
    std::size_t size = 1;
    for (std::size_t i = 0; i < pieces.size(); ++i, size = size % 4000 + 7) {
        ASSERT_EQ(pieces[i][0], i % 251);
        ASSERT_EQ(pieces[i][size - 1], i % 251);
    }
}
