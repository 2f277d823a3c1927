#include "json_parse_job.h"

#include "program_limits.h"

JsonParseJob::JsonParseJob(QByteArray body, std::size_t memoryLimit) : m_body(std::move(body)) {
    m_document = std::async(std::launch::async,
                            [this, memoryLimit] { return parseJsonDocument(m_body, memoryLimit, &m_watch); });
}

JsonParseJob::~JsonParseJob() {
    m_watch.cancelled = true;
    if (m_document.valid()) m_document.wait();
}

std::shared_ptr<const JsonDocument> JsonParseJob::result(ExchangeObserver* observer,
                                                         std::chrono::steady_clock::time_point sendStart) {
    ExchangeProgress progress{ExchangePhase::BuildingTree};
    progress.bytesReceived = progress.bodyBytes = m_body.size();
    while (m_document.wait_for(limits::kProgressTick) != std::future_status::ready) {
        if (!observer || m_watch.cancelled) continue;
        progress.elapsed = std::chrono::steady_clock::now() - sendStart;
        progress.treeBytesRead = std::int64_t(m_watch.bytesRead.load(std::memory_order_relaxed));
        if (!observer->proceed(progress)) m_watch.cancelled = true;
    }
    if (m_watch.cancelled) throw JsonParseCancelled();
    return m_document.get();
}
