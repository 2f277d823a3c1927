#include "probe_commands.h"

#include <cstdio>

int runJsonProbe(const std::vector<std::string>&) {
    std::fprintf(stderr, "quovix-probe json: not built yet\n");
    return 2;
}
