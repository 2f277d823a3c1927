#include "raw_response_file.h"

#include "errors.h"

#include <QSaveFile>

namespace {
constexpr char kUnableToCreate[] = "Unable to create file \"%1\"";
constexpr char kStreamWriteError[] = "Stream write error";
} // namespace

void saveRawResponseFile(const QString& path, const std::function<bool(QIODevice&)>& writeContent) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QuovixError(ErrorKind::EFCreateError, QString(kUnableToCreate).arg(path).toStdString());
    // A failed write leaves the temporary file behind the target, which QSaveFile then discards.
    if (!writeContent(file) || !file.commit()) throw QuovixError(ErrorKind::EWriteError, kStreamWriteError);
}
