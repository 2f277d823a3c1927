#pragma once

#include <string>
#include <vector>

// quovix-probe run as scripts run it: the program named by QUOVIX_PROBE (set by CTest).
struct ProbeRun {
    std::string out;
    int exitCode = -1;
};

bool probeAvailable();
ProbeRun runProbe(const std::vector<std::string>& arguments);
