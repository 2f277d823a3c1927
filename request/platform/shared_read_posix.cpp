/*
 * Opens the file through QFile itself, read-only and without a lock.
 */
#include "shared_read.h"

bool openDenyingWrites(QFile& file, const QString& path) {
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}
