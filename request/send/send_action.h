#pragma once

#include "http/exchange_settings.h"
#include "http/request_body.h"
#include "lists/entry_list.h"
#include "lists/entry_selection.h"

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

// One Send: exactly one exchange (or a refusal), its effects shown through `view`. The body goes to the
// raw view and, when the answer's headers announce JSON, its tree to the tree view (an empty or blank
// body shows none), parsed on a thread of its own while the raw view is filled.
// Failures of the exchange end in the outcome message. Only a failure of the JSON tree's parse leaves
// this function, as QuovixError, after the raw view has shown the body and with no tree shown: a body
// that is no JSON, or a tree that would take more than the answer's ceiling leaves beside the body
// (EOutOfMemory). `observer` (may be null) follows the exchange and then the tree's parse, hearing how
// long ago the Send began, and may cancel either: after a cancelled exchange the header rows and body
// bytes that had arrived are shown, no JSON tree is built, and the outcome message says how much of the
// body came; after a cancelled parse no tree is shown and the outcome message says so.
void runSend(const SendForm& form, SendView& view, ExchangeObserver* observer = nullptr,
             const ExchangeSettings& settings = {});
