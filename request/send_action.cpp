#include "send_action.h"

#include "errors.h"
#include "exchange_watch.h"
#include "http_client.h"
#include "json_hand_off.h"
#include "message_format.h"
#include "response_headers.h"
#include "send_view.h"
#include "url_display.h"

#include <new>

namespace {
constexpr char kPost[] = "POST";
constexpr char kGet[] = "GET";
constexpr char kJsonContentType[] = "application/json";
constexpr char kSuccessMessage[] = "The request was successful.";
constexpr char kFailurePrefix[] = "Request Unsuccessful Error : ";
constexpr char kMethodRefused[] = "Request method not yet supported";
constexpr char kMethodNotSupported[] = "Method %s not yet supported";
constexpr char kSending[] = "Sending %s Request to %s ...";
constexpr char kStatusPrefix[] = "Status : ";
constexpr char kOutOfMemory[] = "Out of memory";
constexpr char kCancelled[] = "Cancelled by the user; %s bytes of the body had arrived.";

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

struct Outcome {
    bool success = true;
    bool cancelled = false;
    std::string errorMessage;
    QByteArray data;          // the body, filled as it arrives
    std::string statusText{}; // the answer's status as the status line showed it, for the final message
};

// Whatever part of the answer had arrived is dropped, and its memory given back.
Outcome failure(std::string message) {
    return {false, false, std::move(message), {}};
}

void sendPost(const SendForm& form, const std::string& query, HttpClient& client, SendView& view,
              Outcome& outcome) {
    for (const auto& [name, value] : selectHeaders(form.headerList, form.headerTicks))
        client.addRequestHeader(name, value);
    view.setStatusText(sendingText(kPost, form.urlText));
    client.setRequestBody(form.content);
    client.perform(kPost, form.urlText + query, outcome.data);
    outcome.statusText = statusCodeAndReason(client.response());
    view.setStatusText(outcome.statusText);
    fillResponseGrid(client.response(), view);
}

void sendGet(const SendForm& form, const std::string& query, HttpClient& client, SendView& view,
             Outcome& outcome) {
    view.setStatusText(sendingText(kGet, form.urlText));
    client.perform(kGet, form.urlText + query, outcome.data);
    fillResponseGrid(client.response(), view);
    outcome.statusText = kStatusPrefix + statusCodeAndReason(client.response());
    view.setStatusText(outcome.statusText);
}
} // namespace

void runSend(const SendForm& form, SendView& view, ExchangeObserver* observer,
             const ExchangeSettings& settings) {
    view.clearResponseViews();
    const std::string query = buildQuerySuffix(form.queryList, form.queryTicks);
    HttpClient client(settings);
    client.setObserver(observer);
    Outcome outcome;
    try {
        if (form.methodText == kPost) {
            sendPost(form, query, client, view, outcome);
        } else if (form.methodText == kGet) {
            sendGet(form, query, client, view, outcome);
        } else {
            outcome.success = false;
            view.showMessageBox(formatMessage(kMethodNotSupported, {form.methodText}));
            outcome.errorMessage = kMethodRefused;
        }
    } catch (const ExchangeCancelled&) {
        // What had arrived is worth seeing (a streaming answer is never complete), but a cut body is no JSON.
        outcome.success = false;
        outcome.cancelled = true;
        outcome.errorMessage = formatMessage(kCancelled, {std::to_string(outcome.data.size())});
        fillResponseGrid(client.response(), view);
    } catch (const QuovixError& error) {
        outcome = failure(error.kindAndMessage());
    } catch (const std::bad_alloc&) {
        outcome = failure(kindAndMessage(ErrorKind::EOutOfMemory, kOutOfMemory));
    } catch (const std::exception& error) {
        outcome = failure(kindAndMessage(ErrorKind::Exception, error.what()));
    }

    view.showRawBody(outcome.data);
    // After a failure the headers that had arrived still decide, and an empty body is handed on.
    const std::string contentType = headerValueFor(client.response().headerLines, "Content-Type");
    if (!outcome.cancelled && contentType.find(kJsonContentType) != std::string::npos)
        // The tree counts against what one answer may hold, beside the body it shows.
        handOffJsonBody(outcome.data, view, settings.responseCeiling - outcome.data.size());
    // The success message names the status too, so a 404 or a 500 is not left looking like a success.
    view.setStatusText(outcome.success ? kSuccessMessage + (" " + outcome.statusText)
                                       : kFailurePrefix + outcome.errorMessage);
}
