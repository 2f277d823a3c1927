#pragma once

#include <cstdint>

// The most memory this process has held at once, in KiB: the peak resident set on POSIX,
// the peak working set on Windows.
long peakResidentKilobytes();

// The memory this process holds now, in KiB: the resident set (from Linux's /proc; 0 where there
// is none), the working set on Windows.
long residentKilobytes();

// The machine's physical memory in bytes; 0 where the system does not say.
std::int64_t physicalMemoryBytes();
