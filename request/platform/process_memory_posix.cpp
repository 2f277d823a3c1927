/*
 * Gets the memory figures from getrusage, /proc/self/statm and sysconf.
 */
#include "process_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

long peakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long residentKilobytes() {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The first field, the total size, is skipped; the second is the resident page count.
        if (std::fscanf(statm, "%*s %ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    // With 4096-byte pages, 300 pages give 300 * 4 = 1200 KiB.
    return pages * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::int64_t physicalMemoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::int64_t(pages) * pageSize : 0;
}
