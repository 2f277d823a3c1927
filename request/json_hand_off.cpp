/*
 * Parses the body during the call and shows the tree, taking a negative limit as 0.
 */
#include "json_hand_off.h"

#include "json_parser.h"
#include "send_view.h"

#include <algorithm>

void handOffJsonBody(const QByteArray& body, SendView& view, std::int64_t memoryLimit) {
    view.showJsonDocument(parseJsonDocument(body, std::size_t(std::max<std::int64_t>(memoryLimit, 0))));
}
