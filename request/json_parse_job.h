#pragma once

#include "arriving_text.h"
#include "exchange_progress.h"
#include "json_parser.h"

#include <QByteArray>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

// The parse of a body's JSON tree, on a thread of its own from the moment the job is made, so that
// the window can fill its other views meanwhile and keeps painting while it waits for the tree.
// Where no thread can be had, the parse runs when its result is asked for, as it did before.
class JsonParseJob {
public:
    // The parse of a whole body, whose tree may take `memoryLimit` bytes (none below 0).
    JsonParseJob(QByteArray body, std::int64_t memoryLimit);
    // The parse of a body while it arrives at `bytes`, announced with `expectedSize` bytes: the
    // receiver tells arriving() how much is there, and the body is handed over with adopt().
    JsonParseJob(const char* bytes, std::size_t expectedSize, std::int64_t memoryLimit);
    JsonParseJob(const JsonParseJob&) = delete;
    JsonParseJob& operator=(const JsonParseJob&) = delete;
    // Stops a parse whose result nobody took, and waits for its thread.
    ~JsonParseJob();

    ArrivingText& arriving() { return m_arriving; }
    // Whether this job parses exactly `body`, the whole of what arrived; if so it keeps the body for
    // the document. A job that does not is of no use.
    bool adopt(const QByteArray& body);

    // Waits for the document (null for a text without a value) and returns it, or throws what the
    // parse threw. Meanwhile `observer` (may be null) hears how far the parse has come every
    // limits::kProgressTick, on a clock that started at `sendStart`; once it says stop, this throws
    // JsonParseCancelled, whatever the parse ends with.
    std::shared_ptr<const JsonDocument> result(ExchangeObserver* observer,
                                               std::chrono::steady_clock::time_point sendStart);

private:
    template <class Parse> void start(Parse parse);
    std::size_t moreArrived(std::size_t have);

    QByteArray m_body;
    const char* m_bytes;
    std::size_t m_size; // the whole body's, or what it was announced with
    ArrivingText m_arriving;
    JsonParseWatch m_watch;
    std::future<std::optional<ParsedJson>> m_parsed;
};
