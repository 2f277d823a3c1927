#include "http/response_ceiling.h"

#include "platform/process_memory.h"

namespace {
// When the system does not say, assume a small machine.
constexpr std::int64_t kAssumedPhysicalMemory = std::int64_t{2} << 30;
} // namespace

std::int64_t defaultResponseCeiling() {
    const std::int64_t physical = physicalMemoryBytes();
    return (physical > 0 ? physical : kAssumedPhysicalMemory) / 2;
}
