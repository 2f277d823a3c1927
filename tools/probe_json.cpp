// quovix-probe json FILE: the tree the window shows for the file's bytes taken as a JSON answer,
// one line per node in display order, two spaces per level, then the escaped label.
#include "probe_commands.h"
#include "probe_escape.h"

#include "errors.h"
#include "json_document.h"
#include "json_parser.h"
#include "json_tree_walk.h"

#include <QByteArray>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Output is written in pieces of about this size.
constexpr std::size_t kOutputChunk = 1 << 16;

std::optional<QByteArray> readFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return std::nullopt;
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The error dialog's text rule: a full stop is added unless the message is empty or has one.
std::string withFullStop(std::string message) {
    if (!message.empty() && message.back() != '.')
        message += '.';
    return message;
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
    std::shared_ptr<const JsonDocument> document;
    try {
        document = parseJsonDocument(*body);
    } catch (const QuovixError& error) {
        std::printf("error: %s\n", escapeProbeField(withFullStop(error.message())).c_str());
        return 1;
    }
    if (!document)
        return 0;
    std::string out;
    walkJsonTree(*document, [&](std::size_t depth, std::string_view label) {
        out.append(2 * depth, ' ');
        out += escapeProbeField(label);
        out += '\n';
        if (out.size() >= kOutputChunk) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    });
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
