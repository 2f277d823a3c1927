/*
 * Runs one JSON parse beside its owner and hands over the result on request. Both constructors
 * start the parse at once; over an arriving body it comes back to moreArrived() for further bytes
 * and sleeps there. Both sides share m_watch: result() reads the progress from it, and result() or
 * the destructor sets its cancelled flag to stop the parse.
 */
#include "send/json_parse_job.h"

#include "base/program_limits.h"

#include <algorithm>
#include <system_error>

namespace {

// A negative limit becomes 0; cast as it is, -1 would turn into a huge allowance.
std::size_t allowedMemory(std::int64_t limit) {
    return std::size_t(std::max<std::int64_t>(limit, 0));
}

} // namespace

JsonParseJob::JsonParseJob(QByteArray body, std::int64_t memoryLimit) : m_body(std::move(body)) {
    start([this, limit = allowedMemory(memoryLimit)] { return parseJson(m_body, limit, &m_watch); });
}

JsonParseJob::JsonParseJob(ArrivingBodyReader body, std::size_t announcedLength, std::int64_t memoryLimit,
                           std::size_t step)
    : m_arrivingBody(std::move(body)), m_announcedLength(announcedLength), m_step(step) {
    start([this, limit = allowedMemory(memoryLimit)] {
        return parseArrivingJson(
            m_arrivingBody->bytes(), m_announcedLength,
            [this](std::size_t have) { return moreArrived(have); }, limit, &m_watch);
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
    // With 3000 bytes announced and a step of 4096, a parse holding 1000 waits for 3000; holding
    // all 3000 it waits for 3001, so bytes it already has never satisfy the wait.
    const ArrivingBody::Extent extent = m_arrivingBody->waitFor(
        std::min(have + m_step, std::max(m_announcedLength, have + 1)), m_watch.cancelled);
    if (extent.dropped || m_watch.cancelled) throw JsonParseCancelled();
    return extent.size;
}

// A deferred parse that nobody asked for never runs.
JsonParseJob::~JsonParseJob() {
    // The flag is set before the wake, so a parse roused from its wait finds it and stops.
    m_watch.cancelled = true;
    if (m_arrivingBody) m_arrivingBody->wake();
    if (m_parsed.valid() && m_parsed.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        m_parsed.wait();
}

std::shared_ptr<JsonDocument> JsonParseJob::result(ExchangeObserver* observer) {
    if (m_arrivingBody) m_body = m_arrivingBody->arrived();
    ExchangeProgress progress{ExchangePhase::BuildingTree};
    progress.bytesReceived = progress.bodyBytes = m_body.size();
    // A deferred parse never reports a timeout, so the loop is skipped and get() runs the parse on
    // this thread.
    while (m_parsed.wait_for(limits::kProgressTick) == std::future_status::timeout) {
        if (!observer || m_watch.cancelled) continue;
        progress.treeBytesRead = std::int64_t(m_watch.bytesRead.load(std::memory_order_relaxed));
        if (!observer->proceed(progress)) m_watch.cancelled = true;
    }
    if (m_watch.cancelled) throw JsonParseCancelled();
    std::optional<ParsedJson> parsed = m_parsed.get();
    if (!parsed) return nullptr;
    return std::make_shared<JsonDocument>(m_body, std::move(*parsed));
}
