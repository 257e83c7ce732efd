// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text file the user hands over to be read aloud: UTF-8 or code page 936 (GB18030), with or
// without a BOM, or UTF-16 with its BOM. Binary files and huge files are told apart instead of
// becoming garbage.

#include <cstdint>
#include <filesystem>
#include <string>

namespace orvoca {

// Far more than any text one listens to; a bigger file is most likely no text for reading.
inline constexpr std::uintmax_t kMaximumReadableTextBytes = 8u << 20;

struct ReadableText {
    enum class Status { Ok, Unreadable, NotText, TooLarge };
    Status status = Status::Unreadable;
    std::string text;  // UTF-8, only with Ok
};

ReadableText readReadableTextFile(const std::filesystem::path& file);

}  // namespace orvoca
