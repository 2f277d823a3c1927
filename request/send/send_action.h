#pragma once

#include "http/exchange_settings.h"
#include "http/request_body.h"
#include "lists/entry_list.h"
#include "lists/entry_selection.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

class ExchangeObserver;
class SendView;

// What the Send reads from the window at the moment of the click.
struct SendForm {
    std::string urlText;
    std::string methodText;
    RequestBody content; // the body editor's text, line breaks as CR LF
    const EntryList& queryList;
    TickStates queryTicks;
    const EntryList& headerList;
    TickStates headerTicks;
};

// One Send: exactly one exchange (or a refusal), its effects shown through `view`.
// Failures of the exchange end in the outcome message; only a failure of the JSON tree's parse
// (showResponseBody) leaves this function. `observer` (may be null) follows the exchange and may
// cancel it: the header rows and body bytes that had arrived are then shown, no JSON tree
// is built, and the outcome message says how much of the body came. It may cancel the tree's parse
// too: the outcome message then says that the tree was not built.
void runSend(const SendForm& form, SendView& view, ExchangeObserver* observer = nullptr,
             const ExchangeSettings& settings = {});

// The Send's last step: shows the body in the raw view and, when it is announced as JSON, its tree
// (an empty or blank body shows none), parsed on a thread of its own while the raw view is filled.
// Waiting for the tree, `observer` (may be null) hears how far the parse has come, on a clock that
// started at `sendStart`, and may cancel it: then no tree is shown and this returns false. A parse
// failure leaves as QuovixError and shows no tree, as does a tree that would take more than
// `treeMemoryLimit` bytes (EOutOfMemory).
bool showResponseBody(const QByteArray& body, bool isJson, SendView& view,
                      std::int64_t treeMemoryLimit = std::numeric_limits<std::int64_t>::max(),
                      ExchangeObserver* observer = nullptr,
                      std::chrono::steady_clock::time_point sendStart = std::chrono::steady_clock::now());
