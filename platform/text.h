// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 inside the program; code page 936 (GB18030) in the data text files and in byte widths.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvoca {

// Bytes the text takes in code page 936: ASCII 1, Chinese 2, characters outside GBK as GB18030
// encodes them (4). A byte that is no valid UTF-8 counts 1.
std::size_t codePage936Width(std::string_view utf8);

// UTF-8 to GB18030 bytes; nullopt for text that is not valid UTF-8.
std::optional<std::string> toCodePage936(std::string_view utf8);

// GB18030 bytes to UTF-8; nullopt for bytes that are not valid GB18030.
std::optional<std::string> fromCodePage936(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);

// Lenient reading of a data text file's bytes: a UTF-8 BOM or valid UTF-8 is UTF-8, anything else
// GB18030. A byte that neither reading accepts becomes U+FFFD, so nothing vanishes unseen.
std::string decodeDataText(std::string_view bytes);

// Lines ended by CR LF or LF alone, without their line breaks. Text after the last break is a
// line; an ending break does not start an empty one.
std::vector<std::string> splitLines(std::string_view text);

// The decoded text of a data file; nullopt when it cannot be read (missing, a folder, no access).
std::optional<std::string> readDataTextFile(const std::filesystem::path& file);

// Writes UTF-8 text as GB18030 with CR LF line ends (a lone LF becomes CR LF). False on failure.
bool writeDataTextFile(const std::filesystem::path& file, std::string_view utf8);

}  // namespace orvoca
