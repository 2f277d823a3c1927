#pragma once

#include <QByteArray>

class SendView;

// Parses a body announced as JSON and shows its tree; a parse failure leaves as QuovixError.
void handOffJsonBody(const QByteArray& body, SendView& view);
