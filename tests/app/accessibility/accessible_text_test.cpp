// The boundary questions screen readers ask of every text control, against QPlainTextEdit's answers.
#include "accessible_events.h"
#include "line_edit_accessible.h"
#include "raw_text_accessible.h"
#include "raw_text_view.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Answer {
    int start;
    int end;
    QString text;

    bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << "[" << answer.start << "," << answer.end << ") '" << answer.text.toStdString() << "'";
}

enum class Question { At, Before, After };

Answer ask(QAccessibleTextInterface& text, Question question, int offset,
           QAccessible::TextBoundaryType type) {
    Answer answer{-2, -2, {}};
    switch (question) {
    case Question::At: answer.text = text.textAtOffset(offset, type, &answer.start, &answer.end); break;
    case Question::Before:
        answer.text = text.textBeforeOffset(offset, type, &answer.start, &answer.end);
        break;
    case Question::After: answer.text = text.textAfterOffset(offset, type, &answer.start, &answer.end); break;
    }
    answer.text.replace(QChar::ParagraphSeparator, u'\n');
    return answer;
}

const std::vector<QAccessible::TextBoundaryType> kBoundaries = {
    QAccessible::CharBoundary, QAccessible::WordBoundary,      QAccessible::SentenceBoundary,
    QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary};

bool isGraphemeBoundary(const QString& text, int offset) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(offset);
    return finder.isAtBoundary();
}

// Where QPlainTextEdit's answer is a sound one, ours must be the same. It is not when it answers the
// item at the offset again, or an empty one, for the item before or after it, or half a character
// (one unit of a surrogate pair, a combining mark without its base) when the offset lies inside one.
bool isSound(const QString& text, const Answer& reference, const Answer& at, Question question) {
    if (reference.start < 0 || reference.end <= reference.start) return false;
    if (!isGraphemeBoundary(text, reference.start) || !isGraphemeBoundary(text, reference.end)) return false;
    if (question == Question::After) return reference.start >= at.end;
    if (question == Question::Before) return reference.end <= at.start;
    return true;
}

// Asks every question at every offset of `text` in `control` and compares with QPlainTextEdit.
void expectAnswersLikePlainTextEdit(QAccessibleInterface* control, const QString& text) {
    ASSERT_NE(control, nullptr);
    QAccessibleTextInterface* ours = control->textInterface();
    ASSERT_NE(ours, nullptr);
    ASSERT_EQ(ours->characterCount(), text.size());
    QPlainTextEdit oracle;
    oracle.resize(2000, 400); // wide enough that no line wraps
    oracle.setPlainText(text);
    QAccessibleTextInterface* theirs = QAccessible::queryAccessibleInterface(&oracle)->textInterface();
    ASSERT_EQ(theirs->characterCount(), text.size());
    for (QAccessible::TextBoundaryType type : kBoundaries) {
        for (int offset = 0; offset <= text.size(); ++offset) {
            SCOPED_TRACE(testing::Message()
                         << "text '" << text.toStdString() << "' boundary " << type << " offset " << offset);
            const Answer at = ask(*ours, Question::At, offset, type);
            for (Question question : {Question::At, Question::Before, Question::After}) {
                const Answer answer = ask(*ours, question, offset, type);
                EXPECT_EQ(answer.text, text.mid(answer.start, answer.end - answer.start));
                // QPlainTextEdit asks its cursor for the position before the start, which it refuses.
                if (question == Question::Before && at.start <= 0) continue;
                const Answer reference = ask(*theirs, question, offset, type);
                if (isSound(text, reference, at, question)) {
                    EXPECT_EQ(answer, reference) << int(question);
                }
            }
        }
    }
}

const QStringList kLines = {"",
                            "a",
                            "Hello world",
                            "Hello world.",
                            "One. Two three? Four!",
                            "  spaced   out  ",
                            "na\u00efve caf\u00e9, d\u00e9j\u00e0 vu",
                            "emoji \U0001F600 x",
                            "e\u0301 combining",
                            "snake_case and 3.14 or x-y"};

TEST(AccessibleText, LineEditsAnswerEveryBoundaryQuestion) {
    for (const QString& text : kLines) {
        QLineEdit edit;
        edit.setText(text);
        expectAnswersLikePlainTextEdit(QAccessible::queryAccessibleInterface(&edit), text);
    }
}

TEST(AccessibleText, ComboBoxEditsAnswerEveryBoundaryQuestion) {
    for (const QString& text : kLines) {
        QComboBox combo;
        combo.setEditable(true);
        combo.setEditText(text);
        expectAnswersLikePlainTextEdit(QAccessible::queryAccessibleInterface(combo.lineEdit()), text);
    }
}

// Texts of several lines, for the text views.
const QStringList kTexts = {
    "Hello world\nsecond line", "\n", "a\n\nb", "One. Two.\nThree four.\n", "ends with a line end\n",
    "\U0001F600\n\u00e9\n"};

TEST(AccessibleText, TextViewsAnswerEveryBoundaryQuestion) {
    // The response view drops a final line end; the body editor keeps it. Line ends read as one "\n"
    // whether the body has LF or CR LF.
    for (bool keepsFinalLineEnd : {false, true}) {
        for (const QString& text : kLines + kTexts) {
            for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r\n")}) {
                RawTextView view;
                view.resize(2000, 400);
                view.setKeepsFinalLineEnd(keepsFinalLineEnd);
                view.setBody(text.toUtf8().replace("\n", lineEnd));
                const QString shown = !keepsFinalLineEnd && text.endsWith('\n') ? text.chopped(1) : text;
                expectAnswersLikePlainTextEdit(QAccessible::queryAccessibleInterface(&view), shown);
            }
        }
    }
}

TEST(AccessibleText, TextViewsReadAMiddleLineOfA10MBBody) {
    // 100,000 lines of 101 bytes: 99 characters (one of them two bytes) and a line end.
    QByteArray body;
    for (int line = 0; line < 100000; ++line)
        body += QByteArray::number(line).rightJustified(10, '0') + "\xc3\xa9" + QByteArray(88, 'x') + '\n';
    RawTextView view;
    view.resize(600, 400);
    view.setBody(body);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    EXPECT_EQ(text->characterCount(), 100000 * 100 - 1); // the final line end is dropped
    int start = -1;
    int end = -1;
    const QString middle = text->textAtOffset(5000000 + 42, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, 5000000);
    EXPECT_EQ(end, 5000000 + 99);
    EXPECT_EQ(middle, "0000050000\u00e9" + QString(88, 'x'));
    EXPECT_EQ(text->textAfterOffset(5000000, QAccessible::LineBoundary, &start, &end).left(10), "0000050001");
    EXPECT_EQ(text->text(5000000 - 3, 5000000 + 11), "xx\n0000050000\u00e9");

    text->setCursorPosition(5000000 + 10);
    EXPECT_EQ(view.caretPosition(), 50000 * 101 + 10);
    EXPECT_EQ(text->cursorPosition(), 5000000 + 10);
    // A very long range is read in part.
    EXPECT_EQ(text->text(0, text->characterCount()).size(), RawTextAccessible::kMaxReadUnits);
}

// A screen reader's first questions on a big body (the caret's line, the character and word there, the
// next line) count the body only as far as they reach; only the character count itself reads it all.
TEST(AccessibleText, QuestionsNearTheStartOfABigBodyCountOnlyAsFarAsTheyReach) {
    const QByteArray line = QByteArray(40, 'x') + " \xc3\xa9 word\r\n";
    const QByteArray body = line.repeated((16 << 20) / line.size());
    RawTextView view;
    view.resize(600, 400);
    view.setBody(body);
    auto* accessible = dynamic_cast<RawTextAccessible*>(QAccessible::queryAccessibleInterface(&view));
    ASSERT_NE(accessible, nullptr);
    int start = -1;
    int end = -1;
    EXPECT_EQ(accessible->cursorPosition(), 0);
    EXPECT_EQ(accessible->textAtOffset(0, QAccessible::LineBoundary, &start, &end),
              QString(40, 'x') + " \u00e9 word");
    EXPECT_EQ(accessible->textAtOffset(0, QAccessible::CharBoundary, &start, &end), "x");
    EXPECT_EQ(accessible->textAtOffset(3, QAccessible::WordBoundary, &start, &end), QString(40, 'x'));
    EXPECT_EQ(accessible->textAfterOffset(0, QAccessible::LineBoundary, &start, &end).size(), 47);
    EXPECT_EQ(accessible->text(0, 5), "xxxxx");
    EXPECT_LT(accessible->countedBytes(), 1 << 20) << "read only near the start";
    const int count = accessible->characterCount();
    EXPECT_EQ(count, int(body.size() / line.size()) * 48 - 1); // the final line end is dropped
    EXPECT_EQ(accessible->countedBytes(), body.size() - 2);
    EXPECT_EQ(accessible->textAtOffset(count, QAccessible::CharBoundary, &start, &end), QString());
    EXPECT_EQ(start, count);
    EXPECT_EQ(accessible->textAtOffset(-1, QAccessible::LineBoundary, &start, &end),
              QString(40, 'x') + " \u00e9 word");
}

// The count reads runs of ASCII 16 bytes at a time: every kind of character across those runs' edges
// (a CR LF pair split by one, a character beyond U+FFFF, a lone CR), against the text decoded whole.
TEST(AccessibleText, TheCharacterCountEqualsTheDecodedTextsLength) {
    const QByteArray pieces[] = {
        "a", "bcdefghijklmnopq", "\r\n", "\r", "\n", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\t",
        " "};
    std::mt19937 random(20261218);
    for (int round = 0; round < 200; ++round) {
        QByteArray body;
        const int length = int(random() % 400);
        for (int i = 0; i < length; ++i)
            body += pieces[random() % std::size(pieces)];
        RawTextView view;
        view.setKeepsFinalLineEnd(true);
        view.setBody(body);
        QString decoded = QString::fromUtf8(body);
        decoded.replace("\r\n", "\n");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&view)->textInterface()->characterCount(),
                  decoded.size())
            << "seed round " << round;
    }
}

// The events a screen reader hears while the user types, deletes and undoes.
class AccessibleTextEvents : public testing::Test {
protected:
    void SetUp() override {
        accessibleEvents::setTap([this](QAccessibleEvent& event) {
            if (event.type() == QAccessible::TextInserted) {
                const auto& inserted = static_cast<QAccessibleTextInsertEvent&>(event);
                m_heard.push_back(QStringLiteral("insert %1 '%2'")
                                      .arg(inserted.changePosition())
                                      .arg(inserted.textInserted()));
            } else if (event.type() == QAccessible::TextRemoved) {
                const auto& removed = static_cast<QAccessibleTextRemoveEvent&>(event);
                m_heard.push_back(QStringLiteral("delete %1 '%2'")
                                      .arg(removed.changePosition())
                                      .arg(removed.textRemoved()));
            }
        });
    }
    void TearDown() override { accessibleEvents::setTap({}); }

    QStringList m_heard;
};

TEST_F(AccessibleTextEvents, CarryTheExactRangeOfEachEdit) {
    RawTextView view;
    view.resize(600, 400);
    view.setKeepsFinalLineEnd(true);
    view.setBody("Hello world\r\nsecond line");
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    text->setCursorPosition(11);
    QTest::keyClicks(&view, "ab");
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Delete); // joins the lines
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_heard, QStringList({"insert 11 'a'", "insert 12 'b'", "delete 12 'b'", "delete 12 '\n'",
                                    "insert 12 '\n'"}));
    EXPECT_EQ(text->text(0, text->characterCount()), "Hello worlda\nsecond line");
}

TEST_F(AccessibleTextEvents, KeepOffsetsRightAfterEditsInABigBody) {
    // Lines of \u00e9 (two bytes, one unit) and CR LF, over many counting blocks.
    QByteArray line = QByteArray(30, 'a') + "\xc3\xa9\r\n";
    RawTextView view;
    view.resize(600, 400);
    view.setKeepsFinalLineEnd(true);
    view.setBody(line.repeated(20000));
    QString expected = (QString(30, 'a') + "\u00e9\n").repeated(20000);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_EQ(text->characterCount(), expected.size());
    for (int offset : {0, 100000, 300000, 639995}) {
        text->setCursorPosition(offset);
        view.insertText("\u00fc!");
        expected.insert(offset, "\u00fc!");
        accessible->editableTextInterface()->deleteText(offset + 2, offset + 3);
        expected.remove(offset + 2, 1);
    }
    EXPECT_EQ(text->characterCount(), expected.size());
    for (int offset : {0, 99990, 299990, int(expected.size()) - 20})
        EXPECT_EQ(text->text(offset, offset + 20), expected.mid(offset, 20)) << offset;
    EXPECT_EQ(m_heard.size(), 8); // an insert and a delete per place
}

} // namespace
