#pragma once

#include "base/program_limits.h"
#include "http/arriving_body.h"
#include "http/exchange_progress.h"
#include "json/json_parser.h"

#include <QByteArray>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

// The parse of a body's JSON tree, on a thread of its own from the moment the job is made, so that
// the window can fill its other views meanwhile and keeps painting while it waits for the tree.
// Where no thread can be had, the parse runs when its result is asked for.
class JsonParseJob {
public:
    // The parse of a whole body, whose tree may take `memoryLimit` bytes (none below 0).
    JsonParseJob(QByteArray body, std::int64_t memoryLimit);
    // The parse of a body announced at `announcedLength` bytes while it arrives, which the job holds
    // until its thread has ended; it waits for `step` bytes more at a time, or the end. A body that is
    // dropped stops the parse.
    JsonParseJob(ArrivingBodyReader body, std::size_t announcedLength, std::int64_t memoryLimit,
                 std::size_t step = limits::kArrivingParseStep);
    JsonParseJob(const JsonParseJob&) = delete;
    JsonParseJob& operator=(const JsonParseJob&) = delete;
    // Stops a parse whose result nobody took, and waits for its thread.
    ~JsonParseJob();

    // Waits for the document (null for a text without a value) and returns it, or throws what the
    // parse threw. Meanwhile `observer` (may be null) hears how far the parse has come every
    // limits::kProgressTick (the time taken is the observer's to tell: the Send's clock stamps it);
    // once it says stop, this throws JsonParseCancelled, whatever the parse ends with. A body still
    // arriving must have ended first.
    std::shared_ptr<JsonDocument> result(ExchangeObserver* observer);

private:
    template <class Parse> void start(Parse parse);
    std::size_t moreArrived(std::size_t have);

    QByteArray m_body;                                // a whole body
    std::optional<ArrivingBodyReader> m_arrivingBody; // or one still arriving
    std::size_t m_announcedLength = 0;
    std::size_t m_step = 0;
    JsonParseWatch m_watch;
    std::future<std::optional<ParsedJson>> m_parsed;
};
