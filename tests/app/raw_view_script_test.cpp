// Text in every script: the raw view asked the same questions as Qt's stock editor (QPlainTextEdit) or
// Qt's own text layout, on one table of texts, and the answers compared.
//
// The fonts are named: Noto Sans with Debian's Noto fonts behind it (fonts-noto-core, fonts-noto-cjk from
// the test package list). Where a font is missing (the Windows build's tests see a fixed set) both sides
// fall back alike, so the comparisons hold on any font set.
#include "raw_text_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QFont testFont() {
    return QFont(QStringLiteral("Noto Sans"), 10);
}

// A stock editor and the raw view side by side, same font, same size.
struct SideBySide {
    QPlainTextEdit stock;
    RawTextView ours;

    SideBySide() {
        for (QWidget* widget : {static_cast<QWidget*>(&stock), static_cast<QWidget*>(&ours)}) {
            widget->setFont(testFont());
            widget->resize(510, 186);
        }
        stock.setTabChangesFocus(true);
    }
    void setText(const QString& text) {
        stock.setPlainText(text);
        ours.setBody(text.toUtf8());
    }
    // Sends each an event made by `make`.
    template <typename Make> void send(Make make) {
        auto forStock = make();
        auto forOurs = make();
        QApplication::sendEvent(&stock, &forStock);
        QApplication::sendEvent(&ours, &forOurs);
    }
    // The raw text: toPlainText() would turn no-break spaces into spaces.
    QString stockText() const {
        return stock.document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    }
    QString ourText() const { return QString::fromUtf8(ours.text()); }
};

struct TypedKey {
    const char* name;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

TEST(RawViewBesideStockEditor, TypesWhatTheStockEditorTypes) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const std::vector<TypedKey> keys = {
        {"a letter", QStringLiteral("a"), {}},
        {"a shifted letter", QStringLiteral("A"), shift},
        {"an accented letter", QStringLiteral("\u00e9"), {}},
        {"an emoji outside the basic plane", QStringLiteral("\U0001F600"), {}},
        {"zero width non-joiner (Persian Shift+Space)", QStringLiteral("\u200c"), shift},
        {"zero width joiner", QStringLiteral("\u200d"), {}},
        {"right-to-left mark", QStringLiteral("\u200f"), {}},
        {"left-to-right mark", QStringLiteral("\u200e"), {}},
        {"a format character typed with Ctrl+Shift", QStringLiteral("\u200c"), ctrl | shift},
        {"a private-use character", QStringLiteral("\ue000"), {}},
        {"a private-use character outside the basic plane", QStringLiteral("\U000F0001"), {}},
        {"Arabic", QStringLiteral("\u0645"), {}},
        {"a Devanagari sign", QStringLiteral("\u094d"), {}},
        {"a CJK ideograph", QStringLiteral("\u4e2d"), {}},
        {"AltGr as Windows reports it", QStringLiteral("@"), ctrl | Qt::AltModifier},
        {"Ctrl with a letter", QStringLiteral("a"), ctrl},
        {"Ctrl+Shift with a letter", QStringLiteral("A"), ctrl | shift},
        {"a control character", QStringLiteral("\u0001"), {}},
        {"delete", QStringLiteral("\u007f"), {}},
        {"escape", QStringLiteral("\u001b"), {}},
        {"half a surrogate pair", QString(QChar(0xd83d)), {}},
        {"a no-break space", QStringLiteral("\u00a0"), {}},
    };
    SideBySide both;
    for (const TypedKey& key : keys) {
        SCOPED_TRACE(key.name);
        both.setText(QStringLiteral("xy"));
        both.stock.moveCursor(QTextCursor::NextCharacter);
        both.ours.setCaretPosition(1);
        both.send([&] { return QKeyEvent(QEvent::KeyPress, 0, key.modifiers, key.text); });
        EXPECT_EQ(both.ourText(), both.stockText());
    }
}

} // namespace
