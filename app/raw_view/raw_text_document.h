#pragma once

#include "edit_history.h"
#include "piece_table.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

class QIODevice;

// The text of the raw view and of the body editor: a body as lines, editable, with undo.
//
// Lines end at CR LF, lone CR and lone LF, as the body has them. Positions are byte offsets and always
// fall between characters (a CR LF pair is one character). What is typed or pasted has its line ends
// turned into CR LF. Whatever the bytes hold, the text as a whole reads with CR LF between lines: that
// is what text(), copies, a save and a Send give.
class RawTextDocument {
public:
    using Sink = std::function<bool(const char*, qint64)>;

    // A received answer's final line end only ends its last line; a body file's is a line end like any
    // other, with an empty line after it, and is sent.
    enum class FinalLineEnd { Dropped, Kept };

    // Shows `body` without copying it. `lineEnds` may hold its line ends counted while it arrived.
    void setBody(QByteArray body, FinalLineEnd finalLineEnd = FinalLineEnd::Dropped,
                 LineEndIndex lineEnds = {});
    void clear();
    // The text as it is now, without its undo history. Cheap: the buffers are shared, not copied, and
    // later edits of this document do not reach the copy.
    RawTextDocument snapshot() const;

    qint64 size() const { return m_table.size(); }
    bool isEmpty() const { return m_table.size() == 0; }
    qint64 lineCount() const { return m_table.lineEndCount() + 1; }
    qint64 lineStart(qint64 line) const { return m_table.lineStart(line); }
    // Where the characters of `line` end, before its line end.
    qint64 lineEnd(qint64 line) const;
    qint64 lineOf(qint64 pos) const { return m_table.lineOf(pos); }
    unsigned char at(qint64 pos) const { return static_cast<unsigned char>(m_table.at(pos)); }
    QByteArray bytes(qint64 from, qint64 to) const { return m_table.bytes(from, to); }
    bool forEachRun(qint64 from, qint64 to, const Sink& sink) const {
        return m_table.forEachRun(from, to, sink);
    }

    // The neighbouring character boundaries (clamped to the text).
    qint64 nextPosition(qint64 pos) const;
    qint64 previousPosition(qint64 pos) const;
    // `pos` when it lies between characters, else the start of the character it lies in.
    qint64 boundaryAtOrBefore(qint64 pos) const;
    // Bytes of the character at `pos` within its line (1 for a byte that is not well-formed UTF-8).
    int characterLength(qint64 pos, qint64 lineEnd) const;

    // [from, to) with CR LF between lines.
    QByteArray text(qint64 from, qint64 to) const;
    QByteArray text() const { return text(0, size()); }
    // The size of text(), found without building it.
    qint64 textSize() const;
    // Hands text() to `sink` piece by piece; false when `sink` fails.
    bool writeText(const Sink& sink) const { return writeRange(0, size(), sink); }
    // The raw-response file: every line followed by CR LF, the last one too, except that an empty last
    // line is not written; an empty text writes nothing. Streams run by run; false when `sink` fails.
    bool writeForSave(const Sink& sink) const;
    bool writeForSave(QIODevice& out) const;

    // Replaces [from, to) by `utf8` and returns the caret after it. Typed characters in a row undo as one.
    qint64 replace(qint64 from, qint64 to, QByteArrayView utf8, bool typing = false);
    void closeTyping() { m_history.closeTyping(); }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // Each returns the caret position to show after it.
    qint64 undo();
    qint64 redo();
    // The latest change: at `from`, `removed` bytes gave way to `inserted` bytes.
    struct Change {
        qint64 from = 0;
        qint64 removed = 0;
        qint64 inserted = 0;
    };
    Change lastChange() const { return m_lastChange; }

private:
    bool writeRange(qint64 from, qint64 to, const Sink& sink) const;

    PieceTable m_table;
    EditHistory m_history;
    Change m_lastChange;
};
