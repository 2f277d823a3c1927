#include "send/send_action.h"

#include "base/errors.h"
#include "http/exchange_watch.h"
#include "http/http_client.h"
#include "http/response_headers.h"
#include "http/url_display.h"
#include "message_format.h"
#include "send/arriving_body_work.h"
#include "send/send_clock.h"
#include "send/send_view.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace {
constexpr char kPost[] = "POST";
constexpr char kGet[] = "GET";
constexpr char kSuccessMessage[] = "The request was successful.";
constexpr char kFailurePrefix[] = "Request Unsuccessful Error : ";
constexpr char kMethodRefused[] = "Request method not yet supported";
constexpr char kMethodNotSupported[] = "Method %s not yet supported";
constexpr char kSending[] = "Sending %s Request to %s ...";
constexpr char kStatusPrefix[] = "Status : ";
constexpr char kOutOfMemory[] = "Out of memory";
constexpr char kCancelled[] = "Cancelled by the user; %s bytes of the body had arrived.";
constexpr char kTreeCancelled[] = " The JSON tree was not built: cancelled by the user.";

std::string sendingText(const char* method, const std::string& urlText) {
    return formatMessage(kSending, {method, urlTextForDisplay(urlText)});
}

std::string statusCodeAndReason(const Response& response) {
    return std::to_string(response.statusCode) + " " + response.reasonPhrase;
}

// One grid row per header line, each showing the value of the first line with its name.
void fillResponseGrid(const Response& response, SendView& view) {
    view.appendGridRows(headerRows(response.headerLines));
}

// How the exchange ended, and what the views show of it.
struct Outcome {
    bool success = true;
    bool cancelled = false;
    std::string errorMessage;
    QByteArray body;
    LineEndIndex lineEnds{};  // the body's, counted while it arrived
    std::string statusText{}; // the answer's status as the status line showed it, for the final message
    bool bodyIsJson = false;
};

Outcome succeeded(QByteArray body, std::string statusText) {
    return {true, false, {}, std::move(body), {}, std::move(statusText)};
}

// Whatever part of the answer had arrived is dropped, and its memory given back.
Outcome failure(std::string message) {
    return {false, false, std::move(message), {}};
}

// What had arrived is worth seeing (a streaming answer is never complete).
Outcome cancelled(QByteArray arrived) {
    std::string message = formatMessage(kCancelled, {std::to_string(arrived.size())});
    return {false, true, std::move(message), std::move(arrived)};
}

Outcome sendPost(const SendForm& form, const std::string& url, HttpClient& client, SendView& view) {
    for (const auto& [name, value] : selectHeaders(form.headerList, form.headerTicks))
        client.addRequestHeader(name, value);
    view.setStatusText(sendingText(kPost, form.urlText));
    client.setRequestBody(form.content);
    QByteArray body = client.perform(kPost, url);
    std::string statusText = statusCodeAndReason(client.response());
    view.setStatusText(statusText);
    fillResponseGrid(client.response(), view);
    return succeeded(std::move(body), std::move(statusText));
}

Outcome sendGet(const SendForm& form, const std::string& url, HttpClient& client, SendView& view) {
    view.setStatusText(sendingText(kGet, form.urlText));
    QByteArray body = client.perform(kGet, url);
    fillResponseGrid(client.response(), view);
    std::string statusText = kStatusPrefix + statusCodeAndReason(client.response());
    view.setStatusText(statusText);
    return succeeded(std::move(body), std::move(statusText));
}

Outcome sendWithMethod(const SendForm& form, const std::string& url, HttpClient& client, SendView& view) {
    if (form.methodText == kPost) return sendPost(form, url, client, view);
    if (form.methodText == kGet) return sendGet(form, url, client, view);
    view.showMessageBox(formatMessage(kMethodNotSupported, {form.methodText}));
    return failure(kMethodRefused);
}

// The client lives only as long as the exchange, and whatever read its body meanwhile is stopped when the
// exchange fails, so a dropped answer's memory is back before the views are filled.
Outcome exchange(const SendForm& form, SendView& view, ExchangeObserver* observer,
                 const ExchangeSettings& settings, ArrivingBodyWork& arrivingWork) {
    const std::string url = form.urlText + buildQuerySuffix(form.queryList, form.queryTicks);
    HttpClient client(settings);
    client.setObserver(observer);
    client.setBodyListener(&arrivingWork);
    Outcome outcome;
    try {
        outcome = sendWithMethod(form, url, client, view);
    } catch (const ExchangeCancelled&) {
        outcome = cancelled(client.takeArrivedBody());
        fillResponseGrid(client.response(), view);
    } catch (const QuovixError& error) {
        outcome = failure(error.kindAndMessage());
    } catch (const std::bad_alloc&) {
        outcome = failure(kindAndMessage(ErrorKind::EOutOfMemory, kOutOfMemory));
    } catch (const std::exception& error) {
        outcome = failure(kindAndMessage(ErrorKind::Exception, error.what()));
    }
    // A cut body is no JSON; a failed exchange shows none of its body.
    if (!outcome.success) arrivingWork.stop();
    if (outcome.success || outcome.cancelled) outcome.lineEnds = arrivingWork.takeLineEnds();
    // After a failure the headers that had arrived still decide, and an empty body is handed on.
    outcome.bodyIsJson = !outcome.cancelled && announcesJson(client.response().headerLines);
    return outcome;
}

// The raw view is filled while the parse goes on: the one begun while the body arrived, else a parse of
// the whole body. An empty body, as a failed exchange leaves, has no value to parse: null.
std::unique_ptr<JsonParseJob> treeParse(const Outcome& outcome, ArrivingBodyWork& arrivingWork,
                                        std::int64_t responseCeiling) {
    if (std::unique_ptr<JsonParseJob> started = arrivingWork.takeTreeParse()) return started;
    if (outcome.body.isEmpty()) return nullptr;
    // The tree counts against what one answer may hold, beside the body it shows.
    return std::make_unique<JsonParseJob>(outcome.body, responseCeiling - outcome.body.size());
}

// The raw view, then for an answer announced as JSON its tree (none for an empty body); false when the
// tree's parse was cancelled.
bool showBodyAndTree(Outcome& outcome, ArrivingBodyWork& arrivingWork, std::int64_t responseCeiling,
                     SendView& view, ExchangeObserver* observer) {
    const std::unique_ptr<JsonParseJob> parse =
        outcome.bodyIsJson ? treeParse(outcome, arrivingWork, responseCeiling) : nullptr;
    view.showRawBody(outcome.body, std::move(outcome.lineEnds));
    if (!outcome.bodyIsJson) return true;
    try {
        view.showJsonDocument(parse ? parse->result(observer) : nullptr);
    } catch (const JsonParseCancelled&) {
        return false;
    }
    return true;
}
} // namespace

void runSend(const SendForm& form, SendView& view, ExchangeObserver* observer,
             const ExchangeSettings& settings) {
    SendClock clock(observer);
    view.clearResponseViews();
    ArrivingBodyWork arrivingWork(settings.responseCeiling, settings.arrivingParseStep);
    Outcome outcome = exchange(form, view, clock.observer(), settings, arrivingWork);
    const bool treeBuilt =
        showBodyAndTree(outcome, arrivingWork, settings.responseCeiling, view, clock.observer());
    // The success message names the status too, so a 404 or a 500 is not left looking like a success.
    std::string message = outcome.success ? kSuccessMessage + (" " + outcome.statusText)
                                          : kFailurePrefix + outcome.errorMessage;
    if (!treeBuilt) message += kTreeCancelled;
    view.setStatusText(message);
}
