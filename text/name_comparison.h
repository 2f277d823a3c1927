#pragma once

#include <string>
#include <string_view>

// Header and entry names (UTF-8) compare with letter case ignored for all letters: Unicode case
// folding, which between ASCII names is ASCII's.

bool namesEqualIgnoringCase(std::string_view a, std::string_view b);

// The same name for all names that namesEqualIgnoringCase finds equal: every code point's simple
// case folding, as UTF-8; a key for looking names up.
std::string caseFoldedName(std::string_view name);
