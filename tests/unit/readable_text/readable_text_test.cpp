// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/readable_text_file.h"

namespace orvoca {
namespace {

using Status = ReadableText::Status;

// Gives each test a folder of its own below the system's temporary folder and removes it with
// everything in it afterwards. The process id in the name keeps test programs running at the same
// time apart.
class ReadableTextFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("orvoca-readable-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // The stream is a temporary that closes at the end of its statement, so the bytes are in the
    // file before the path is returned. Writing to the same name again replaces the old content.
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const auto file = folder_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::filesystem::path folder_;
};

TEST_F(ReadableTextFile, TextInEveryEncodingATextFileComesIn) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The UTF-16 samples contain zero bytes, so their lengths are given; without them the string
    // would stop at the first zero.
    const std::vector<Case> cases = {
        {"你好，world\r\n", "你好，world\r\n"},
        {"\xEF\xBB\xBF你好", "你好"},                                 // UTF-8 with BOM
        {"\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7", "你好，世界"},   // code page 936
        {"\x95\x32\x82\x36", "\xF0\xA0\x80\x80"},                     // GB18030 four bytes: U+20000
        {std::string("\xFF\xFE\x60\x4F\x7D\x59\x41\0", 8), "你好A"},  // UTF-16LE with BOM
        {std::string("\xFE\xFF\x4F\x60\0\x42", 6), "你B"},            // UTF-16BE with BOM
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto read = readReadableTextFile(write("t.txt", c.bytes));
        EXPECT_EQ(read.status, Status::Ok) << c.text;
        EXPECT_EQ(read.text, c.text);
    }
}

TEST_F(ReadableTextFile, WhatIsNoTextIsToldApart) {
    EXPECT_EQ(readReadableTextFile(write("a.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)))
                  .status,
              Status::NotText);
    // Every tenth byte becomes a control character, 20 of 200. There is no zero byte, so the
    // control characters alone must rule the file out.
    std::string controls(200, 'a');
    for (std::size_t i = 0; i < controls.size(); i += 10) controls[i] = '\x01';
    EXPECT_EQ(readReadableTextFile(write("c.bin", controls)).status, Status::NotText);
    // A UTF-16 mark on an odd number of bytes is no UTF-16 text.
    EXPECT_EQ(readReadableTextFile(write("odd.txt", std::string("\xFF\xFE\x60\x4F\0", 5))).status,
              Status::NotText);

    const auto huge = write("huge.txt", "x");
    // Growing the file sets its size to one byte over the maximum without writing that much data.
    std::filesystem::resize_file(huge, kMaximumReadableTextBytes + 1);
    EXPECT_EQ(readReadableTextFile(huge).status, Status::TooLarge);

    EXPECT_EQ(readReadableTextFile(folder_ / "missing.txt").status, Status::Unreadable);
    EXPECT_EQ(readReadableTextFile("/proc/self/mem").status, Status::Unreadable);
    EXPECT_EQ(readReadableTextFile(folder_).status, Status::Unreadable);
    // A caller that ignores the status still gets no text.
    EXPECT_TRUE(readReadableTextFile(folder_).text.empty());
}

}  // namespace
}  // namespace orvoca
