#pragma once

#include <string_view>

class JsonDocument;

// Prints the tree the window shows for `document` to stdout, one line per node in display order:
// `prefix`, two spaces per level, then the escaped label.
void printJsonTree(const JsonDocument& document, std::string_view prefix);
