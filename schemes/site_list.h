// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recommended websites in site.ini: one INI section per site, its address in the key "site".
// Edits touch only the lines of the site concerned, so whatever else the file holds stays.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvoca {

struct Site {
    std::string name;
    std::string address;
    bool operator==(const Site&) const = default;
};

enum class SiteWrite {
    Written,
    InvalidName,     // not usable as a section name
    InvalidAddress,  // holds a line break
    Failed,          // the file could not be read back whole or not be written
};

// A section name that reads back as written: not empty, no "[", "]", "=" or line break, no
// space or tab at either end.
bool isValidSiteName(std::string_view name);

class SiteList {
public:
    explicit SiteList(std::filesystem::path file) : file_(std::move(file)) {}

    // The sites in file order; a missing or damaged file gives none. Names are unique:
    // a section that repeats an earlier name (ignoring ASCII case) is not listed again.
    std::vector<Site> sites() const;
    // Sets the address of the named site, adding the site at the end when it is new.
    SiteWrite add(std::string_view name, std::string_view address) const;
    // Removes the named site; false when the file could not be changed. A missing site is
    // no change.
    bool remove(std::string_view name) const;

private:
    std::filesystem::path file_;
};

}  // namespace orvoca
