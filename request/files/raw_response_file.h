#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Writes a file through `writeContent`, replacing `path` only once every byte
// has been written: a failed save leaves an existing file as it was. Where no
// temporary file can be made beside the target (a folder the user may not
// create files in) an existing writable file is written in place, and a device
// or pipe such as /dev/null is always written as it is.
// Fails with EFCreateError "Unable to create file "<path>"" when the file cannot
// be created, and with EWriteError "Stream write error" when writing fails.
// `writeContent` reports a failed write by returning false.
void saveRawResponseFile(const QString& path, const std::function<bool(QIODevice&)>& writeContent);
