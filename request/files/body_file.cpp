#include "files/body_file.h"

#include "base/body_buffer.h"
#include "base/errors.h"
#include "byte_scan.h"
#include "parallel_parts.h"
#include "platform/shared_read.h"
#include "utf8.h"

#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace {
constexpr char kUnableToOpen[] = "Unable to open file \"%1\"";
// A file that grows while it is read is read on in blocks of this size.
constexpr qint64 kGrowthReadBytes = 1 << 20;

QuovixError unableToOpen(const QString& path) {
    return QuovixError(ErrorKind::EFOpenError, QString(kUnableToOpen).arg(path).toStdString());
}

// The first byte in [p, end) that is 0 or not ASCII, or `end`: runs of ASCII, the bulk of a body, are
// stepped over 16 bytes at a time.
unsigned char* skipPlainAscii(unsigned char* p, const unsigned char* end) {
    constexpr byteScan::ByteSet kZeroOrNonAscii{.below = 1, .nonAscii = true};
    const char* const from = reinterpret_cast<const char*>(p);
    return p + (byteScan::findFirst(from, reinterpret_cast<const char*>(end), kZeroOrNonAscii) - from);
}

// In place over [p, end): each byte outside a valid UTF-8 sequence becomes "?". Returns the first NUL,
// where the text ends, or `end` when there is none. Sequences are judged within [p, end) alone.
unsigned char* mendPart(unsigned char* p, unsigned char* const end) {
    while (true) {
        p = skipPlainAscii(p, end);
        if (p == end || *p == 0) return p;
        const int length = utf8::wellFormedLength(p, end - p);
        if (length == 0)
            *p++ = '?';
        else
            p += length;
    }
}

// In place: each byte outside a valid UTF-8 sequence becomes "?", and the text ends at its first NUL.
// A big text is mended in parts side by side. Each part starts at a byte that cannot continue a
// sequence, so no valid sequence crosses into the next part and every part is judged as a whole text's
// scan would judge it.
void keepValidUtf8(QByteArray& bytes) {
    auto* const data = reinterpret_cast<unsigned char*>(bytes.data());
    const qint64 size = bytes.size();
    const int parts = parallelParts::partsFor(size);
    std::vector<unsigned char*> starts(std::size_t(parts) + 1, data + size);
    starts[0] = data;
    for (int k = 1; k < parts; ++k) {
        unsigned char* start =
            std::max(data + parallelParts::partStart(size, parts, k), starts[std::size_t(k) - 1]);
        while (start < data + size && utf8::isContinuationByte(*start))
            ++start;
        starts[std::size_t(k)] = start;
    }
    std::vector<unsigned char*> nuls(std::size_t(parts), nullptr);
    parallelParts::run(parts, [&](int k) {
        nuls[std::size_t(k)] = mendPart(starts[std::size_t(k)], starts[std::size_t(k) + 1]);
    });
    for (int k = 0; k < parts; ++k) {
        if (nuls[std::size_t(k)] != starts[std::size_t(k) + 1]) {
            bytes.truncate(nuls[std::size_t(k)] - data);
            return;
        }
    }
}

// Reads up to `length` bytes from the file's position into `into`; returns how many, or -1 on a failure.
qint64 readUpTo(QFile& file, char* into, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const qint64 read = file.read(into + done, length - done);
        if (read < 0) return -1;
        if (read == 0) break;
        done += read;
    }
    return done;
}

// Reads the first `size` bytes of `file`, open at its start from `path`, into `into`: a big file in parts
// side by side, each part but the first through a handle of its own, opened as the first was. Returns how
// many bytes from the start were read (fewer when the file shrank meanwhile), or -1 when a part could not be
// read.
qint64 readInParts(QFile& file, const QString& path, char* into, qint64 size) {
    const int parts = parallelParts::partsFor(size);
    const auto partLength = [&](int k) {
        return parallelParts::partStart(size, parts, k + 1) - parallelParts::partStart(size, parts, k);
    };
    std::vector<qint64> read(std::size_t(parts), 0);
    parallelParts::run(parts, [&](int k) {
        const qint64 from = parallelParts::partStart(size, parts, k);
        if (k == 0) {
            read[0] = readUpTo(file, into, partLength(0));
            return;
        }
        QFile part;
        const bool opened = openDenyingWrites(part, path) && part.seek(from);
        read[std::size_t(k)] = opened ? readUpTo(part, into + from, partLength(k)) : -1;
    });
    qint64 total = 0;
    for (int k = 0; k < parts; ++k) {
        if (read[std::size_t(k)] < 0) return -1;
        total += read[std::size_t(k)];
        if (read[std::size_t(k)] < partLength(k)) break; // the file ends in this part
    }
    return total;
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
    const qint64 size = file.size();
    // One byte more than the file holds, so that the read which finds its end needs no more room.
    const qint64 read = readInParts(file, path, buffer.room(std::size_t(size + 1)), size);
    buffer.commit(std::size_t(std::max<qint64>(read, 0)));
    if (read < 0 || !file.seek(read)) throw unableToOpen(path);
    // A file that grew after its size was taken is read on to its end.
    while (true) {
        const qint64 wanted =
            bytes.capacity() > bytes.size() ? bytes.capacity() - bytes.size() : kGrowthReadBytes;
        const qint64 more = file.read(buffer.room(std::size_t(wanted)), wanted);
        buffer.commit(std::size_t(std::max<qint64>(more, 0)));
        if (more < 0) throw unableToOpen(path);
        if (more == 0) break;
    }
    return bodyFileText(std::move(bytes));
}
