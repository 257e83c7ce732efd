// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shared library loaded by path; a missing library or symbol yields null, never an error.

#include <filesystem>
#include <memory>

namespace orvoca {

class SharedLibrary {
public:
    // `keepLoaded`: never unloaded, for a library whose code others may still hold on to once it
    // is let go (Qt's type registrations, atexit handlers, a leak checker's stack frames).
    explicit SharedLibrary(const std::filesystem::path& file, bool keepLoaded = false);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isLoaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;
    // The entry point `name` as the function type `Entry` the library defines it with; null
    // without the library or the entry point.
    template <class Entry>
    Entry entry(const char* name) const {
        return reinterpret_cast<Entry>(symbol(name));
    }

private:
    void* handle_ = nullptr;
};

}  // namespace orvoca
