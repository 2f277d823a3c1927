#include "json_hand_off.h"

#include "json_parser.h"
#include "send_view.h"

void handOffJsonBody(const QByteArray& body, SendView& view) {
    view.showJsonDocument(parseJsonDocument(body));
}
