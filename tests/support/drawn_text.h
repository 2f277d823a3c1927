#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class QWidget;

// The text a widget draws, as its paint events draw it: each run of glyphs with the point its baseline
// starts at and the box its ink covers, in the widget's coordinates. Runs on one baseline make a row.
struct DrawnRun {
    QPointF origin;
    QString text;
    QRectF ink;
};

struct DrawnRow {
    qreal baseline = 0;
    // From left to right.
    std::vector<DrawnRun> runs;
    QRectF ink;

    QString text() const;
};

// Paints `widget` (and its children) into a recorder and returns the rows of text drawn where they show,
// top to bottom.
std::vector<DrawnRow> drawnRows(QWidget& widget);
