/*
 * Matches entries to ticks by index and gives the ticked ones as URL text or as header pairs.
 */
#include "lists/entry_selection.h"

namespace {
// Entries past the end of a shorter tick list count as unticked.
bool isTicked(const TickStates& ticked, std::size_t index) {
    return index < ticked.size() && ticked[index];
}
} // namespace

std::string buildQuerySuffix(const EntryList& queries, const TickStates& ticked) {
    if (queries.count() == 0) return {};
    // Ticked "a=1" and "b=2" give "?a=1&b=2&"; entries with no tick among them give "?" alone.
    std::string suffix = "?";
    for (std::size_t i = 0; i < queries.count(); ++i)
        if (isTicked(ticked, i)) suffix.append(queries.at(i)).append("&");
    return suffix;
}

std::vector<HeaderPair> selectHeaders(const EntryList& headers, const TickStates& ticked) {
    std::vector<HeaderPair> pairs;
    for (std::size_t i = 0; i < headers.count(); ++i) {
        if (!isTicked(ticked, i)) continue;
        std::string name = headers.nameAt(i);
        std::string value = headers.valueFor(name);
        pairs.emplace_back(std::move(name), std::move(value));
    }
    return pairs;
}
