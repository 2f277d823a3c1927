#include "probe_commands.h"

#include <cstdio>

int runLayoutProbe(const std::vector<std::string>&) {
    std::fprintf(stderr, "quovix-probe layout: not built yet\n");
    return 2;
}
