#pragma once

#include "platform/process_memory.h"

#include <fstream>

// The memory figures the benchmarks print, all read through platform/process_memory.h.

inline double residentMb() {
    return double(residentKilobytes()) / 1024.0;
}

inline double peakRssMb() {
    return double(peakResidentKilobytes()) / 1024.0;
}

// Makes the peak the current resident size, so that the next peak reading belongs to what follows:
// "5" to /proc/self/clear_refs (Linux 4.0 and later). Elsewhere the peak stays the whole process's.
inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
