#pragma once

#include <QByteArray>
#include <QString>

// A request body read from a text file, as the body editor holds it: UTF-8 with the file's own line
// ends (CR LF, lone LF and lone CR each end one line; the editor joins lines with CR LF when it sends).
//
// A byte-order mark picks the encoding (FF FE: UTF-16 LE, FE FF: UTF-16 BE, EF BB BF: UTF-8) and is
// dropped; without one the bytes are UTF-8. Each byte that does not belong to a valid UTF-8 sequence
// becomes "?". The text ends at its first NUL character, as the editor shows it. A UTF-8 file is
// mended in its own buffer, never copied.
QByteArray bodyFileText(QByteArray bytes);

// Reads the file at `path` once, straight into the buffer that becomes the text (a big file in parts side
// by side); a file that cannot be read fails with EFOpenError "Unable to open file "<path>"".
QByteArray readBodyFile(const QString& path);
