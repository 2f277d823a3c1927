#include "files/raw_response_file.h"

#include "base/errors.h"
#include "base/stream_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr char kUnableToCreate[] = "Unable to create file \"%1\"";

[[noreturn]] void failToCreate(const QString& path) {
    throw QuovixError(ErrorKind::EFCreateError, QString(kUnableToCreate).arg(path).toStdString());
}

// A device or pipe (/dev/null, a FIFO) is written as it is: a temporary file renamed over it
// would replace it with an ordinary file.
void writeDirectly(const QString& path, const std::function<bool(QIODevice&)>& writeContent) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) failToCreate(path);
    if (!writeContent(file) || !file.flush())
        throw QuovixError(ErrorKind::EWriteError, std::string(kStreamWriteFailed));
}
} // namespace

void saveRawResponseFile(const QString& path, const std::function<bool(QIODevice&)>& writeContent) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) return writeDirectly(path, writeContent);
    QSaveFile file(path);
    // In a folder the user cannot create files in, an existing file the user may write is written
    // in place: without the all-or-nothing guarantee, but saved.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) failToCreate(path);
    // A failed write leaves the temporary file behind the target, which QSaveFile then discards.
    if (!writeContent(file) || !file.commit())
        throw QuovixError(ErrorKind::EWriteError, std::string(kStreamWriteFailed));
}
