#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A stretch of the text decoded for Qt's text classes, with the byte offset of each UTF-16 unit.
struct RowText {
    qint64 start = 0;
    qint64 end = 0;
    QString text;
    // offsets[i]: bytes from `start` to the character that UTF-16 unit i belongs to; one more entry for
    // the end of the row.
    std::vector<qint64> offsets;

    qint64 positionOfIndex(int index) const;
    int indexOfPosition(qint64 pos) const;
};

// Decodes `bytes`, which start at text offset `start`, for display.
RowText decodeText(const QByteArray& bytes, qint64 start);
