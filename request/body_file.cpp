#include "body_file.h"

#include "errors.h"
#include "platform/shared_read.h"

#include <QStringDecoder>

namespace {
constexpr char kUnableToOpen[] = "Unable to open file \"%1\"";

// Length of the valid UTF-8 sequence at `p`, or 0 when the bytes there do not
// start one (overlong forms, surrogates and code points above U+10FFFF are invalid).
int validUtf8Length(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    int length;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (end - p < length) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (int i = 2; i < length; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return length;
}

// UTF-8 with one "?" for each byte that does not belong to a valid sequence.
QString decodeUtf8WithQuestionMarks(const char* data, qsizetype size) {
    QString text;
    text.reserve(size);
    auto p = reinterpret_cast<const unsigned char*>(data);
    const auto end = p + size;
    while (p < end) {
        const auto* run = p;
        int length;
        while (p < end && (length = validUtf8Length(p, end)) > 0) p += length;
        text += QString::fromUtf8(reinterpret_cast<const char*>(run), p - run);
        if (p < end) {
            text += QLatin1Char('?');
            ++p;
        }
    }
    return text;
}

QString decodeByMark(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF")) return decodeUtf8WithQuestionMarks(bytes.constData() + 3, bytes.size() - 3);
    return decodeUtf8WithQuestionMarks(bytes.constData(), bytes.size());
}

QString withLineFeedBreaks(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r')) {
            result += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}
} // namespace

QString decodeBodyFileText(const QByteArray& bytes) {
    QString text = decodeByMark(bytes);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    return withLineFeedBreaks(text);
}

QString readBodyFile(const QString& path) {
    const std::optional<QByteArray> bytes = readFileDenyingWrites(path);
    if (!bytes) throw QuovixError(ErrorKind::EFOpenError, QString(kUnableToOpen).arg(path).toStdString());
    return decodeBodyFileText(*bytes);
}
