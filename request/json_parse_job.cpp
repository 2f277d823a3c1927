/*
 * Runs a JSON parse through std::async and turns its outcome into a document. A whole body is
 * parsed from m_body; an arriving one is read at m_bytes, with moreArrived() holding the parse
 * back until there is more. The parse and its owner share m_watch: result() reads the progress
 * from it, and both result() and the destructor cancel through it. For an arriving body adopt()
 * comes before result(), which builds the document from m_body.
 */
#include "json_parse_job.h"

#include "program_limits.h"

#include <algorithm>
#include <system_error>

namespace {

std::size_t allowedMemory(std::int64_t limit) {
    return std::size_t(std::max<std::int64_t>(limit, 0));
}

} // namespace

JsonParseJob::JsonParseJob(QByteArray body, std::int64_t memoryLimit)
    : m_body(std::move(body)), m_bytes(m_body.constData()), m_size(std::size_t(m_body.size())) {
    start([this, limit = allowedMemory(memoryLimit)] { return parseJson(m_body, limit, &m_watch); });
}

JsonParseJob::JsonParseJob(const char* bytes, std::size_t expectedSize, std::int64_t memoryLimit)
    : m_bytes(bytes), m_size(expectedSize) {
    start([this, limit = allowedMemory(memoryLimit)] {
        return parseArrivingJson(
            m_bytes, m_size, [this](std::size_t have) { return moreArrived(have); }, limit, &m_watch);
    });
}

template <class Parse> void JsonParseJob::start(Parse parse) {
    try {
        m_parsed = std::async(std::launch::async, parse);
    } catch (const std::system_error&) { // no thread to be had: the parse runs when its result is asked for
        m_parsed = std::async(std::launch::deferred, parse);
    }
}

// Waits for a good stretch more each time: waking the parse for every read of the receiver would cost
// more than it reads.
std::size_t JsonParseJob::moreArrived(std::size_t have) {
    // The target stops at the announced size but stays above `have`: with 100 of 100 announced
    // bytes there, it is 101.
    const ArrivingText::Extent extent =
        m_arriving.waitFor(std::min(have + limits::kArrivingTextStep, std::max(m_size, have + 1)));
    if (extent.abandoned) throw JsonParseCancelled();
    return extent.size;
}

// A deferred parse that nobody asked for never runs.
JsonParseJob::~JsonParseJob() {
    m_watch.cancelled = true;
    // Ends a wait in moreArrived(), which then throws; without it the wait() below could last as
    // long as the receiver is silent.
    m_arriving.abandon();
    // After result() has called get() the future is no longer valid. On a deferred one, wait()
    // would run the whole parse here.
    if (m_parsed.valid() && m_parsed.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        m_parsed.wait();
}

bool JsonParseJob::adopt(const QByteArray& body) {
    // The address counts, not the contents: strings of the tree point into the parsed bytes, which
    // an equal copy elsewhere would not keep alive.
    if (body.constData() != m_bytes || std::size_t(body.size()) != m_size) return false;
    m_body = body;
    m_arriving.ended(m_size);
    return true;
}

std::shared_ptr<const JsonDocument> JsonParseJob::result(ExchangeObserver* observer,
                                                         std::chrono::steady_clock::time_point sendStart) {
    ExchangeProgress progress{ExchangePhase::BuildingTree};
    progress.bytesReceived = progress.bodyBytes = std::int64_t(m_size);
    // A deferred parse never reports a timeout, so it skips this loop and runs inside get(). After
    // a cancel the loop goes on until the parse has ended, without asking the observer again.
    while (m_parsed.wait_for(limits::kProgressTick) == std::future_status::timeout) {
        if (!observer || m_watch.cancelled) continue;
        progress.elapsed = std::chrono::steady_clock::now() - sendStart;
        progress.treeBytesRead = std::int64_t(m_watch.bytesRead.load(std::memory_order_relaxed));
        if (!observer->proceed(progress)) m_watch.cancelled = true;
    }
    if (m_watch.cancelled) throw JsonParseCancelled();
    std::optional<ParsedJson> parsed = m_parsed.get();
    if (!parsed) return nullptr;
    return std::make_shared<const JsonDocument>(m_body, std::move(*parsed));
}
