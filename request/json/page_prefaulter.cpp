#include "json/page_prefaulter.h"

#include "platform/memory_pages.h"

#include <algorithm>

namespace {

// A step of filling: one huge page, so a stop waits for at most that much.
constexpr std::size_t kFillStep = 2 * 1024 * 1024;

} // namespace

PagePrefaulter::PagePrefaulter(char* begin, char* end)
    : m_filled(begin), m_end(end), m_wanted(begin), m_thread([this] { run(); }) {}

PagePrefaulter::~PagePrefaulter() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_asked.notify_one();
    m_thread.join();
}

void PagePrefaulter::prefaultUpTo(const char* end) {
    {
        const std::lock_guard lock(m_mutex);
        m_wanted = std::min<const char*>(std::max(m_wanted, end), m_end);
    }
    m_asked.notify_one();
}

void PagePrefaulter::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_asked.wait(lock, [this] { return m_stopping || m_wanted > m_filled; });
        if (m_stopping) return;
        const std::size_t step = std::min(kFillStep, static_cast<std::size_t>(m_wanted - m_filled));
        char* const from = m_filled;
        lock.unlock();
        const bool filled = populatePages(from, step);
        lock.lock();
        if (!filled) return; // the system cannot: first touches do it
        m_filled = from + step;
    }
}
