/*
 * Writes to stdout through the C library's buffer and ends the process as soon as a write or a
 * flush reports failure.
 */
#include "probe_output.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>
#endif

namespace {
[[noreturn]] void endForFailedOutput() {
    // Nothing more can be written, so nothing is flushed.
    std::_Exit(kFailedOutputExitCode);
}
} // namespace

void prepareProbeOutput() {
#ifdef _WIN32
    ::_setmode(::_fileno(stdout), _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void writeProbeOutput(std::string_view bytes) {
    // The stream's error flag stays set, so an earlier failure counts here too.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::ferror(stdout))
        endForFailedOutput();
}

void flushProbeOutput() {
    // Buffered bytes may first meet a full disk or closed pipe here.
    if (std::fflush(stdout) != 0) endForFailedOutput();
}
