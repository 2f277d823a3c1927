#include "json_hand_off.h"

#include "send_view.h"

// The JSON tree is not built yet: a JSON body is shown in the raw view only.
void handOffJsonBody(const QByteArray&, SendView&) {}
