// quovix-probe: a headless driver of Quovix for scripts, tests and benchmarks.
// Its output is a stable contract: extend it, never change what is there.
#include "probe_arguments.h"
#include "probe_commands.h"
#include "probe_output.h"

#include <cstdio>
#include <string>
#include <vector>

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
    prepareProbeOutput();
    const std::vector<std::string> arguments = utf8Arguments(argc, argv);
    if (!arguments.empty()) {
        for (const Command& command : kCommands) {
            if (arguments.front() == command.name) {
                const int exitCode =
                    command.run(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
                flushProbeOutput();
                return exitCode;
            }
        }
    }
    std::fprintf(stderr, "usage: quovix-probe layout | send [options] URL | json FILE\n");
    return 2;
}
