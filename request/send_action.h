#pragma once

#include "entry_list.h"
#include "entry_selection.h"
#include "request_body.h"

#include <string>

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
// Failures of the exchange end in the outcome message; only a failure of the
// JSON hand-off leaves this function.
void runSend(const SendForm& form, SendView& view);
