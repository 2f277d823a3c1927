#pragma once

#include <filesystem>
#include <string>
#include <vector>

// quovix-probe run as scripts run it: the program named by QUOVIX_PROBE (set by CTest).
struct ProbeRun {
    std::string out;
    int exitCode = -1;
};

bool probeAvailable();
ProbeRun runProbe(const std::vector<std::string>& arguments);
// Runs the probe with its output piped into a reader that ends at once without reading (the probe
// itself, given no command), as a script's `| head -n 0` would. The probe's exit code; -1 when it
// crashed or had not ended a minute later.
int runProbeIntoVanishingReader(const std::vector<std::string>& arguments);

// A path as the probe takes it on every platform: UTF-8.
inline std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}
