#pragma once

#include <string>
#include <vector>

// The subcommands of quovix-probe; each takes the arguments after its name and
// returns the process exit code.
int runLayoutProbe(const std::vector<std::string>& args);
int runSendProbe(const std::vector<std::string>& args);
int runJsonProbe(const std::vector<std::string>& args);
