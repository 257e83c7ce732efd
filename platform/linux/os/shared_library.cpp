// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace orvoca {

// Opens a library with dlopen for the object's lifetime and looks up symbols in it; after a failed
// open, lookups give null and nothing is closed.
SharedLibrary::SharedLibrary(const std::filesystem::path& file, bool keepLoaded)
    : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | (keepLoaded ? RTLD_NODELETE : 0))) {}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

}  // namespace orvoca
