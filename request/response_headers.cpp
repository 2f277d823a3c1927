#include "response_headers.h"

#include "ascii_text.h"
#include "entry_list.h"

#include <QList>
#include <QString>

#include <unordered_map>

namespace {
// Two names equal with letter case ignored (namesEqualIgnoringCase) have the same key: every code
// point's simple case folding, as UTF-8.
std::string foldedKey(std::string_view name) {
    if (ascii::isAscii(name)) return ascii::lower(name);
    QString folded;
    for (const uint codePoint : QString::fromUtf8(name.data(), qsizetype(name.size())).toUcs4())
        folded.append(QChar::fromUcs4(QChar::toCaseFolded(char32_t(codePoint))));
    return folded.toStdString();
}
} // namespace

std::string_view headerLineName(std::string_view line) {
    const auto colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : line.substr(0, colon);
}

std::string headerValueFor(const std::vector<std::string>& lines, std::string_view name) {
    for (const std::string& line : lines) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (namesEqualIgnoringCase(std::string_view(line).substr(0, colon), name))
            return line.substr(colon + 1);
    }
    return {};
}

std::vector<HeaderRow> headerRows(const std::vector<std::string>& lines) {
    std::unordered_map<std::string, std::size_t> firstLineOf; // folded name -> row of its first line
    firstLineOf.reserve(lines.size());
    std::vector<HeaderRow> rows;
    rows.reserve(lines.size());
    for (const std::string_view line : lines) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            rows.push_back({}); // its value is settled below
            continue;
        }
        const std::string_view name = line.substr(0, colon);
        const auto [first, isFirst] = firstLineOf.try_emplace(foldedKey(name), rows.size());
        rows.push_back({name, isFirst ? line.substr(colon + 1) : rows[first->second].value});
    }
    // A line without ":" has the empty name, whose value is that of the first line starting with ":".
    if (const auto emptyName = firstLineOf.find(std::string()); emptyName != firstLineOf.end()) {
        const std::string_view value = rows[emptyName->second].value;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(':') == std::string::npos) rows[i].value = value;
    }
    return rows;
}
