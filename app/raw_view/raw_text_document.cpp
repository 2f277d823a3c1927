#include "raw_text_document.h"

#include "line_ends.h"
#include "utf8.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr QByteArrayView kCrLf("\r\n");
// Short stretches of text are gathered into blocks of this size before they go to a sink, so short
// lines do not mean tiny writes; stretches of at least kDirectRunBytes go out from the pieces as they are.
constexpr qint64 kGatherBlockBytes = 1 << 20;
constexpr qint64 kDirectRunBytes = 64 * 1024;

QByteArray withCrLfLineEnds(QByteArrayView text) {
    const std::string_view bytes(text.data(), std::size_t(text.size()));
    QByteArray out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (const int lineEnd = lineEndLengthAt(bytes, i)) {
            out.append(kCrLf);
            i += std::size_t(lineEnd);
        } else {
            out.append(bytes[i++]);
        }
    }
    return out;
}

qint64 totalLength(const std::vector<Piece>& pieces) {
    qint64 length = 0;
    for (const Piece& piece : pieces)
        length += piece.length;
    return length;
}

} // namespace

void RawTextDocument::setBody(QByteArray body, FinalLineEnd finalLineEnd, LineEndIndex lineEnds) {
    qint64 length = body.size();
    if (finalLineEnd == FinalLineEnd::Dropped)
        length -= finalLineEndLength(std::string_view(body.constData(), std::size_t(body.size())));
    m_table.reset(std::move(body), length, std::move(lineEnds));
    m_history.clear();
    m_lastChange = Change{};
}

void RawTextDocument::clear() {
    setBody(QByteArray());
}

RawTextDocument RawTextDocument::snapshot() const {
    RawTextDocument copy;
    copy.m_table = m_table;
    return copy;
}

qint64 RawTextDocument::lineEnd(qint64 line) const {
    if (line >= lineCount() - 1) return size();
    const qint64 next = lineStart(line + 1);
    return next - lineEndLengthTo(next >= 2 ? at(next - 2) : '\0', at(next - 1));
}

int RawTextDocument::characterLength(qint64 pos, qint64 lineEnd) const {
    unsigned char window[4];
    const qint64 available = std::min<qint64>(4, lineEnd - pos);
    for (qint64 i = 0; i < available; ++i)
        window[i] = at(pos + i);
    return std::max(1, utf8::wellFormedLength(window, available));
}

qint64 RawTextDocument::nextPosition(qint64 pos) const {
    if (pos >= size()) return size();
    const unsigned char byte = at(pos);
    if (isLineEndByte(byte)) return pos + lineEndLengthFrom(byte, pos + 1 < size() ? at(pos + 1) : '\0');
    return pos + characterLength(pos, std::min(size(), pos + 4));
}

qint64 RawTextDocument::previousPosition(qint64 pos) const {
    if (pos <= 0) return 0;
    const unsigned char byte = at(pos - 1);
    if (isLineEndByte(byte)) return pos - lineEndLengthTo(pos >= 2 ? at(pos - 2) : '\0', byte);
    if (!utf8::isContinuationByte(byte)) return pos - 1;
    // A well-formed sequence that ends exactly here is one character; otherwise the byte stands alone.
    for (qint64 length = 2; length <= 4 && pos - length >= 0; ++length) {
        if (!utf8::isContinuationByte(at(pos - length)))
            return characterLength(pos - length, pos) == length ? pos - length : pos - 1;
    }
    return pos - 1;
}

qint64 RawTextDocument::boundaryAtOrBefore(qint64 pos) const {
    pos = std::clamp<qint64>(pos, 0, size());
    if (pos == size() || pos == 0) return pos;
    if (lineEndLengthFrom(at(pos - 1), at(pos)) == 2) return pos - 1; // inside a CR LF
    // Any byte that is not a continuation byte starts a character; so does one that follows three
    // continuation bytes, since no well-formed sequence has a fourth.
    const qint64 lineStart = m_table.lineStart(lineOf(pos));
    qint64 start = pos;
    for (int step = 0; step < 3 && start > lineStart && utf8::isContinuationByte(at(start)); ++step)
        --start;
    if (start > lineStart && utf8::isContinuationByte(at(start))) return pos;
    qint64 boundary = start;
    while (boundary < pos) {
        const qint64 next = nextPosition(boundary);
        if (next > pos) break;
        boundary = next;
    }
    return boundary;
}

bool RawTextDocument::writeRange(qint64 from, qint64 to, const Sink& sink) const {
    // Filled by memcpy rather than QByteArray::append: a body of short lines means millions of stretches.
    std::unique_ptr<char[]> block;
    // The text of [from, to) takes at most twice its bytes (every byte a lone line end).
    const qint64 capacity = std::min(kGatherBlockBytes, 2 * (to - from));
    qint64 filled = 0;
    auto flush = [&]() {
        const bool written = filled == 0 || sink(block.get(), filled);
        filled = 0;
        return written;
    };
    auto put = [&](const char* data, qint64 length) {
        if (length >= kDirectRunBytes) return flush() && sink(data, length);
        if (!block) block = std::make_unique_for_overwrite<char[]>(std::size_t(capacity));
        if (filled + length > capacity && !flush()) return false;
        std::memcpy(block.get() + filled, data, std::size_t(length));
        filled += length;
        return true;
    };
    // Only a lone CR or LF needs rewriting; everything between two of them is a stretch as it lies in
    // the pieces. A CR LF never straddles two runs, so a CR at the end of a run is a lone one.
    const bool complete = m_table.forEachRun(from, to, [&](const char* data, qint64 length) {
        const char* const end = data + length;
        const char* stretch = data;
        for (const char* p = findLineEndByte(data, end); p < end; p = findLineEndByte(p, end)) {
            if (lineEndLengthFrom(*p, p + 1 < end ? p[1] : '\0') == 2) {
                p += 2;
                continue;
            }
            if (!put(stretch, p - stretch) || !put(kCrLf.data(), kCrLf.size())) return false;
            stretch = ++p;
        }
        return put(stretch, end - stretch);
    });
    return complete && flush();
}

qint64 RawTextDocument::textSize() const {
    // Every line end takes two bytes in text(): a CR LF already does, a lone CR or LF grows by one. The
    // pairs are found from the CRs, which most bodies have few or none of.
    qint64 pairs = 0;
    m_table.forEachRun(0, size(), [&pairs](const char* data, qint64 length) {
        const char* const end = data + length;
        for (auto cr = static_cast<const char*>(std::memchr(data, '\r', std::size_t(length))); cr;
             cr = static_cast<const char*>(std::memchr(cr + 1, '\r', std::size_t(end - cr - 1)))) {
            if (cr + 1 < end && cr[1] == '\n') ++pairs;
        }
        return true;
    });
    return size() + m_table.lineEndCount() - pairs;
}

QByteArray RawTextDocument::text(qint64 from, qint64 to) const {
    QByteArray out;
    writeRange(from, to, [&out](const char* data, qint64 length) {
        out.append(data, length);
        return true;
    });
    return out;
}

bool RawTextDocument::writeForSave(const Sink& sink) const {
    if (isEmpty()) return true;
    if (!writeRange(0, size(), sink)) return false;
    const unsigned char last = at(size() - 1);
    return isLineEndByte(char(last)) || sink(kCrLf.data(), kCrLf.size());
}

bool RawTextDocument::writeForSave(QIODevice& out) const {
    return writeForSave(
        [&out](const char* data, qint64 length) { return out.write(data, length) == length; });
}

qint64 RawTextDocument::replace(qint64 from, qint64 to, QByteArrayView utf8, bool typing) {
    QByteArray inserted = withCrLfLineEnds(utf8);
    qint64 caret = from + inserted.size();
    // Removing what stands between a lone CR and a lone LF must not fuse them into one CR LF line end:
    // both line ends are rewritten as CR LF pairs, which keeps the two lines apart.
    if (inserted.isEmpty() && from < to && from > 0 && to < size() && at(from - 1) == '\r' &&
        at(to) == '\n') {
        inserted = "\r\n\r\n";
        --from;
        ++to;
        caret = from + 2;
    }
    if (from == to && inserted.isEmpty()) {
        m_lastChange = Change{from, 0, 0}; // nothing changed: the previous change is not reported again
        return caret;
    }
    std::vector<Piece> pieces;
    if (!inserted.isEmpty()) pieces.push_back(m_table.appendAdded(inserted));
    EditStep step;
    step.from = from;
    step.insertedLength = inserted.size();
    step.caretBefore = typing ? from : to;
    step.caretAfter = caret;
    step.typing = typing;
    step.removed = m_table.replace(from, to, std::move(pieces));
    m_lastChange = Change{from, to - from, step.insertedLength};
    m_history.record(std::move(step));
    return caret;
}

qint64 RawTextDocument::undo() {
    if (!m_history.canUndo()) return -1;
    EditStep step = m_history.takeUndo();
    step.inserted = m_table.replace(step.from, step.from + step.insertedLength, step.removed);
    m_lastChange = Change{step.from, step.insertedLength, totalLength(step.removed)};
    const qint64 caret = step.caretBefore;
    m_history.pushUndone(std::move(step));
    return caret;
}

qint64 RawTextDocument::redo() {
    if (!m_history.canRedo()) return -1;
    EditStep step = m_history.takeRedo();
    step.removed = m_table.replace(step.from, step.from + totalLength(step.removed), step.inserted);
    m_lastChange = Change{step.from, totalLength(step.removed), step.insertedLength};
    const qint64 caret = step.caretAfter;
    m_history.pushRedone(std::move(step));
    return caret;
}
