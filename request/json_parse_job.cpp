#include "json_parse_job.h"

#include "program_limits.h"

#include <system_error>

JsonParseJob::JsonParseJob(QByteArray body, std::size_t memoryLimit) : m_body(std::move(body)) {
    const auto parse = [this, memoryLimit] { return parseJsonDocument(m_body, memoryLimit, &m_watch); };
    try {
        m_document = std::async(std::launch::async, parse);
    } catch (const std::system_error&) { // no thread to be had: the parse runs when its result is asked for
        m_document = std::async(std::launch::deferred, parse);
    }
}

// A deferred parse that nobody asked for never runs.
JsonParseJob::~JsonParseJob() {
    m_watch.cancelled = true;
    if (m_document.valid() && m_document.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        m_document.wait();
}

std::shared_ptr<const JsonDocument> JsonParseJob::result(ExchangeObserver* observer,
                                                         std::chrono::steady_clock::time_point sendStart) {
    ExchangeProgress progress{ExchangePhase::BuildingTree};
    progress.bytesReceived = progress.bodyBytes = m_body.size();
    while (m_document.wait_for(limits::kProgressTick) == std::future_status::timeout) {
        if (!observer || m_watch.cancelled) continue;
        progress.elapsed = std::chrono::steady_clock::now() - sendStart;
        progress.treeBytesRead = std::int64_t(m_watch.bytesRead.load(std::memory_order_relaxed));
        if (!observer->proceed(progress)) m_watch.cancelled = true;
    }
    if (m_watch.cancelled) throw JsonParseCancelled();
    return m_document.get();
}
