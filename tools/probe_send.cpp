#include "probe_commands.h"

#include <cstdio>

int runSendProbe(const std::vector<std::string>&) {
    std::fprintf(stderr, "quovix-probe send: not built yet\n");
    return 2;
}
