#pragma once

#include <QFile>
#include <QString>

// Opens the file at `path` for unbuffered reading so that other programs may read it but not
// write it while it is open (on Windows a share mode; POSIX has no such mode and opens it
// plainly). False when it cannot be opened or another program holds it open for writing.
bool openDenyingWrites(QFile& file, const QString& path);
