#include "json_tree_label_text.h"

#include "program_limits.h"

namespace {

constexpr QChar kEllipsis(0x2026);
constexpr char16_t kControlPictures = 0x2400; // U+2400 + byte shows a control byte
constexpr char16_t kDeletePicture = 0x2421;

// The length of `text` without an incomplete UTF-8 sequence at its end.
std::size_t completeUtf8Length(std::string_view text) {
    std::size_t leadEnd = text.size(); // just after the last byte that is no continuation byte
    std::size_t continuations = 0;
    while (leadEnd > 0 && continuations < 3 &&
           (static_cast<unsigned char>(text[leadEnd - 1]) & 0xC0) == 0x80) {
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
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = QChar(kControlPictures + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(kDeletePicture);
    }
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
