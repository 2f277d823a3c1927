#pragma once

#include <fstream>
#include <string>

// Resident memory of this process, for the peak memory a parse needs: the kernel's high-water
// mark is reset before the parse and read after it.
namespace json_bench {

inline long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

inline long residentBytes() {
    return statusKilobytes("VmRSS") * 1024;
}

inline long peakResidentBytes() {
    return statusKilobytes("VmHWM") * 1024;
}

// Makes the high-water mark the current resident size ("5" to clear_refs, Linux 4.0 and later).
inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace json_bench
