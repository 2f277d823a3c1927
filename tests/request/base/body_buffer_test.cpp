#include "base/body_buffer.h"

#include <gtest/gtest.h>

// Readers on other threads hold pointers into a settled buffer, so growing it again is a fault that
// stops the program where it happens, instead of a read of freed memory later.
TEST(BodyBuffer, ASettledBufferNeverGrowsAgain) {
#ifdef NDEBUG
    GTEST_SKIP() << "the guard is an assertion";
#else
    QByteArray bytes;
    BodyBuffer buffer(bytes);
    buffer.expect(16);
    ASSERT_TRUE(buffer.settled());
    EXPECT_DEATH(buffer.room(1 << 20), "settled");
#endif
}
