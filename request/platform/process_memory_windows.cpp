/*
 * Asks GetProcessMemoryInfo about the process and GlobalMemoryStatusEx about the machine; a failed
 * call ends up as 0.
 */
#include "process_memory.h"

#include <windows.h>

#include <psapi.h>

namespace {
PROCESS_MEMORY_COUNTERS memoryCounters() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return {};
    return counters;
}
} // namespace

long peakResidentKilobytes() {
    // The counters are in bytes: 3145728 becomes 3072 KiB.
    return long(memoryCounters().PeakWorkingSetSize / 1024);
}

long residentKilobytes() {
    return long(memoryCounters().WorkingSetSize / 1024);
}

std::int64_t physicalMemoryBytes() {
    MEMORYSTATUSEX status{};
    // The call fails unless the structure's size is filled in first.
    status.dwLength = sizeof status;
    return ::GlobalMemoryStatusEx(&status) ? std::int64_t(status.ullTotalPhys) : 0;
}
