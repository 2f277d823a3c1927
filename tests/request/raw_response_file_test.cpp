#include "raw_response_file.h"

#include "errors.h"
#include "file_contents.h"
#include "scratch_dir.h"

#include <QIODevice>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::function<bool(QIODevice&)> writing(std::string content) {
    return [content](QIODevice& out) {
        return out.write(content.data(), static_cast<qint64>(content.size())) == qint64(content.size());
    };
}

QString qPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

#ifndef _WIN32
// Runs `save` in a child process whose file-size limit is `limitBytes`, the way a
// full disk behaves, and returns the failure's message the child saw.
std::string saveInChildWithSizeLimit(rlim_t limitBytes, const std::function<void()>& save) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit then fails with EFBIG
        const rlimit limit{limitBytes, limitBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string message = "no failure";
        try {
            save();
        } catch (const QuovixError& error) {
            message = error.kindAndMessage();
        }
        (void)!::write(pipeFds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return message;
}
#endif
} // namespace

TEST(RawResponseFile, WritesAndOverwritesWithoutAsking) {
    ScratchDir dir;
    const auto path = dir / "response.txt";
    saveRawResponseFile(qPath(path), writing("first, longer content\r\n"));
    saveRawResponseFile(qPath(path), writing("abc\r\n"));
    EXPECT_EQ(readFileBytes(path), "abc\r\n");
    saveRawResponseFile(qPath(path), writing(""));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(RawResponseFile, MissingFolderCannotBeCreated) {
    ScratchDir dir;
    const auto path = dir / "no-such-folder" / "response.txt";
    try {
        saveRawResponseFile(qPath(path), writing("abc\r\n"));
        FAIL() << "no failure";
    } catch (const QuovixError& error) {
        EXPECT_EQ(error.kindAndMessage(), "EFCreateError: Unable to create file \"" + path.string() + "\"");
    }
}

TEST(RawResponseFile, FullDiskKeepsThePreviousFile) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk is simulated with a file-size limit, which Windows does not have";
#else
    ScratchDir dir;
    const auto path = dir / "response.txt";
    saveRawResponseFile(qPath(path), writing("previous\r\n"));
    const std::string message = saveInChildWithSizeLimit(
        4096, [&] { saveRawResponseFile(qPath(path), writing(std::string(64 * 1024, 'x'))); });
    EXPECT_EQ(message, "EWriteError: Stream write error");
    EXPECT_EQ(readFileBytes(path), "previous\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary file left behind";
#endif
}

TEST(RawResponseFile, FailedContentWriteIsAStreamWriteError) {
    ScratchDir dir;
    const auto path = dir / "response.txt";
    try {
        saveRawResponseFile(qPath(path), [](QIODevice&) { return false; });
        FAIL() << "no failure";
    } catch (const QuovixError& error) {
        EXPECT_EQ(error.kindAndMessage(), "EWriteError: Stream write error");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}
