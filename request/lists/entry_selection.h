#pragma once

#include "lists/entry_list.h"

#include <string>
#include <utility>
#include <vector>

// A tick per entry, at the same index as the entry it belongs to.
using TickStates = std::vector<bool>;

using HeaderPair = std::pair<std::string, std::string>;

// The text a Send appends to the typed URL: empty without entries, else "?"
// followed by every ticked entry and "&", in list order.
std::string buildQuerySuffix(const EntryList& queries, const TickStates& ticked);

// The (name, value) pairs a POST hands to the client: one per ticked entry, in
// list order; the value is that of the first entry of the whole list with the
// same name (letter case ignored), ticked or not.
std::vector<HeaderPair> selectHeaders(const EntryList& headers, const TickStates& ticked);
