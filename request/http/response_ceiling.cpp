#include "http/response_ceiling.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
std::int64_t physicalMemoryBytes() {
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? std::int64_t(status.ullTotalPhys) : 0;
#else
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::int64_t(pages) * pageSize : 0;
#endif
}

// When the system does not say, assume a small machine.
constexpr std::int64_t kAssumedPhysicalMemory = std::int64_t{2} << 30;
} // namespace

std::int64_t defaultResponseCeiling() {
    const std::int64_t physical = physicalMemoryBytes();
    return (physical > 0 ? physical : kAssumedPhysicalMemory) / 2;
}
