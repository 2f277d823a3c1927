#pragma once

#include <string>

// Libraries loaded while the program runs: dlopen on POSIX, LoadLibraryW on Windows (which
// looks beside the program first).
namespace shared_library {

// nullptr when the library or one it needs cannot be loaded.
void* load(const std::string& file);
void* symbol(void* library, const char* name);
void unload(void* library);

} // namespace shared_library
