#include "response_headers.h"

#include "entry_list.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <unordered_map>

namespace {
// Two names equal with letter case ignored (namesEqualIgnoringCase) have the same key: every code
// point's simple case folding, as UTF-8.
std::string foldedKey(std::string_view name) {
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (ascii) {
        std::string key(name);
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return key;
    }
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
        if (namesEqualIgnoringCase(std::string_view(line).substr(0, colon), name)) return line.substr(colon + 1);
    }
    return {};
}

std::vector<HeaderRow> headerRows(const std::vector<std::string>& lines) {
    // A line without ":" has the empty name, whose value is that of the first line starting with ":".
    std::vector<std::string> keys;
    keys.reserve(lines.size()); // never reallocated, so the map's views into it stay valid
    std::unordered_map<std::string_view, std::string_view> firstValues;
    firstValues.reserve(lines.size());
    for (const std::string_view line : lines) {
        const auto colon = line.find(':');
        keys.push_back(foldedKey(headerLineName(line)));
        if (colon != std::string_view::npos) firstValues.try_emplace(keys.back(), line.substr(colon + 1));
    }
    std::vector<HeaderRow> rows;
    rows.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto found = firstValues.find(keys[i]);
        rows.push_back({headerLineName(lines[i]), found == firstValues.end() ? std::string_view() : found->second});
    }
    return rows;
}
