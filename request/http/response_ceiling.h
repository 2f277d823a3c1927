#pragma once

#include <cstdint>

// The most one answer (head and body) may hold in memory: half of the machine's physical memory,
// so that an endless answer ends the Send instead of the machine's other programs.
std::int64_t defaultResponseCeiling();
