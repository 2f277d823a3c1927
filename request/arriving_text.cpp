/*
 * Passes the count of arrived bytes from a receiving thread to one waiting reader. Each change
 * runs under the mutex in update(), which notifies only when the reader's wait can end.
 */
#include "arriving_text.h"

void ArrivingText::arrived(std::size_t size) {
    update([&] { m_extent.size = size; });
}

void ArrivingText::ended(std::size_t size) {
    update([&] { m_extent = {size, true, m_extent.abandoned}; });
}

void ArrivingText::abandon() {
    update([&] { m_extent.abandoned = true; });
}

// The receiver tells after every read; the reader is woken only once what it waits for is there.
template <class Change> void ArrivingText::update(Change change) {
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        change();
        wake = m_extent.size >= m_wanted || m_extent.ended || m_extent.abandoned;
        // Back to the maximum, so later arrivals stay silent until waitFor() sets a new mark.
        if (wake) m_wanted = std::numeric_limits<std::size_t>::max();
    }
    if (wake) m_changed.notify_all();
}

ArrivingText::Extent ArrivingText::waitFor(std::size_t wanted) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] {
        if (m_extent.size >= wanted || m_extent.ended || m_extent.abandoned) return true;
        // Set under the receiver's mutex, so no arrival slips between check and sleep. With 100
        // wanted, 40 and 90 wake nobody; 120 does.
        m_wanted = wanted;
        return false;
    });
    return m_extent;
}
