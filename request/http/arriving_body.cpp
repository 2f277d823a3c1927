/*
 * Passes a growing body from one receiving thread to waiting readers. Each append or commit
 * changes the buffer first and then publishes the new size under the mutex; readers wait on that
 * published extent, not on the buffer. Closing publishes the last extent as ended, which wakes
 * them all.
 */
#include "http/arriving_body.h"

#include <algorithm>
#include <cassert>
#include <utility>

void ArrivingBody::expect(std::int64_t length) {
    m_announced = length;
    m_buffer.expect(length);
}

void ArrivingBody::append(std::string_view bytes) {
    m_buffer.append(bytes);
    publish(false, false);
}

void ArrivingBody::commit(std::size_t received) {
    m_buffer.commit(received);
    publish(false, false);
}

void ArrivingBody::close(bool dropped) {
    if (m_closed) return;
    m_closed = true;
    m_buffer.withdrawRoom(); // a read that failed or was cancelled filled none of it
    publish(true, dropped);
}

void ArrivingBody::publish(bool ended, bool dropped) {
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_extent = {std::size_t(m_bytes.size()), ended, dropped};
        // m_wanted holds the smallest size asked for: with readers waiting for 100 and 500 bytes,
        // reaching 100 wakes both, and after the reset the one still short enters its 500 again.
        wake = m_extent.size >= m_wanted || ended;
        if (wake) m_wanted = std::numeric_limits<std::size_t>::max();
    }
    if (wake) m_changed.notify_all();
}

ArrivingBody::Extent ArrivingBody::waitFor(std::size_t wanted, const std::atomic<bool>& stop) const {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] {
        if (m_extent.size >= wanted || m_extent.ended || stop.load()) return true;
        m_wanted = std::min(m_wanted, wanted);
        return false;
    });
    return m_extent;
}

void ArrivingBody::wakeReaders() const {
    { const std::lock_guard lock(m_mutex); } // a reader between its test of `stop` and its wait is in it now
    m_changed.notify_all();
}

ArrivingBodyReader::ArrivingBodyReader(std::shared_ptr<const ArrivingBody> body)
    : m_body(std::move(body)), m_bytes(m_body->bytes()) {
    assert(m_body->settled());
}
