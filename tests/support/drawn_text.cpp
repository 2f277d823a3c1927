#include "drawn_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// A paint engine that keeps the text items it is given and ignores every other drawing.
class TextRecordingEngine : public QPaintEngine {
public:
    std::vector<DrawnRun> runs;

    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState&) override {}
    void drawTextItem(const QPointF& point, const QTextItem& item) override {
        // Spaces at a run's end draw nothing; a line drawn alone keeps those a wrapped line leaves out.
        QString text = item.text();
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        if (text.isEmpty()) return;
        const QPointF origin = painter()->transform().map(point);
        runs.push_back({origin, text, QFontMetricsF(item.font()).tightBoundingRect(text).translated(origin)});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
};

class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<DrawnRun>& runs() { return m_engine.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_size;
    mutable TextRecordingEngine m_engine;
};

} // namespace

QString DrawnRow::text() const {
    QString text;
    for (const DrawnRun& run : runs)
        text += run.text;
    return text;
}

std::vector<DrawnRow> drawnRows(QWidget& widget) {
    TextRecorder recorder(widget.size());
    widget.render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    std::vector<DrawnRow> rows;
    for (DrawnRun& run : recorder.runs()) {
        // Lines beside those in sight may be drawn outside the widget, where nothing shows.
        if (!run.ink.intersects(QRectF(widget.rect()))) continue;
        // Runs of one line share its baseline up to the rounding of their positions.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const DrawnRow& row) {
            return std::abs(row.baseline - run.origin.y()) < 0.5;
        });
        const auto sameRun = [&](const DrawnRun& other) {
            return other.text == run.text && std::abs(other.origin.x() - run.origin.x()) < 0.01;
        };
        if (row == rows.end()) {
            rows.push_back({run.origin.y(), {run}, run.ink});
        } else if (std::any_of(row->runs.begin(), row->runs.end(), sameRun)) {
            // A selected stretch is drawn twice, with its line and then clipped to the selection.
            continue;
        } else {
            row->ink |= run.ink;
            row->runs.push_back(std::move(run));
        }
    }
    std::sort(rows.begin(), rows.end(),
              [](const DrawnRow& a, const DrawnRow& b) { return a.baseline < b.baseline; });
    // Runs of mixed directions may be drawn in either order; what shows is their order from left to right.
    for (DrawnRow& row : rows)
        std::sort(row.runs.begin(), row.runs.end(),
                  [](const DrawnRun& a, const DrawnRun& b) { return a.origin.x() < b.origin.x(); });
    return rows;
}
