#include "probe_tree.h"

#include "probe_escape.h"
#include "probe_output.h"

#include "json/json_tree_walk.h"

#include <string>

namespace {
// Output is written in pieces of about this size: a big document has millions of lines.
constexpr std::size_t kOutputChunk = 1 << 16;
} // namespace

void printJsonTree(const JsonDocument& document, std::string_view prefix) {
    std::string out;
    walkJsonTree(document, [&](std::size_t depth, std::string_view label) {
        out += prefix;
        out.append(2 * depth, ' ');
        out += escapeProbeField(label);
        out += '\n';
        if (out.size() >= kOutputChunk) {
            writeProbeOutput(out);
            out.clear();
        }
    });
    writeProbeOutput(out);
}
