#include "json_tree_label_text.h"

#include "base/program_limits.h"
#include "shown_char.h"
#include "utf8.h"

namespace {

constexpr QChar kEllipsis(0x2026);

// The length of `text` without an incomplete UTF-8 sequence at its end.
std::size_t completeUtf8Length(std::string_view text) {
    std::size_t leadEnd = text.size(); // just after the last byte that is no continuation byte
    std::size_t continuations = 0;
    while (leadEnd > 0 && continuations < 3 &&
           utf8::isContinuationByte(static_cast<unsigned char>(text[leadEnd - 1]))) {
        --leadEnd;
        ++continuations;
    }
    if (leadEnd == 0) return text.size();
    const auto lead = static_cast<unsigned char>(text[leadEnd - 1]);
    const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return continuations + 1 < needed ? leadEnd - 1 : text.size();
}

QString visibleText(std::string_view start) {
    QString text = QString::fromUtf8(start.data(), qsizetype(completeUtf8Length(start)));
    // Every control picture is a single UTF-16 unit, as is every control character.
    for (QChar& c : text)
        c = QChar(char16_t(controlPicture(c.unicode())));
    return text;
}

} // namespace

QString drawnLabelText(std::string_view start, bool cut) {
    QString text = visibleText(start);
    if (cut) text += kEllipsis;
    return text;
}

QString toolTipLabelText(std::string_view start, bool cut) {
    const QString text = visibleText(start);
    QString lines;
    for (qsizetype at = 0; at < text.size(); at += limits::kJsonLabelTipLineChars) {
        qsizetype length = limits::kJsonLabelTipLineChars;
        // A line never ends between the two halves of a character outside the BMP.
        if (at + length < text.size() && text[at + length - 1].isHighSurrogate()) --length;
        if (!lines.isEmpty()) lines += QLatin1Char('\n');
        lines += text.mid(at, length);
        at += length - limits::kJsonLabelTipLineChars;
    }
    if (cut) {
        lines += kEllipsis;
        lines += QStringLiteral("\n(The label goes on; Ctrl+C copies all of it.)");
    }
    return lines;
}
