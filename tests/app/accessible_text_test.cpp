// The boundary questions screen readers ask of every text control, against QPlainTextEdit's answers.
#include "line_edit_accessible.h"
#include "raw_text_view.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
    LineEditAccessible::install();
    for (const QString& text : kLines) {
        QLineEdit edit;
        edit.setText(text);
        expectAnswersLikePlainTextEdit(QAccessible::queryAccessibleInterface(&edit), text);
    }
}

TEST(AccessibleText, ComboBoxEditsAnswerEveryBoundaryQuestion) {
    LineEditAccessible::install();
    for (const QString& text : kLines) {
        QComboBox combo;
        combo.setEditable(true);
        combo.setEditText(text);
        expectAnswersLikePlainTextEdit(QAccessible::queryAccessibleInterface(combo.lineEdit()), text);
    }
}

TEST(AccessibleText, TextViewsAnswerEveryBoundaryQuestion) {
    for (bool keepsFinalLineEnd : {false, true}) {
        for (const QString& text : kLines) {
            RawTextView view;
            view.resize(2000, 400);
            view.setKeepsFinalLineEnd(keepsFinalLineEnd);
            view.setBody(text.toUtf8());
            expectAnswersLikePlainTextEdit(QAccessible::queryAccessibleInterface(&view), text);
        }
    }
}

} // namespace
