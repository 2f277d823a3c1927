#pragma once

#include "json/huge_page_blocks.h"
#include "json/json_value.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

// The items of the open arrays, innermost last, after room for a container header at the front. It
// grows by doubling, from 2 MiB on in huge-page blocks. When an array closes whose items begin at the
// front (no array around it has items yet), the block can become the array's memory in the document
// as it is (takeBlock): an array of half a billion numbers is 4 GB of items that need no copy.
class PendingItems {
public:
    // Where the items begin: after the room for a header.
    static constexpr std::size_t kFirst = JsonValue::kContainerHeaderBytes / sizeof(JsonValue);
    using value_type = JsonValue;

    // The room holds kFirst slots and a power of two of items, so that an array of 2^n items does not
    // double the list for its header.
    PendingItems() : m_data(Allocator().allocate(kSmallest)), m_size(kFirst), m_capacity(kSmallest) {}
    PendingItems(const PendingItems&) = delete;
    PendingItems& operator=(const PendingItems&) = delete;
    ~PendingItems() { Allocator().deallocate(m_data, m_capacity); }

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    const JsonValue* data() const { return m_data; }
    void push_back(JsonValue item) {
        if (m_size == m_capacity) grow();
        m_data[m_size++] = item;
    }
    // Drops the items from `size` on.
    void resize(std::size_t size) { m_size = std::min(size, m_size); }

    // Whether the block is one that takeBlock() gives away: a huge-page block that the items fill
    // for the most part (not what inner arrays left behind).
    bool canTakeBlock() const {
        return HugePageAllocator<JsonValue>::isBig(m_capacity) && 2 * m_size >= m_capacity;
    }
    // Gives away the block, header room and items (release it with freeAlignedBlock), and leaves the
    // list empty in a fresh block.
    JsonValue* takeBlock() {
        JsonValue* fresh = Allocator().allocate(kSmallest);
        JsonValue* const taken = std::exchange(m_data, fresh);
        m_size = kFirst;
        m_capacity = kSmallest;
        return taken;
    }
    std::size_t capacityBytes() const { return m_capacity * sizeof(JsonValue); }

private:
    using Allocator = HugePageAllocator<JsonValue>;
    static constexpr std::size_t kSmallest = kFirst + 64;

    void grow() {
        const std::size_t capacity = kFirst + 2 * (m_capacity - kFirst);
        JsonValue* grown = Allocator().allocate(capacity);
        std::memcpy(static_cast<void*>(grown), m_data, m_size * sizeof(JsonValue));
        Allocator().deallocate(m_data, m_capacity);
        m_data = grown;
        m_capacity = capacity;
    }

    JsonValue* m_data;
    std::size_t m_size;
    std::size_t m_capacity;
};
