// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary program folder for tests: fangan/0, fangan/1 and bat/ exist, libcontrol.so is the
// journal library, and ORVOCA_JOURNAL points at its journal file while the folder lives.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvoca::test {

class TestProgramFolder {
public:
    TestProgramFolder();
    // At that path, made anew (whatever was there goes): for a program that a desktop must know
    // by its path before the test starts.
    explicit TestProgramFolder(std::filesystem::path at);
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder&) = delete;
    TestProgramFolder& operator=(const TestProgramFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path journalFile() const { return path_ / "journal.txt"; }
    // The journal's lines in call order.
    std::vector<std::string> journal() const;
    void clearJournal() const;
    // Writes bytes exactly as given to a file below the folder, creating its parents.
    void writeFile(const std::filesystem::path& relative, std::string_view bytes) const;
    // Without the automation library (for the "library missing" cases).
    void removeAutomationLibrary() const;

private:
    void fill() const;

    std::filesystem::path path_;
};

// A path from UTF-8 text.
std::filesystem::path utf8Path(std::string_view text);

}  // namespace orvoca::test
