#pragma once

#include <QByteArray>
#include <QString>

// A request body read from a text file, as the body editor shows it.
//
// A byte-order mark picks the encoding (FF FE: UTF-16 LE, FE FF: UTF-16 BE,
// EF BB BF: UTF-8) and is dropped; without one the bytes are UTF-8. Each byte
// that does not belong to a valid UTF-8 sequence shows as "?". CR LF, lone LF and lone CR each become
// one "\n". The text ends at its first NUL character, as the editor shows it.
QString decodeBodyFileText(const QByteArray& bytes);

// Reads and decodes the file at `path`; a file that cannot be read fails with
// EFOpenError "Unable to open file "<path>"".
QString readBodyFile(const QString& path);
