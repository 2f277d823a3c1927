#pragma once

#include <string>
#include <string_view>

// A field as quovix-probe prints it: "\" as "\\", every byte below 0x20 and 0x7F
// as "\x" and two upper-case hex digits; all other bytes unchanged.
std::string escapeProbeField(std::string_view field);
