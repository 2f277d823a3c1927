/*
 * Thin wrappers over dlopen, dlsym and dlclose.
 */
#include "shared_library.h"

#include <dlfcn.h>

namespace shared_library {

void* load(const std::string& file) {
    // RTLD_NOW resolves undefined symbols here, so a missing one fails the load.
    return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* symbol(void* library, const char* name) {
    return ::dlsym(library, name);
}

void unload(void* library) {
    ::dlclose(library);
}

} // namespace shared_library
