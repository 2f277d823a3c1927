// quovix-probe json FILE: the tree the window shows for the file's bytes taken as a JSON answer,
// one line per node in display order, two spaces per level, then the escaped label.
#include "probe_commands.h"
#include "probe_escape.h"
#include "probe_output.h"
#include "probe_tree.h"

#include "base/errors.h"
#include "json/json_document.h"
#include "json/json_parser.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <optional>
#include <string>

namespace {

std::optional<QByteArray> readFileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

} // namespace

int runJsonProbe(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: quovix-probe json FILE\n");
        return 2;
    }
    const std::optional<QByteArray> body = readFileBytes(args[0]);
    if (!body) {
        std::fprintf(stderr, "quovix-probe json: cannot read %s\n", args[0].c_str());
        return 2;
    }
    std::shared_ptr<JsonDocument> document;
    try {
        document = parseJsonDocument(*body);
    } catch (const QuovixError& error) {
        writeProbeOutput("error: " + escapeProbeField(messageWithFullStop(error.message())) + '\n');
        return 1;
    }
    if (!document) return 0;
    printJsonTree(*document, "");
    return 0;
}
