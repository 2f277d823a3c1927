#include "single_line_field.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

// Every change of a line edit's text passes its validator, whatever made it, so one check keeps the
// field free of line breaks.
class FirstLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& caret) const override {
        const auto isLineBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
        const auto found = std::find_if(text.cbegin(), text.cend(), isLineBreak);
        if (found == text.cend()) return Acceptable;
        const qsizetype firstBreak = found - text.cbegin();
        // The field held no break before, so the break came with the text just inserted, which ends
        // at the caret: its part from the first break on goes, the text around it stays. Text set as
        // a whole leaves the caret at its end.
        const qsizetype insertedEnd = caret > firstBreak ? caret : text.size();
        text.remove(firstBreak, insertedEnd - firstBreak);
        caret = int(firstBreak);
        return Acceptable;
    }
};

} // namespace

void makeSingleLineField(QLineEdit* edit) {
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new FirstLineValidator(edit));
}
