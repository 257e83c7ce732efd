// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shared library loaded by path; a missing library or symbol yields null, never an error.

#include <filesystem>
#include <memory>

namespace orvoca {

class SharedLibrary {
public:
    explicit SharedLibrary(const std::filesystem::path& file);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isLoaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

}  // namespace orvoca
