#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <array>

// Widths of characters in the view's font, measured once per code point: wrapping sums them instead
// of shaping text it does not show.
class AdvanceCache {
public:
    explicit AdvanceCache(const QFont& font = QFont());

    qreal advance(char32_t codePoint) const;
    // Width of a tab that starts at `x`: to the next tab stop.
    qreal tabAdvance(qreal x) const;
    qreal tabStop() const { return m_tabStop; }
    qreal averageWidth() const { return m_averageWidth; }
    qreal lineSpacing() const { return m_metrics.lineSpacing(); }
    const QFont& font() const { return m_font; }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    std::array<qreal, 128> m_ascii{};
    mutable QHash<char32_t, qreal> m_other;
    qreal m_tabStop = 0;
    qreal m_averageWidth = 1;
};
