#pragma once

#include "entry_list.h"
#include "entry_selection.h"
#include "exchange_settings.h"
#include "request_body.h"

#include <QByteArray>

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
// Failures of the exchange end in the outcome message; only a failure of showJsonBody
// leaves this function. `observer` (may be null) follows the exchange and may
// cancel it: the header rows and body bytes that had arrived are then shown, no JSON tree
// is built, and the outcome message says how much of the body came.
void runSend(const SendForm& form, SendView& view, ExchangeObserver* observer = nullptr,
             const ExchangeSettings& settings = {});

// The Send's last step for a body announced as JSON: parses it and shows its tree (an empty or
// blank body shows none); a parse failure leaves as QuovixError and shows nothing, as does a tree
// that would take more than `memoryLimit` bytes (EOutOfMemory).
void showJsonBody(const QByteArray& body, SendView& view,
                  std::int64_t memoryLimit = std::numeric_limits<std::int64_t>::max());
