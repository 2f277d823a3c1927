#pragma once

#include "exchange_settings.h"
#include "request_body.h"
#include "response.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ByteStream;
class ExchangeObserver;
class ExchangeWatch;

// A body as far as it has arrived.
struct ArrivedBody {
    const char* bytes; // its first `size` bytes
    std::int64_t size;
    std::int64_t announced; // the length the head gave, or -1
    bool settled; // the bytes stay where they are until perform() returns; else a read may move them
};

// Hears a body while it arrives, on the thread that receives it.
class ArrivingBodyListener {
public:
    // After every read once the head is in; `head` is the answer's head.
    virtual void bodyArrived(const Response& head, const ArrivedBody& body) = 0;

protected:
    ~ArrivingBodyListener() = default;
};

// One HTTP/1.1 exchange per client, carried out synchronously by perform().
// Failures are QuovixError with the kinds and messages the user sees; running out of memory
// for the body is std::bad_alloc; an answer past the settings' ceiling is EOutOfMemory, and a
// cancel through the observer is ExchangeCancelled.
class HttpClient {
public:
    explicit HttpClient(ExchangeSettings settings = {});
    // Tests shorten the waits; the program uses the defaults of program_limits.h.
    explicit HttpClient(const WaitLimits& limits);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A line "name: value" replaces, in its place, the last line whose name equals
    // `name` (ASCII letter case ignored); otherwise it is appended.
    void addRequestHeader(std::string_view name, std::string_view value);
    // The bytes sent after the head; the caller keeps them alive until perform returns.
    void setRequestBody(std::string_view body) { setRequestBody(RequestBody::referring(body)); }
    void setRequestBody(RequestBody body);
    // Told how the exchange goes while perform() runs, and asked whether to go on; may be null.
    void setObserver(ExchangeObserver* observer) { m_observer = observer; }
    // May be null.
    void setBodyListener(ArrivingBodyListener* listener) { m_bodyListener = listener; }
    // Connects, sends, reads the whole answer and returns its body. GET sends neither the
    // added headers nor the body; every other method (upper-cased on the request line) sends
    // both, as POST does.
    QByteArray perform(std::string_view method, std::string_view urlText);

    // Valid after perform; after a failure, what had arrived before it.
    const Response& response() const { return m_response; }
    // After a failure, the part of the body that had arrived before it; the client keeps none of it.
    QByteArray takeArrivedBody() { return std::exchange(m_body, {}); }

private:
    void readResponse(ByteStream& stream, QByteArray& body, ExchangeWatch& watch);

    ExchangeSettings m_settings;
    ExchangeObserver* m_observer = nullptr;
    ArrivingBodyListener* m_bodyListener = nullptr;
    std::vector<std::string> m_requestHeaders;
    RequestBody m_requestBody;
    Response m_response;
    QByteArray m_body; // the body while it arrives
};
