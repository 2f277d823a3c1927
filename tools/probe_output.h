#pragma once

#include <string_view>

// Everything quovix-probe prints goes through here. A write that fails (the reader went away, the disk
// is full) ends the probe at once with exit code kFailedOutputExitCode, the same on every platform:
// Windows has no SIGPIPE that would end it, and on POSIX the signal is turned into that exit code.
inline constexpr int kFailedOutputExitCode = 2;

// Call first: binary output on Windows (no CR before LF, the same bytes everywhere), and a write to a
// closed pipe fails instead of raising SIGPIPE on POSIX.
void prepareProbeOutput();
void writeProbeOutput(std::string_view bytes);
// For lines a reader waits for as they come (progress).
void flushProbeOutput();
