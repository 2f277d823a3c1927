// quovix-probe: a headless driver of Quovix for scripts, tests and benchmarks.
// Its output is a stable contract: extend it, never change what is there.
#include "probe_commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
};
constexpr Command kCommands[] = {
    {"layout", runLayoutProbe},
    {"send", runSendProbe},
    {"json", runJsonProbe},
};
} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: no CR is put before each LF.
    ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
    if (argc >= 2) {
        for (const Command& command : kCommands) {
            if (std::strcmp(argv[1], command.name) == 0)
                return command.run(std::vector<std::string>(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "usage: quovix-probe layout | send [options] URL | json FILE\n");
    return 2;
}
