// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/readable_text_file.h"

#include <iconv.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/text.h"
#include "platform/whole_file.h"

namespace orvoca {
namespace {

// Text holds no NUL and hardly any other control byte; binary data is full of them.
bool looksBinary(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) return true;
    const auto controls = std::count_if(bytes.begin(), bytes.end(), [](char c) {
        // Unsigned, because where char is signed the bytes from 0x80 up would be negative and
        // count as controls.
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v';
    });
    // More than one control byte in a hundred means binary: 3 in 300 bytes pass, 4 do not. Empty
    // input gives 0 > 0 and passes as text.
    return static_cast<std::size_t>(controls) * 100 > bytes.size();
}

// Bytes that neither UTF-8 nor GB18030 accepts became U+FFFD: more than a few, and it is no text.
bool mostlyUndecodable(std::string_view text) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::size_t count = 0;
    for (auto at = text.find(kReplacement); at != std::string_view::npos;
         at = text.find(kReplacement, at + kReplacement.size())) {
        ++count;
    }
    // Each mark takes three bytes of the decoded text: one mark passes in 300 bytes and fails in
    // 299.
    return count * kReplacement.size() * 100 > text.size();
}

// Windows editors save "Unicode" text as UTF-16 with a byte order mark.
std::optional<std::string> fromUtf16(std::string_view bytes) {
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF")) return std::nullopt;
    bytes.remove_prefix(2);
    // Two input bytes become at most three in UTF-8, and a surrogate pair becomes four, so one
    // iconv call has room enough: 10 bytes give at most 15, with 24 reserved.
    std::string utf8(bytes.size() * 2 + 4, '\0');
    iconv_t cd = iconv_open("UTF-8", little ? "UTF-16LE" : "UTF-16BE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    const bool whole = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    // A cut-off unit or a lone surrogate ends here, and the caller goes on to its other checks.
    if (!whole) return std::nullopt;
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

}  // namespace

ReadableText readReadableTextFile(const std::filesystem::path& file) {
    const WholeFile read = readWholeFile(file, kMaximumReadableTextBytes);
    if (read.status == WholeFile::Status::TooLarge) return {ReadableText::Status::TooLarge, {}};
    if (read.status != WholeFile::Status::Ok) return {};
    const std::string& bytes = read.bytes;
    if (auto text = fromUtf16(bytes)) return {ReadableText::Status::Ok, std::move(*text)};
    if (looksBinary(bytes)) return {ReadableText::Status::NotText, {}};
    std::string text = decodeDataText(bytes);
    if (mostlyUndecodable(text)) return {ReadableText::Status::NotText, {}};
    return {ReadableText::Status::Ok, std::move(text)};
}

}  // namespace orvoca
