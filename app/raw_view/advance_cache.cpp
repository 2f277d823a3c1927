/*
 * Measures ASCII at construction and other code points when first asked for, keeping each width so
 * that a repeated question costs only a lookup.
 */
#include "advance_cache.h"

#include "shown_char.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTabStopSpaces = 8;

} // namespace

AdvanceCache::AdvanceCache(const QFont& font) : m_font(font), m_metrics(font) {
    for (char32_t c = 0; c < 128; ++c) {
        const char32_t shown = shownCodePoint(c);
        m_ascii[c] = m_metrics.horizontalAdvance(QString::fromUcs4(&shown, 1));
    }
    m_tabStop = std::max<qreal>(1, m_ascii[' '] * kTabStopSpaces);
    m_averageWidth = std::max<qreal>(1, m_metrics.averageCharWidth());
}

qreal AdvanceCache::advance(char32_t codePoint) const {
    if (codePoint < 128) return m_ascii[codePoint];
    auto found = m_other.constFind(codePoint);
    if (found != m_other.constEnd()) return *found;
    const qreal width = m_metrics.horizontalAdvance(QString::fromUcs4(&codePoint, 1));
    m_other.insert(codePoint, width);
    return width;
}

qreal AdvanceCache::tabAdvance(qreal x) const {
    // With stops every 64, x = 70 gives 2 * 64 - 70 = 58; x = 64, already on a stop, gives a full
    // 64, not zero.
    return (std::floor(x / m_tabStop) + 1) * m_tabStop - x;
}
