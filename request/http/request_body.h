#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

// A request body handed to the connection run by run, so that a big body goes on the wire straight
// from where it is kept instead of being gathered into one copy first.
class RequestBody {
public:
    // Takes each run in order; a run is only valid during the call.
    using Sink = std::function<void(std::string_view)>;
    using Writer = std::function<void(const Sink&)>;

    RequestBody() = default;
    // `writer` hands out exactly `size` bytes in all, the same bytes every time it is called.
    RequestBody(std::int64_t size, Writer writer) : m_size(size), m_writer(std::move(writer)) {}
    // Bytes that the caller keeps alive for as long as the body is used.
    static RequestBody referring(std::string_view bytes) {
        return {std::int64_t(bytes.size()), [bytes](const Sink& sink) { sink(bytes); }};
    }

    std::int64_t size() const { return m_size; }
    void write(const Sink& sink) const {
        if (m_size > 0) m_writer(sink);
    }

private:
    std::int64_t m_size = 0;
    Writer m_writer;
};
