// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/test_program_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orvoca::test {

// Builds a throwaway directory tree for a test and removes it again. Both constructors settle
// path_ first and then run fill(), which makes the subfolders, links the journal library in and
// exports the journal's path to the environment. The destructor takes back both the variable and
// the tree. That variable belongs to the whole process, so folders whose lifetimes overlap share
// one value.
std::filesystem::path utf8Path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

namespace {

std::filesystem::path temporaryFolder() {
    // mkdtemp overwrites the X's in place, so this must be a writable string; afterwards it holds
    // the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvoca-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

TestProgramFolder::TestProgramFolder() : path_(temporaryFolder()) {
    fill();
}

TestProgramFolder::TestProgramFolder(std::filesystem::path at) : path_(std::move(at)) {
    // Must come before fill(): create_symlink throws if libcontrol.so is already there.
    std::filesystem::remove_all(path_);
    fill();
}

void TestProgramFolder::fill() const {
    std::filesystem::create_directories(path_ / "fangan" / "0");
    std::filesystem::create_directories(path_ / "fangan" / "1");
    std::filesystem::create_directories(path_ / "bat");
    std::filesystem::create_symlink(ORVOCA_JOURNAL_LIBRARY, path_ / "libcontrol.so");
    setenv("ORVOCA_JOURNAL", journalFile().c_str(), 1);
}

TestProgramFolder::~TestProgramFolder() {
    unsetenv("ORVOCA_JOURNAL");
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TestProgramFolder::journal() const {
    std::vector<std::string> lines;
    // If no journal has been written yet, the stream fails to open and the result is an empty
    // list.
    std::ifstream in(journalFile());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void TestProgramFolder::clearJournal() const {
    std::error_code ec;
    std::filesystem::remove(journalFile(), ec);
}

void TestProgramFolder::writeFile(const std::filesystem::path& relative,
                                  std::string_view bytes) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TestProgramFolder::removeAutomationLibrary() const {
    std::filesystem::remove(path_ / "libcontrol.so");
}

}  // namespace orvoca::test
