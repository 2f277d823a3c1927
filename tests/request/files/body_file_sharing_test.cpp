// The body file while another program holds it open: others may read it, nobody may write it.
#include "files/body_file.h"

#include "base/errors.h"
#include "file_contents.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#ifdef _WIN32
// Another handle holds the file while readBodyFile opens it. Windows grants the second open if
// each side's share mode allows the access the other asked for.
TEST(BodyFileSharing, ReadsUnlessAnotherProgramMayWrite) {
    ScratchDir dir;
    const auto path = dir / "body.txt";
    writeFileBytes(path, "{}");
    const QString name = QString::fromStdString(path.string());
    const struct {
        const char* name;
        DWORD access; // how the other program holds the file
        // What the other program lets later openers do. Sharing writes does not matter in the
        // second case, since that program has read access alone; in the third it holds write
        // access, and the read is refused.
        DWORD share;
        bool readable;
    } cases[] = {
        {"reading, sharing reads", GENERIC_READ, FILE_SHARE_READ, true},
        {"reading, sharing reads and writes", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"writing, sharing reads and writes", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
        {"reading, sharing nothing", GENERIC_READ, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the read and closed at the end of each pass, so one case's share mode does
        // not affect the next.
        const HANDLE other = ::CreateFileW(path.wstring().c_str(), c.access, c.share, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        try {
            // A refused open throws past the next line, which therefore runs after a successful
            // read alone.
            EXPECT_EQ(readBodyFile(name), "{}");
            EXPECT_TRUE(c.readable) << "read although another program may write";
        } catch (const QuovixError& error) {
            EXPECT_FALSE(c.readable) << error.message();
            EXPECT_EQ(error.kindAndMessage(), "EFOpenError: Unable to open file \"" + path.string() + "\"");
        }
        ::CloseHandle(other);
    }
}
#else
TEST(BodyFileSharing, ReadsUnlessAnotherProgramMayWrite) {
    GTEST_SKIP() << "only Windows files have share modes; POSIX reads a file whoever holds it";
}
#endif
