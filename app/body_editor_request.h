#pragma once

#include "http/request_body.h"

class RawTextDocument;

// What a Send puts on the wire from the body editor: its text with every line end as CR LF and every
// other byte as it is, handed out piece by piece from the text as it stood when the Send began.
RequestBody requestBodyOf(const RawTextDocument& document);
