#pragma once

#include "exchange_progress.h"
#include "json_parser.h"

#include <QByteArray>

#include <chrono>
#include <future>
#include <memory>

// The parse of a body's JSON tree, on a thread of its own from the moment the job is made, so that
// the window can fill its other views meanwhile and keeps painting while it waits for the tree.
// Where no thread can be had, the parse runs when its result is asked for, as it did before.
class JsonParseJob {
public:
    JsonParseJob(QByteArray body, std::size_t memoryLimit);
    JsonParseJob(const JsonParseJob&) = delete;
    JsonParseJob& operator=(const JsonParseJob&) = delete;
    // Stops a parse whose result nobody took, and waits for its thread.
    ~JsonParseJob();

    // Waits for the document (null for a text without a value) and returns it, or throws what the
    // parse threw. Meanwhile `observer` (may be null) hears how far the parse has come every
    // limits::kProgressTick, on a clock that started at `sendStart`; once it says stop, this throws
    // JsonParseCancelled, whatever the parse ends with.
    std::shared_ptr<const JsonDocument> result(ExchangeObserver* observer,
                                               std::chrono::steady_clock::time_point sendStart);

private:
    QByteArray m_body;
    JsonParseWatch m_watch;
    std::future<std::shared_ptr<const JsonDocument>> m_document;
};
