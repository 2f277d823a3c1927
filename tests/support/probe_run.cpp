/*
 * Runs the program named by the QUOVIX_PROBE environment variable as a child process and reports
 * its exit code, along with its standard output in the plain run. With the variable unset, nothing
 * is started and the code is -1. Standard error is discarded in both kinds of run.
 */
#include "probe_run.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace {
QString probeProgram() {
    return QString::fromLocal8Bit(std::getenv("QUOVIX_PROBE"));
}

QStringList probeArguments(const std::vector<std::string>& arguments) {
    QStringList qArguments;
    for (const std::string& argument : arguments)
        qArguments << QString::fromStdString(argument);
    return qArguments;
}

// A crash gives -1, since exitCode() has a meaning only after a normal exit.
int exitCodeOf(const QProcess& process) {
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
} // namespace

bool probeAvailable() {
    return std::getenv("QUOVIX_PROBE") != nullptr;
}

ProbeRun runProbe(const std::vector<std::string>& arguments) {
    ProbeRun run;
    if (!probeAvailable()) return run;
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(probeProgram(), probeArguments(arguments), QIODevice::ReadOnly);
    // Waits without a limit. False also covers a program that could not start, which leaves the
    // default -1 and no output.
    if (!process.waitForFinished(-1)) return run;
    run.out = process.readAllStandardOutput().toStdString();
    run.exitCode = exitCodeOf(process);
    return run;
}

int runProbeIntoVanishingReader(const std::vector<std::string>& arguments) {
    if (!probeAvailable()) return -1;
    QProcess writer;
    QProcess reader;
    writer.setStandardErrorFile(QProcess::nullDevice());
    // Has to precede both starts, because the pipe is set up as the processes launch.
    writer.setStandardOutputProcess(&reader);
    reader.setStandardOutputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(probeProgram(), {});
    writer.start(probeProgram(), probeArguments(arguments));
    reader.waitForFinished(-1);
    if (!writer.waitForFinished(60'000)) {
        writer.kill();
        writer.waitForFinished(-1);
        return -1;
    }
    return exitCodeOf(writer);
}
