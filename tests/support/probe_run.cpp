#include "probe_run.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

bool probeAvailable() { return std::getenv("QUOVIX_PROBE") != nullptr; }

ProbeRun runProbe(const std::vector<std::string>& arguments) {
    ProbeRun run;
    const char* probe = std::getenv("QUOVIX_PROBE");
    int fds[2];
    if (probe == nullptr || ::pipe(fds) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(probe)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(probe, argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
