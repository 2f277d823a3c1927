/*
 * Opens the file with CreateFileW, which can set a share mode, then wraps the handle in a C
 * descriptor and gives that to QFile.
 */
#include "shared_read.h"

#include <QDir>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

bool openDenyingWrites(QFile& file, const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE handle =
        ::CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_READ, FILE_SHARE_READ,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // QFile reads through a C run-time descriptor; it owns the handle from here on.
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    // No descriptor owns the handle yet, so it is closed directly; further down, _close on the
    // descriptor closes the handle with it.
    if (descriptor < 0) {
        ::CloseHandle(handle);
        return false;
    }
    if (file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return true;
    ::_close(descriptor);
    return false;
}
