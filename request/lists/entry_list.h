#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// An ordered list of "name=value" texts (UTF-8), never sorted, repeats allowed.
// The query parameters and the request headers are each one of these.
class EntryList {
public:
    void append(std::string entry);
    void appendPair(std::string_view name, std::string_view value);
    void removeAt(std::size_t index);
    void clear();

    std::size_t count() const { return m_entries.size(); }
    const std::string& at(std::size_t index) const { return m_entries.at(index); }

    // The text before the first "="; empty when the entry has none.
    std::string nameAt(std::size_t index) const;
    // The text after the first "=" of the first entry whose name equals `name`, as
    // namesEqualIgnoringCase compares names; empty when none matches.
    std::string valueFor(std::string_view name) const;

private:
    std::vector<std::string> m_entries;
};
