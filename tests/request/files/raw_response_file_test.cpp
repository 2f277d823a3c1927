#include "files/raw_response_file.h"

#include "base/errors.h"
#include "file_contents.h"
#include "scratch_dir.h"

#include <QIODevice>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::function<bool(QIODevice&)> writing(std::string content) {
    return [content](QIODevice& out) {
        return out.write(content.data(), static_cast<qint64>(content.size())) == qint64(content.size());
    };
}

QString qPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The failure's message `save` throws ("no failure" when the save succeeds).
std::string failureOf(const std::function<void()>& save) {
    try {
        save();
    } catch (const QuovixError& error) {
        return error.kindAndMessage();
    }
    return "no failure";
}

#ifndef _WIN32
// Runs `save` in a child process made ready by `prepare` and returns the failure's
// message the child saw.
std::string saveInChild(const std::function<void()>& prepare, const std::function<void()>& save) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        prepare();
        const std::string message = failureOf(save);
        (void)!::write(pipeFds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return message;
}

// A file-size limit makes writes beyond it fail the way a full disk does.
void limitFileSize(rlim_t limitBytes) {
    ::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit then fails with EFBIG
    const rlimit limit{limitBytes, limitBytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// The tests run as root, who may write anywhere; the user "nobody" may not.
void becomeNobody() {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(1);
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
    const std::string message =
        saveInChild([] { limitFileSize(4096); },
                    [&] { saveRawResponseFile(qPath(path), writing(std::string(64 * 1024, 'x'))); });
    EXPECT_EQ(message, "EWriteError: Stream write error");
    EXPECT_EQ(readFileBytes(path), "previous\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "temporary file left behind";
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

// Where no temporary file can be made beside the target, a file the user may write is written in
// place; a missing one still cannot be created there.
TEST(RawResponseFile, FolderTheUserCannotWriteIn) {
#ifdef _WIN32
    GTEST_SKIP() << "the user without write rights is a child process that drops root rights (fork, setuid), "
                    "which Windows does not have";
#else
    ScratchDir dir;
    const auto folder = dir / "read-only";
    std::filesystem::create_directory(folder);
    const auto existing = folder / "existing.txt";
    writeFileBytes(existing, "previous, longer content\r\n");
    using std::filesystem::perms;
    std::filesystem::permissions(dir.path(), perms(0711)); // anyone may pass through
    std::filesystem::permissions(folder, perms(0555));     // only root may create files here
    std::filesystem::permissions(existing, perms(0666));   // anyone may write this one
    const struct {
        const char* name;
        std::filesystem::path path;
        std::string message;
    } cases[] = {
        {"a writable file is written in place", existing, "no failure"},
        {"a missing file cannot be created", folder / "missing.txt",
         "EFCreateError: Unable to create file \"" + (folder / "missing.txt").string() + "\""},
        {"/dev/null takes the bytes", "/dev/null", "no failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveInChild(becomeNobody, [&] { saveRawResponseFile(qPath(c.path), writing("abc\r\n")); }),
                  c.message);
    }
    EXPECT_EQ(readFileBytes(existing), "abc\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.txt"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    std::filesystem::permissions(folder, perms(0755));           // so the scratch folder can go
#endif
}

// A read-only file is refused and kept, though a temporary file could be made beside it and
// renamed over it.
TEST(RawResponseFile, ReadOnlyFileIsRefused) {
    ScratchDir dir;
    const auto path = dir / "read-only.txt";
    writeFileBytes(path, "previous\r\n");
    using std::filesystem::perms;
    std::filesystem::permissions(dir.path(), perms::all); // anyone may create files beside it
    std::filesystem::permissions(path, perms(0444));      // on Windows, the read-only attribute
    const auto save = [&] { saveRawResponseFile(qPath(path), writing("abc\r\n")); };
#ifdef _WIN32
    const std::string message = failureOf(save);
#else
    const std::string message = saveInChild(becomeNobody, save); // root may replace any file
#endif
    EXPECT_EQ(message, "EFCreateError: Unable to create file \"" + path.string() + "\"");
    EXPECT_EQ(readFileBytes(path), "previous\r\n");
    std::filesystem::permissions(path, perms(0644)); // so the scratch folder can go on Windows too
}

// A temporary file renamed over a pipe or device would put an ordinary file in its place.
TEST(RawResponseFile, PipeIsWrittenAsItIs) {
#ifdef _WIN32
    GTEST_SKIP() << "the pipe is a POSIX named pipe (mkfifo)";
#else
    ScratchDir dir;
    const auto path = dir / "pipe";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK); // lets the save open the pipe for writing
    ASSERT_GE(reader, 0);
    saveRawResponseFile(qPath(path), writing("abc\r\n"));
    char buffer[16] = {};
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(std::string(buffer, std::size_t(std::max<ssize_t>(n, 0))), "abc\r\n");
    EXPECT_TRUE(std::filesystem::is_fifo(path));
#endif
}
