#include "row_layout.h"

#include "raw_view_limits.h"
#include "utf8.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

using rawViewLimits::kWrapSegmentBytes;

namespace {

constexpr int kTabStopSpaces = 8;
// Segments walked are kept up to this many; beyond it the walks start afresh.
constexpr std::size_t kWalkedSegments = 4096;
// The first right-to-left character (the Hebrew block); below it every character is left to right or
// neutral.
constexpr char16_t kFirstRightToLeft = 0x0590;
// Where a shown row's neighbour above is laid out: higher than any screen is tall.
constexpr qreal kFarAbove = 1 << 20;
// How many rows on either side a row's directions are looked for in: enough for the rows of digits and
// punctuation a paragraph may hold between its words.
constexpr int kContextRows = 8;

bool isStrong(uint c) {
    const QChar::Direction type = QChar::direction(c);
    return type == QChar::DirL || type == QChar::DirR || type == QChar::DirAL;
}

// Brackets resolve their directions as pairs, from what they enclose and the strong character before
// the opening one.
int bracketDepthChange(uint c) {
    switch (QChar::category(c)) {
    case QChar::Punctuation_Open: return 1;
    case QChar::Punctuation_Close: return -1;
    default: return 0;
    }
}

// Whether the directions of `row` depend on nothing before `before`: `before` holds a strong character
// ahead of its first bracket, and each bracket the two close they opened.
bool settledFromBefore(const QString& before, const QString& row) {
    bool strongSeen = false;
    int depth = 0;
    for (const uint c : before.toUcs4()) {
        const int change = bracketDepthChange(c);
        if (change != 0 && !strongSeen) return false;
        depth += change;
        if (depth < 0) return false;
        strongSeen = strongSeen || isStrong(c);
    }
    if (!strongSeen) return false;
    for (const uint c : row.toUcs4()) {
        depth += bracketDepthChange(c);
        if (depth < 0) return false;
    }
    return true;
}

// Whether the directions of `row` depend on nothing past `after`: `after` holds a strong character, and
// each bracket the two open they close.
bool settledFromAfter(const QString& row, const QString& after) {
    int depth = 0;
    for (const QString* text : {&row, &after})
        for (const uint c : text->toUcs4())
            depth = std::max(0, depth + bracketDepthChange(c));
    const QList<uint> following = after.toUcs4();
    return depth == 0 && std::any_of(following.begin(), following.end(), isStrong);
}

bool hasRightToLeft(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= kFirstRightToLeft; });
}

// How a row of a left-to-right line may read differently alone than in its paragraph: not at all when all
// its characters lie before the Hebrew block, unless digits come before its first letter (after Arabic
// they are Arabic numbers, after Hebrew they draw the neutrals around them to its side).
enum class LeftToRightRow { ReadsAlone, DigitsFirst, HasRightToLeft };

LeftToRightRow leftToRightRow(const QString& row) {
    bool letterSeen = false;
    bool digitsFirst = false;
    for (const QChar c : row) {
        if (c.unicode() >= kFirstRightToLeft) return LeftToRightRow::HasRightToLeft;
        digitsFirst = digitsFirst || (!letterSeen && c.direction() == QChar::DirEN);
        letterSeen = letterSeen || c.direction() == QChar::DirL;
    }
    return digitsFirst ? LeftToRightRow::DigitsFirst : LeftToRightRow::ReadsAlone;
}

} // namespace

RowLayout::RowLayout(const RawTextDocument& document) : m_document(document), m_stops(document) {
    setFont(QFont());
}

void RowLayout::setFont(const QFont& font) {
    m_font = font;
    const QFontMetricsF metrics(font);
    m_lineSpacing = metrics.lineSpacing();
    m_averageWidth = std::max<qreal>(1, metrics.averageCharWidth());
    m_tabStop = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char(' ')) * kTabStopSpaces);
    m_widestAscii = 1;
    for (char c = ' '; c < '\x7f'; ++c)
        m_widestAscii = std::max(m_widestAscii, metrics.horizontalAdvance(QLatin1Char(c)));
    forget();
}

void RowLayout::setWidth(qreal width) {
    if (width != m_width) forget();
    m_width = width;
}

ShownRow::ShownRow(const RowLayout& rows, qint64 rowStart, const QString& inserted, qint64 insertedAt) {
    rows.layOut(*this, rowStart, inserted, insertedAt);
}

int ShownRow::xToCursor(qreal x) const {
    return std::clamp(line().xToCursor(x) - first, 0, int(row.text.size()));
}

void RowLayout::layOut(ShownRow& shown, qint64 rowStart, const QString& inserted, qint64 insertedAt) const {
    const qint64 line = m_document.lineOf(rowStart);
    const qint64 rowEnd = this->rowEnd(rowStart);
    shown.row = decodeText(m_document.bytes(rowStart, rowEnd), rowStart);
    const Qt::LayoutDirection direction = this->direction(rowStart);
    // A row's neutral characters, digits and brackets take their direction from the strong characters
    // around them and the brackets they pair with, which may lie rows away (past a row of numbers, say):
    // rows on either side are added until nothing beyond them counts, at most kContextRows of them.
    QString previous;
    QString following;
    // Digits early in a left-to-right row need them only after right-to-left text, which is looked for
    // in the bytes first: walking into the segment before would shape all of it.
    const LeftToRightRow kind =
        direction == Qt::LeftToRight ? leftToRightRow(shown.row.text) : LeftToRightRow::HasRightToLeft;
    if (kind == LeftToRightRow::HasRightToLeft ||
        (kind == LeftToRightRow::DigitsFirst && rightToLeftBefore(rowStart))) {
        const qint64 lineStart = m_document.lineStart(line);
        const qint64 lineEnd = m_document.lineEnd(line);
        qint64 previousStart = rowStart;
        for (int i = 0; i < kContextRows && previousStart > lineStart; ++i) {
            const qint64 start = rowStartAt(previousStart - 1);
            const QString text = decodeText(m_document.bytes(start, previousStart), start).text;
            previous.prepend(text);
            previousStart = start;
            if (settledFromBefore(previous, shown.row.text)) break;
        }
        // A left-to-right row after left-to-right rows of a left-to-right line reads as it does alone,
        // whatever follows: its digits and neutrals go with the letters before them. Laid out alone it costs
        // one row's layout instead of up to seventeen (rows of JSON often start with digits).
        const bool readsAlone = kind == LeftToRightRow::DigitsFirst && !hasRightToLeft(previous);
        if (readsAlone) previous.clear();
        qint64 followingEnd = rowEnd;
        for (int i = 0; !readsAlone && i < kContextRows && followingEnd < lineEnd; ++i) {
            const qint64 end = this->rowEnd(followingEnd);
            const QString text = decodeText(m_document.bytes(followingEnd, end), followingEnd).text;
            following.append(text);
            followingEnd = end;
            if (settledFromAfter(shown.row.text, following)) break;
        }
    }
    QString text = shown.row.text;
    if (!inserted.isEmpty()) text.insert(shown.row.indexOfPosition(insertedAt), inserted);

    QTextOption option;
    option.setTabStopDistance(m_tabStop);
    option.setTextDirection(direction);
    QTextLayout& layout = shown.layout;
    layout.setFont(m_font);
    layout.setCacheEnabled(true);
    // Wrapped with its neighbours, the lines break where the rows do; only a row that grew by pre-edit
    // text may not, and is laid out alone, unwrapped.
    for (const QTextOption::WrapMode mode :
         {QTextOption::WrapAtWordBoundaryOrAnywhere, QTextOption::NoWrap}) {
        const bool wraps = mode != QTextOption::NoWrap;
        shown.first = wraps ? int(previous.size()) : 0;
        layout.setText(wraps ? previous + text + following : text);
        option.setWrapMode(mode);
        layout.setTextOption(option);
        layout.beginLayout();
        // QTextLayout::draw draws the last line above its clip as well, so the rows before are put far
        // above any screen, where drawing them shows nothing.
        int laidOut = 0;
        while (wraps && laidOut < previous.size()) {
            QTextLine above = layout.createLine();
            above.setLineWidth(m_width);
            above.setPosition(QPointF(0, -kFarAbove));
            laidOut = above.textStart() + std::max(1, above.textLength());
        }
        QTextLine own = layout.createLine();
        own.setLineWidth(m_width);
        own.setPosition(QPointF(0, 0));
        shown.lineIndex = own.lineNumber();
        const bool breaksAsTheRows = own.textStart() == shown.first && own.textLength() == text.size();
        layout.endLayout();
        if (breaksAsTheRows || !wraps) return;
    }
}

bool RowLayout::segmentHasRightToLeft(const Segment& segment) const {
    if (m_rightToLeftSegments.size() >= kWalkedSegments) m_rightToLeftSegments.clear();
    const auto [found, added] = m_rightToLeftSegments.try_emplace(segment.start, false);
    if (added) {
        // The UTF-8 lead bytes of U+0580 and above; continuation bytes are below them.
        const QByteArray bytes = m_document.bytes(segment.start, segment.end);
        found->second = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0xD6; });
    }
    return found->second;
}

bool RowLayout::rightToLeftBefore(qint64 rowStart) const {
    const qint64 lineStart = m_document.lineStart(m_document.lineOf(rowStart));
    Segment segment = segmentOf(rowStart);
    // A row lies in one segment, so kContextRows rows back reach at most as many segments back.
    for (int i = 0; i <= kContextRows; ++i) {
        if (segmentHasRightToLeft(segment)) return true;
        if (segment.start <= lineStart) return false;
        segment = segmentOf(segment.start - 1);
    }
    return false;
}

bool RowLayout::walkFurther(std::vector<qint64>& rows, qint64 limit, qint64 pos,
                            Qt::LayoutDirection direction) const {
    const qint64 rowStart = rows.back();
    // What is left of the line fits without a layout when it is printable ASCII (no tabs, no control
    // characters, which show as pictures from other fonts) and fits even in its widest characters.
    if (qreal(limit - rowStart) * m_widestAscii <= m_width) {
        const QByteArray rest = m_document.bytes(rowStart, limit);
        if (std::all_of(rest.begin(), rest.end(), [](char c) { return c >= ' ' && c < '\x7f'; })) return true;
    }
    // One layout serves every row of its window, so a walk far into a segment shapes its text once. The
    // window reaches about two rows past `pos`, and is doubled while its first row takes all of it.
    const qint64 twoRows = qint64(2 * m_width / m_averageWidth) + 16;
    qint64 reach = std::max<qint64>(64, pos - rowStart + twoRows);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(m_tabStop);
    option.setTextDirection(direction);
    for (;;) {
        // The window ends between clusters: a cluster cut short can be wider than the whole one.
        const qint64 to =
            rowStart + reach >= limit
                ? limit
                : std::min(limit,
                           m_stops.clusterBoundaryAtOrAfter(m_document.boundaryAtOrBefore(rowStart + reach)));
        const RowText window = decodeText(m_document.bytes(rowStart, to), rowStart);
        QTextLayout layout(window.text, m_font);
        layout.setTextOption(option);
        layout.beginLayout();
        // Every line's start is a row start: a line ends where the width is used up, before the window's
        // end. Only the last line may end where the window does, so its end counts only at the limit.
        std::vector<int> lineStarts;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(m_width);
            lineStarts.push_back(line.textStart());
        }
        layout.endLayout();
        if (lineStarts.size() == 1 && to < limit) {
            reach *= 2;
            continue;
        }
        for (std::size_t i = 1; i < lineStarts.size(); ++i)
            rows.push_back(window.positionOfIndex(lineStarts[i]));
        return to >= limit;
    }
}

qint64 RowLayout::segmentBoundary(qint64 lineStart, qint64 lineEnd, qint64 index) const {
    qint64 boundary = lineStart + index * kWrapSegmentBytes;
    if (index == 0 || boundary >= lineEnd) return std::min(boundary, lineEnd);
    // Move off the continuation bytes of a character (a run of more than three is no character), then
    // to the end of the cluster the character belongs to.
    for (int step = 0; step < 3 && boundary < lineEnd && utf8::isContinuationByte(m_document.at(boundary));
         ++step)
        ++boundary;
    return m_stops.clusterBoundaryAtOrAfter(boundary);
}

RowLayout::Segment RowLayout::segmentAround(qint64 lineStart, qint64 lineEnd, qint64 pos) const {
    qint64 index = (pos - lineStart) / kWrapSegmentBytes;
    const qint64 boundary = segmentBoundary(lineStart, lineEnd, index);
    if (index > 0 && (boundary > pos || boundary == lineEnd)) --index;
    return {segmentBoundary(lineStart, lineEnd, index), segmentBoundary(lineStart, lineEnd, index + 1)};
}

RowLayout::Segment RowLayout::segmentOf(qint64 pos) const {
    const qint64 line = m_document.lineOf(pos);
    const qint64 lineStart = m_document.lineStart(line);
    const qint64 lineEnd = m_document.lineEnd(line);
    return segmentAround(lineStart, lineEnd, std::clamp(pos, lineStart, lineEnd));
}

const RowLayout::WalkedSegment& RowLayout::walk(const Segment& segment, qint64 pos) const {
    const Qt::LayoutDirection direction = this->direction(segment.start);
    if (m_walked.size() >= kWalkedSegments && !m_walked.count(segment.start)) m_walked.clear();
    WalkedSegment& walked = m_walked[segment.start];
    if (walked.rows.empty() || walked.end != segment.end || walked.direction != direction)
        walked = WalkedSegment{segment.end, direction, {segment.start}, false};
    while (!walked.complete && walked.rows.back() <= pos)
        walked.complete = walkFurther(walked.rows, segment.end, pos, direction);
    return walked;
}

qint64 RowLayout::rowStartAt(qint64 pos) const {
    const Segment segment = segmentOf(pos);
    pos = std::clamp(pos, segment.start, segment.end);
    const WalkedSegment& walked = walk(segment, pos);
    return *std::prev(std::upper_bound(walked.rows.begin(), walked.rows.end(), pos));
}

qint64 RowLayout::rowEnd(qint64 rowStart) const {
    const Segment segment = segmentOf(rowStart);
    const WalkedSegment& walked = walk(segment, rowStart);
    const auto next = std::upper_bound(walked.rows.begin(), walked.rows.end(), rowStart);
    if (next != walked.rows.end()) return *next;
    return segment.end;
}

qint64 RowLayout::nextRowStart(qint64 rowStart) const {
    const qint64 line = m_document.lineOf(rowStart);
    const qint64 end = rowEnd(rowStart);
    if (end < m_document.lineEnd(line)) return end;
    return line + 1 < m_document.lineCount() ? m_document.lineStart(line + 1) : -1;
}

qint64 RowLayout::previousRowStart(qint64 rowStart) const {
    const qint64 line = m_document.lineOf(rowStart);
    if (rowStart > m_document.lineStart(line)) return rowStartAt(rowStart - 1);
    return line == 0 ? -1 : rowStartAt(m_document.lineEnd(line - 1));
}

void RowLayout::textChanged(const RawTextDocument::Change& change) {
    m_rightToLeftSegments.clear();
    const qint64 shift = change.inserted - change.removed;
    std::unordered_map<qint64, WalkedSegment> kept;
    for (auto& [start, walked] : m_walked) {
        if (walked.end < change.from) {
            // Before the change; a segment whose end moved is walked again when asked.
            kept.emplace(start, std::move(walked));
        } else if (start <= change.from) {
            // The changed segment: its rows up to two before the change stay, since a row's start
            // depends on nothing past the row after it.
            const auto changed = std::upper_bound(walked.rows.begin(), walked.rows.end(), change.from);
            const auto keep = std::max<std::ptrdiff_t>(1, changed - walked.rows.begin() - 2);
            walked.rows.resize(std::size_t(keep));
            walked.complete = false;
            walked.end = segmentOf(start).end;
            kept.emplace(start, std::move(walked));
        } else if (start >= change.from + change.removed) {
            // After the change: unchanged if its whole line is, only moved.
            const qint64 moved = start + shift;
            if (m_document.lineStart(m_document.lineOf(moved)) < change.from + change.inserted) continue;
            for (qint64& row : walked.rows)
                row += shift;
            walked.end += shift;
            kept.emplace(moved, std::move(walked));
        }
    }
    m_walked = std::move(kept);
}
