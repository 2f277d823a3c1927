#include "probe_run.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>

bool probeAvailable() {
    return std::getenv("QUOVIX_PROBE") != nullptr;
}

ProbeRun runProbe(const std::vector<std::string>& arguments) {
    ProbeRun run;
    const char* probe = std::getenv("QUOVIX_PROBE");
    if (probe == nullptr) return run;
    QStringList qArguments;
    for (const std::string& argument : arguments)
        qArguments << QString::fromStdString(argument);
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QString::fromLocal8Bit(probe), qArguments, QIODevice::ReadOnly);
    if (!process.waitForFinished(-1)) return run;
    run.out = process.readAllStandardOutput().toStdString();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}
