#pragma once

#include "http/arriving_body.h"
#include "http/exchange_settings.h"
#include "http/request_body.h"
#include "http/response.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ByteStream;
class ExchangeObserver;
class ExchangeWatch;

// Hears a body while it arrives, on the thread that receives it.
class ArrivingBodyListener {
public:
    // After every read once the head is in; `head` is the answer's head. The listener may keep `body`
    // to read it from other threads as ArrivingBody allows.
    virtual void bodyArrived(const Response& head, const std::shared_ptr<const ArrivingBody>& body) = 0;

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
    // both, as POST does. However perform() ends, the body has ended or was dropped when it does.
    QByteArray perform(std::string_view method, std::string_view urlText);

    // Valid after perform; after a failure, what had arrived before it.
    const Response& response() const { return m_response; }
    // After a failure, exactly the bytes of the body that had arrived before it; the client keeps
    // none of them.
    QByteArray takeArrivedBody();

private:
    void exchange(std::string_view method, std::string_view urlText);
    void readResponse(ByteStream& stream, ExchangeWatch& watch);

    ExchangeSettings m_settings;
    ExchangeObserver* m_observer = nullptr;
    ArrivingBodyListener* m_bodyListener = nullptr;
    std::vector<std::string> m_requestHeaders;
    RequestBody m_requestBody;
    Response m_response;
    std::shared_ptr<ArrivingBody> m_body; // the body of the last perform(), shared with its listener
};
