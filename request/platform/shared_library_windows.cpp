#include "shared_library.h"

#include <QString>

#include <windows.h>

namespace shared_library {

void* load(const std::string& file) {
    // No "cannot find the DLL" dialog: a missing library is an ordinary failure here.
    const UINT previousMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = ::LoadLibraryW(reinterpret_cast<const wchar_t*>(QString::fromStdString(file).utf16()));
    ::SetErrorMode(previousMode);
    return library;
}

void* symbol(void* library, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

void unload(void* library) {
    ::FreeLibrary(static_cast<HMODULE>(library));
}

} // namespace shared_library
