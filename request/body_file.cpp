#include "body_file.h"

#include "body_buffer.h"
#include "errors.h"
#include "platform/shared_read.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
constexpr char kUnableToOpen[] = "Unable to open file \"%1\"";
// A file that grows while it is read is read on in blocks of this size.
constexpr qint64 kGrowthReadBytes = 1 << 20;

QuovixError unableToOpen(const QString& path) {
    return QuovixError(ErrorKind::EFOpenError, QString(kUnableToOpen).arg(path).toStdString());
}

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

// Whether any of the eight bytes is 0 or has its top bit set.
bool needsALook(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kTops = 0x8080808080808080u;
    return ((word | ((word - kOnes) & ~word)) & kTops) != 0;
}

// In place: each byte outside a valid UTF-8 sequence becomes "?", and the text ends at its first NUL.
// Runs of ASCII, the bulk of a body, are stepped over eight bytes at a time.
void keepValidUtf8(QByteArray& bytes) {
    auto* const data = reinterpret_cast<unsigned char*>(bytes.data());
    const unsigned char* const end = data + bytes.size();
    unsigned char* p = data;
    while (p < end) {
        std::uint64_t word;
        while (end - p >= 8 && (std::memcpy(&word, p, 8), !needsALook(word)))
            p += 8;
        if (p == end) break;
        if (*p == 0) {
            bytes.truncate(p - data);
            return;
        }
        const int length = validUtf8Length(p, end);
        if (length == 0)
            *p++ = '?';
        else
            p += length;
    }
}

QByteArray fromUtf16(QByteArrayView bytes, QStringDecoder::Encoding encoding) {
    QString text = QStringDecoder(encoding)(bytes);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    return text.toUtf8();
}
} // namespace

QByteArray bodyFileText(QByteArray bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16(QByteArrayView(bytes).sliced(2), QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return fromUtf16(QByteArrayView(bytes).sliced(2), QStringDecoder::Utf16BE);
    // Removing from the front of a buffer of our own only moves its start: nothing is copied.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    keepValidUtf8(bytes);
    return bytes;
}

QByteArray readBodyFile(const QString& path) {
    QFile file;
    if (!openDenyingWrites(file, path)) throw unableToOpen(path);
    QByteArray bytes;
    BodyBuffer buffer(bytes);
    // One byte more than the file holds, so that the read which finds its end needs no more room.
    qint64 wanted = file.size() + 1;
    while (true) {
        char* room = buffer.room(std::size_t(wanted));
        const qint64 read = file.read(room, wanted);
        buffer.commit(std::size_t(std::max<qint64>(read, 0)));
        if (read < 0) throw unableToOpen(path);
        if (read == 0) break;
        wanted = bytes.capacity() > bytes.size() ? bytes.capacity() - bytes.size() : kGrowthReadBytes;
    }
    return bodyFileText(std::move(bytes));
}
