/*
 * Entries are kept as whole texts and split at the first "=" only when a name or value is asked
 * for, so an entry without "=" still takes up an index.
 */
#include "lists/entry_list.h"

#include "name_comparison.h"

void EntryList::append(std::string entry) {
    m_entries.push_back(std::move(entry));
}

void EntryList::appendPair(std::string_view name, std::string_view value) {
    std::string entry;
    entry.reserve(name.size() + 1 + value.size());
    entry.append(name).append("=").append(value);
    append(std::move(entry));
}

void EntryList::removeAt(std::size_t index) {
    // An index past the end leaves the list as it was.
    if (index < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void EntryList::clear() {
    m_entries.clear();
}

std::string EntryList::nameAt(std::size_t index) const {
    // Unlike removeAt, this throws std::out_of_range for a bad index.
    const std::string& entry = m_entries.at(index);
    const auto equals = entry.find('=');
    return equals == std::string::npos ? std::string() : entry.substr(0, equals);
}

std::string EntryList::valueFor(std::string_view name) const {
    for (const std::string& entry : m_entries) {
        const auto equals = entry.find('=');
        if (equals == std::string::npos) continue;
        // Only the first "=" splits: "a=b=c" has the name "a" and the value "b=c".
        if (namesEqualIgnoringCase(std::string_view(entry).substr(0, equals), name))
            return entry.substr(equals + 1);
    }
    return {};
}
