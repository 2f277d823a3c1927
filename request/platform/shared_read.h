#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The whole file at `path`, opened so that other programs may read it but not write it while
// it is read (on Windows a share mode; POSIX has no such mode and reads it plainly). Nothing
// when it cannot be opened, another program holds it open for writing, or a read fails.
std::optional<QByteArray> readFileDenyingWrites(const QString& path);
