// The raw view's text: line cutting, character steps, edits, undo and the saved bytes.
#include "raw_text_document.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Takes the length from the literal, so a NUL inside it survives; building a QByteArray from a
// plain char pointer would stop at the first one.
QByteArray operator""_b(const char* text, std::size_t length) {
    return QByteArray(text, qsizetype(length));
}

std::vector<QByteArray> linesOf(const RawTextDocument& document) {
    std::vector<QByteArray> lines;
    for (qint64 line = 0; line < document.lineCount(); ++line)
        lines.push_back(document.bytes(document.lineStart(line), document.lineEnd(line)));
    return lines;
}

QByteArray savedBytes(const RawTextDocument& document) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(document.writeForSave(buffer));
    return out;
}

// One body and its expected forms: text joins the lines with CR LF, and saved adds a closing CR LF
// unless text is empty or already ends in one. So a, LF, LF gives the lines a and empty, and text
// and saved are both a, CR LF.
struct CuttingRow {
    const char* name;
    QByteArray body;
    std::vector<QByteArray> lines;
    QByteArray text;
    QByteArray saved;
};

TEST(RawTextDocument, CutsLinesAndSavesEachWithCrLf) {
    const std::vector<CuttingRow> rows = {
        {"empty body is one empty line and an empty file", "", {""}, "", ""},
        {"no line end", "a", {"a"}, "a", "a\r\n"},
        {"final LF adds no line", "a\n", {"a"}, "a", "a\r\n"},
        {"final CR LF adds no line", "a\r\n", {"a"}, "a", "a\r\n"},
        {"only the last line end is dropped", "a\n\n", {"a", ""}, "a\r\n", "a\r\n"},
        {"all three line ends",
         "a\rb\nc\r\nd",
         {"a", "b", "c", "d"},
         "a\r\nb\r\nc\r\nd",
         "a\r\nb\r\nc\r\nd\r\n"},
        {"LF then CR is two line ends", "x\n\ry", {"x", "", "y"}, "x\r\n\r\ny", "x\r\n\r\ny\r\n"},
        {"lone line end", "\n", {""}, "", ""},
        {"two lone CRs", "\r\r", {"", ""}, "\r\n", "\r\n"},
        {"invalid UTF-8 kept byte for byte",
         "a\xff\xe2\x82"
         "b",
         {"a\xff\xe2\x82"
          "b"},
         "a\xff\xe2\x82"
         "b",
         "a\xff\xe2\x82"
         "b\r\n"},
        {"NUL is an ordinary byte", "a\0b"_b, {"a\0b"_b}, "a\0b"_b, "a\0b\r\n"_b},
    };
    for (const CuttingRow& row : rows) {
        SCOPED_TRACE(row.name);
        RawTextDocument document;
        document.setBody(row.body);
        EXPECT_EQ(linesOf(document), row.lines);
        EXPECT_EQ(document.text(), row.text);
        EXPECT_EQ(document.textSize(), row.text.size());
        EXPECT_EQ(savedBytes(document), row.saved);
    }
}

TEST(RawTextDocument, KeepsAFinalLineEndWhenAsked) {
    const struct {
        const char* name;
        QByteArray body;
        std::vector<QByteArray> lines;
        QByteArray text;
    } rows[] = {
        {"final LF starts an empty line", "a\n", {"a", ""}, "a\r\n"},
        {"final CR LF", "a\r\n", {"a", ""}, "a\r\n"},
        {"final lone CR", "a\r", {"a", ""}, "a\r\n"},
        {"a line end alone", "\n", {"", ""}, "\r\n"},
        {"no final line end", "a\nb", {"a", "b"}, "a\r\nb"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RawTextDocument document;
        // With Kept, a final line end opens one more, empty line. A lone LF thus gives two lines,
        // where the default in the table above gives one.
        document.setBody(row.body, RawTextDocument::FinalLineEnd::Kept);
        EXPECT_EQ(linesOf(document), row.lines);
        EXPECT_EQ(document.text(), row.text);
        EXPECT_EQ(document.textSize(), row.text.size());
    }
}

TEST(RawTextDocument, HandsOutLongStretchesStraightFromTheBody) {
    const QByteArray body = QByteArray("line\r\n").repeated(100000);
    RawTextDocument document;
    document.setBody(body, RawTextDocument::FinalLineEnd::Kept);
    // Half of the 600000 bytes is a multiple of the 6-byte line, so the insertion falls on a line
    // start and splits no CR LF. The expected runs are the first half, the typed text and the
    // second half.
    document.replace(body.size() / 2, body.size() / 2, "typed\n");
    std::vector<std::pair<const char*, qint64>> runs;
    QByteArray joined;
    ASSERT_TRUE(document.writeText([&](const char* data, qint64 length) {
        runs.emplace_back(data, length);
        joined.append(data, length);
        return true;
    }));
    EXPECT_EQ(joined, body.left(body.size() / 2) + "typed\r\n" + body.mid(body.size() / 2));
    ASSERT_EQ(runs.size(), 3u);
    // Compares addresses, not contents: both outer runs must point into body's own buffer, which
    // works since body is const and outlives the calls.
    EXPECT_EQ(runs.front().first, body.constData());
    EXPECT_EQ(runs.back().first, body.constData() + body.size() / 2);
    // Lone line ends are rewritten, so those stretches are gathered into blocks instead.
    document.setBody(QByteArray("line\n").repeated(100000), RawTextDocument::FinalLineEnd::Kept);
    joined.clear();
    document.writeText([&](const char* data, qint64 length) {
        joined.append(data, length);
        return true;
    });
    EXPECT_EQ(joined, QByteArray("line\r\n").repeated(100000));
}

TEST(RawTextDocument, SharesTheBodyInsteadOfCopyingIt) {
    QByteArray body(100000, 'x');
    const char* received = body.constData();
    RawTextDocument document;
    document.setBody(body);
    // Lets go of the local reference, so the document has to hold the buffer by itself. QByteArray
    // shares its data until a write, which is why an equal address shows that nothing was copied.
    body.clear();
    bool sameBytes = false;
    document.forEachRun(0, 1, [&](const char* data, qint64) {
        sameBytes = data == received;
        return true;
    });
    EXPECT_TRUE(sameBytes);
}

// The reference scan the line index is compared with. A CR counts on its own unless an LF follows,
// and then the LF ends the line: a CR LF b CR c starts lines at 0, 3 and 5. A final line end adds
// a start at the text's size.
std::vector<qint64> naiveLineStarts(const QByteArray& text) {
    std::vector<qint64> starts{0};
    for (qint64 i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            starts.push_back(i + 1);
    }
    return starts;
}

TEST(RawTextDocument, LineIndexMatchesAPlainScanAcrossBlocks) {
    // Several 1 KB blocks, with CR LF pairs landing on block edges and runs long enough for the vector
    // scan; checked at every byte.
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\xc3', '\xa9'};
    for (int round = 0; round < 4; ++round) {
        QByteArray body;
        for (int i = 0; i < 13000; ++i) {
            const bool longRun = random() % 50 == 0;
            if (longRun) body.append(QByteArray(int(random() % 300), 'z'));
            body.append(alphabet[random() % sizeof(alphabet)]);
        }
        // Ends the body in an ordinary byte. setBody drops a final line end, while the plain scan
        // would count one more line for it.
        body.append('z');
        RawTextDocument document;
        document.setBody(body);
        const std::vector<qint64> starts = naiveLineStarts(body);
        ASSERT_EQ(document.lineCount(), qint64(starts.size()));
        for (qint64 line = 0; line < qint64(starts.size()); ++line)
            ASSERT_EQ(document.lineStart(line), starts[std::size_t(line)]) << "line " << line;
        // line follows pos upward, so it is the last line starting at or before pos. The loop
        // includes the position past the last byte.
        qint64 line = 0;
        for (qint64 pos = 0; pos <= body.size(); ++pos) {
            while (line + 1 < qint64(starts.size()) && starts[std::size_t(line + 1)] <= pos)
                ++line;
            ASSERT_EQ(document.lineOf(pos), line) << "pos " << pos;
        }
    }
}

TEST(RawTextDocument, LineIndexOfABigBodyMatchesAPlainScan) {
    // 40 MB: the index of a body this big is counted in parts. A chunk of odd length repeated, so that
    // line ends land on every block offset.
    std::mt19937 random(11);
    const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\n'};
    QByteArray chunk;
    for (int i = 0; i < 1000003; ++i)
        chunk.append(alphabet[random() % sizeof(alphabet)]);
    const QByteArray body = chunk.repeated(40);
    RawTextDocument document;
    document.setBody(body);
    const std::vector<qint64> starts = naiveLineStarts(body);
    ASSERT_EQ(document.lineCount(), qint64(starts.size()));
    for (std::size_t line = 0; line < starts.size(); line += 4099)
        ASSERT_EQ(document.lineStart(qint64(line)), starts[line]) << "line " << line;
    ASSERT_EQ(document.lineStart(qint64(starts.size()) - 1), starts.back());
}

TEST(RawTextDocument, StepsByCharacterBothWays) {
    // a, CR LF, b, euro sign, lone FF, a cut-off euro sign (two bytes alone), c
    RawTextDocument document;
    document.setBody("a\r\nb\xe2\x82\xac\xff\xe2\x82"
                     "c");
    // A CR LF is one step from 1 to 3 and the euro sign one from 4 to 7, while invalid bytes are
    // passed singly: FF from 7 to 8, then the two cut-off bytes at 8 and 9.
    const std::vector<qint64> boundaries = {0, 1, 3, 4, 7, 8, 9, 10, 11};
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        EXPECT_EQ(document.nextPosition(boundaries[i]), boundaries[i + 1]) << "from " << boundaries[i];
        EXPECT_EQ(document.previousPosition(boundaries[i + 1]), boundaries[i])
            << "from " << boundaries[i + 1];
    }
    EXPECT_EQ(document.nextPosition(11), 11);
    EXPECT_EQ(document.previousPosition(0), 0);
}

// from, to and caret are byte offsets in the document, where a lone line end of the body still
// takes one byte, whereas text has it as two. Inserted line ends are widened: the second row's 7
// typed bytes become 9, and the caret goes from 1 to 10.
struct EditRow {
    const char* name;
    QByteArray body;
    qint64 from;
    qint64 to;
    QByteArray inserted;
    QByteArray text;
    qint64 caret;
};

TEST(RawTextDocument, EditsKeepLinesApart) {
    // Taking X from between the CR and LF would let them meet as one line end; that row expects
    // two, with the caret at 3 rather than 2. In the last row, offset 1 is the very end because
    // setBody drops the final LF.
    const std::vector<EditRow> rows = {
        {"typing in the middle", "abc", 1, 1, "X", "aXbc", 2},
        {"typed line ends become CR LF", "ab", 1, 1, "1\n2\r3\r\n", "a1\r\n2\r\n3\r\nb", 10},
        {"delete a CR LF as one character", "a\r\nb", 1, 3, "", "ab", 1},
        {"deleting between lone CR and lone LF keeps two line ends", "a\rX\nb", 2, 3, "", "a\r\n\r\nb", 3},
        {"replace a selection across lines", "one\ntwo\nthree", 2, 9, "-", "on-hree", 3},
        {"insert at the very end", "a\n", 1, 1, "\n", "a\r\n", 3},
    };
    for (const EditRow& row : rows) {
        SCOPED_TRACE(row.name);
        RawTextDocument document;
        document.setBody(row.body);
        EXPECT_EQ(document.replace(row.from, row.to, row.inserted), row.caret);
        EXPECT_EQ(document.text(), row.text);
        const std::vector<qint64> starts = naiveLineStarts(document.bytes(0, document.size()));
        EXPECT_EQ(document.lineCount(), qint64(starts.size()));
    }
}

TEST(RawTextDocument, UndoesTypingAsOneStepAndRedoesIt) {
    RawTextDocument document;
    document.setBody("body");
    qint64 caret = 0;
    // The true argument joins a replacement to the typing before it, so a, b and c form one undo
    // step. closeTyping ends that step, and the ! starts another despite the same argument.
    for (char typed : QByteArray("abc"))
        caret = document.replace(caret, caret, QByteArrayView(&typed, 1), true);
    document.closeTyping();
    caret = document.replace(caret, caret, "!", true);
    document.replace(0, 1, "");
    EXPECT_EQ(document.text(), "bc!body");

    // Undo returns where the caret goes: 1, behind the a put back; then 3, where the ! stood; then
    // 0, where abc began.
    EXPECT_EQ(document.undo(), 1);
    EXPECT_EQ(document.text(), "abc!body");
    EXPECT_EQ(document.undo(), 3);
    EXPECT_EQ(document.text(), "abcbody");
    EXPECT_EQ(document.undo(), 0);
    EXPECT_EQ(document.text(), "body");
    EXPECT_FALSE(document.canUndo());

    EXPECT_EQ(document.redo(), 3);
    EXPECT_EQ(document.text(), "abcbody");
    // A fresh edit discards the steps still waiting to be redone, here the ! and the deletion.
    document.replace(0, 0, "new");
    EXPECT_FALSE(document.canRedo());
    EXPECT_EQ(document.text(), "newabcbody");
}

TEST(RawTextDocument, SavesEditsAndReportsAWriteFailure) {
    RawTextDocument document;
    document.setBody("\xff\nline\r\n");
    document.replace(2, 2, "new ");
    QByteArray saved = savedBytes(document);
    EXPECT_EQ(saved, "\xff\r\nnew line\r\n");

    int calls = 0;
    // The sink refuses its first call and would accept later ones, so the failure must not be
    // covered by a later success.
    EXPECT_FALSE(document.writeForSave([&calls](const char*, qint64) { return ++calls > 1; }));
}

// Every line end as CR LF.
QByteArray withCrLf(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out.append("\r\n");
            i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 1 : 0;
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

// The model: the text as the view shows it, lines joined by CR LF, a final line end dropped.
QByteArray modelOf(QByteArray body) {
    // CR LF is tested first; chopping only its LF would leave a CR that counts as a line end.
    if (body.endsWith("\r\n"))
        body.chop(2);
    else if (body.endsWith('\r') || body.endsWith('\n'))
        body.chop(1);
    return withCrLf(body);
}

// Offset in the model of a position in the document: same line, same bytes into it.
qint64 modelOffset(const RawTextDocument& document, const QByteArray& model, qint64 pos) {
    const qint64 line = document.lineOf(pos);
    qint64 start = 0;
    for (qint64 i = 0; i < line; ++i)
        start = model.indexOf("\r\n", start) + 2;
    return start + pos - document.lineStart(line);
}

TEST(RawTextDocument, RandomEditsMatchAPlainStringModel) {
    std::mt19937 random(11);
    const std::vector<QByteArray> pieces = {"a", "bc", " ", "\n", "\r", "\r\n", "\xc3\xa9", "\xff", "xyz\nq"};
    auto randomText = [&](int parts) {
        QByteArray text;
        for (int i = 0; i < parts; ++i)
            text.append(pieces[random() % pieces.size()]);
        return text;
    };
    auto randomPosition = [&](const RawTextDocument& document) {
        // The + 1 makes the end reachable and avoids a division by zero on an empty document.
        // Stepping from the line start then lands on the first character boundary at or after the
        // wanted byte, so no edit cuts a CR LF or a UTF-8 character.
        const qint64 wanted = qint64(random() % std::uint64_t(document.size() + 1));
        qint64 pos = document.lineStart(document.lineOf(wanted));
        while (pos < wanted)
            pos = document.nextPosition(pos);
        return pos;
    };
    for (int round = 0; round < 30; ++round) {
        const QByteArray body = randomText(int(random() % 40));
        RawTextDocument document;
        document.setBody(body);
        QByteArray model = modelOf(body);
        // Models to return to on undo; undone holds those for redo. They have to gain and lose an
        // entry whenever the document's own steps do.
        std::vector<QByteArray> history;
        if (round % 3 == 0) {
            // Enough added text for the added-text buffer to span several index blocks.
            const QByteArray pasted = randomText(3000);
            document.replace(0, 0, pasted);
            document.closeTyping();
            history.push_back(model);
            model = withCrLf(pasted) + model;
        }
        std::vector<QByteArray> undone;
        ASSERT_EQ(document.text(), model) << "body " << body.toHex().constData();
        for (int step = 0; step < 60; ++step) {
            // 0 undoes, 1 redoes, 2 to 5 insert at one point, 6 and 7 replace a stretch, 8 and 9
            // delete one. If there is nothing to undo or redo, the checks below still run.
            const int kind = int(random() % 10);
            if (kind == 0 && document.canUndo()) {
                document.undo();
                undone.push_back(model);
                model = history.back();
                history.pop_back();
            } else if (kind == 1 && document.canRedo()) {
                document.redo();
                history.push_back(model);
                model = undone.back();
                undone.pop_back();
            } else if (kind >= 2) {
                qint64 from = randomPosition(document);
                qint64 to = randomPosition(document);
                if (from > to) std::swap(from, to);
                if (kind < 6) to = from;
                const QByteArray inserted = kind < 8 ? randomText(int(random() % 3)) : QByteArray();
                if (from == to && inserted.isEmpty()) continue;
                // Both offsets are worked out before the replacement, because they read the
                // document's current lines.
                const qint64 modelFrom = modelOffset(document, model, from);
                const qint64 modelTo = modelOffset(document, model, to);
                document.closeTyping();
                document.replace(from, to, inserted);
                history.push_back(model);
                undone.clear();
                // The inserted text is converted by itself, so a CR at its end and an LF after it
                // stay two line ends, as the document must keep them.
                model = model.left(modelFrom) + withCrLf(inserted) + model.mid(modelTo);
            }
            ASSERT_EQ(document.text(), model) << "round " << round << " step " << step;
            ASSERT_EQ(document.textSize(), model.size());
            ASSERT_EQ(document.lineCount(), model.count("\r\n") + 1);
            const std::vector<qint64> starts = naiveLineStarts(document.bytes(0, document.size()));
            ASSERT_EQ(document.lineCount(), qint64(starts.size()));
            for (qint64 line = 0; line < document.lineCount(); ++line)
                ASSERT_EQ(document.lineStart(line), starts[std::size_t(line)]);
            QByteArray expectedSave = model;
            if (!model.isEmpty() && !model.endsWith("\r\n")) expectedSave.append("\r\n");
            ASSERT_EQ(savedBytes(document), expectedSave);
        }
    }
}

} // namespace
