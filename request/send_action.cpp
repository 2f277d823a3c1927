#include "send_action.h"

#include "errors.h"
#include "http_client.h"
#include "json_hand_off.h"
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
constexpr char kOutOfMemory[] = "Out of memory";

std::string sendingText(const char* method, const std::string& urlText) {
    return std::string("Sending ") + method + " Request to " + urlTextForDisplay(urlText) + " ...";
}

std::string statusCodeAndReason(const Response& response) {
    return std::to_string(response.statusCode) + " " + response.reasonPhrase;
}

// One grid row per header line, each showing the value of the first line with its name.
void fillResponseGrid(const Response& response, SendView& view) {
    for (const std::string& line : response.headerLines) {
        const std::string_view name = headerLineName(line);
        view.appendGridRow(std::string(name), headerValueFor(response.headerLines, name));
    }
}

struct Outcome {
    bool success = true;
    std::string errorMessage;
    QByteArray data;
    std::string statusText{}; // the answer's status as the status line showed it, for the final message
};

void sendPost(const SendForm& form, const std::string& query, HttpClient& client, SendView& view,
              Outcome& outcome) {
    for (const auto& [name, value] : selectHeaders(form.headerList, form.headerTicks))
        client.addRequestHeader(name, value);
    view.setStatusText(sendingText(kPost, form.urlText));
    client.setRequestBody(form.content);
    QByteArray received;
    client.perform(kPost, form.urlText + query, received);
    outcome.data = received;
    outcome.statusText = statusCodeAndReason(client.response());
    view.setStatusText(outcome.statusText);
    fillResponseGrid(client.response(), view);
}

void sendGet(const SendForm& form, const std::string& query, HttpClient& client, SendView& view,
             Outcome& outcome) {
    view.setStatusText(sendingText(kGet, form.urlText));
    QByteArray received;
    client.perform(kGet, form.urlText + query, received);
    outcome.data = received;
    fillResponseGrid(client.response(), view);
    outcome.statusText = "Status : " + statusCodeAndReason(client.response());
    view.setStatusText(outcome.statusText);
}
} // namespace

void runSend(const SendForm& form, SendView& view) {
    view.clearResponseViews();
    const std::string query = buildQuerySuffix(form.queryList, form.queryTicks);
    HttpClient client;
    Outcome outcome;
    try {
        if (form.methodText == kPost) {
            sendPost(form, query, client, view, outcome);
        } else if (form.methodText == kGet) {
            sendGet(form, query, client, view, outcome);
        } else {
            outcome.success = false;
            view.showMessageBox("Method " + form.methodText + " not yet supported");
            outcome.errorMessage = kMethodRefused;
        }
    } catch (const QuovixError& error) {
        outcome = {false, error.kindAndMessage(), {}};
    } catch (const std::bad_alloc&) {
        outcome = {false, std::string(errorKindName(ErrorKind::EOutOfMemory)) + ": " + kOutOfMemory, {}};
    } catch (const std::exception& error) {
        outcome = {false, std::string(errorKindName(ErrorKind::Exception)) + ": " + error.what(), {}};
    }

    view.showRawBody(outcome.data);
    // After a failure the headers that had arrived still decide, and an empty body is handed on.
    const std::string contentType = headerValueFor(client.response().headerLines, "Content-Type");
    if (contentType.find(kJsonContentType) != std::string::npos) handOffJsonBody(outcome.data, view);
    // The success message names the status too, so a 404 or a 500 is not left looking like a success.
    view.setStatusText(outcome.success ? kSuccessMessage + (" " + outcome.statusText)
                                       : kFailurePrefix + outcome.errorMessage);
}
