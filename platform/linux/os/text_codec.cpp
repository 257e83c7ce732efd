// SPDX-License-Identifier: GPL-3.0-or-later
#include <iconv.h>

#include <cerrno>

#include "platform/text.h"
#include "platform/whole_file.h"

namespace orvoca {
namespace {

// One conversion with iconv; nullopt when the input holds a sequence the source cannot hold.
std::optional<std::string> convert(const char* to, const char* from, std::string_view input) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Four output bytes for each input byte plus 16 make a second round rare: 3 bytes of input get
    // 28. Empty input skips the loop and gives an empty string, not nullopt.
    std::string out(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                // iconv has already moved both pointers past what it converted, so the loop goes
                // on from there. Resizing may move the buffer, so the offset is saved first and
                // the pointer rebuilt from it.
                std::size_t used = static_cast<std::size_t>(outPtr - out.data());
                out.resize(out.size() * 2);
                outPtr = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            ok = false;  // EILSEQ or EINVAL: invalid or cut-off sequence
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when there is none.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (b < 0x80) return 1;
    // C0 and C1 could only begin overlong two-byte forms, so starting at C2 spares that length the
    // overlong check below.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D.
        cp = (cp << 6) | (c & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 would give 0, and F4 90 80 80 would
    // give 0x110000.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) return 0;
    return len;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t len = utf8SequenceLength(bytes, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// Counts the bytes the text takes in GB18030: one for ASCII, two or four for other characters, so
// "a" followed by U+4E2D gives 3.
std::size_t codePage936Width(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = utf8SequenceLength(utf8, i);
        // A malformed byte (length 0) counts as one column and is stepped over like ASCII, so the
        // loop always advances.
        if (len <= 1) {
            width += 1;
            i += 1;
            continue;
        }
        auto encoded = convert("GB18030", "UTF-8", utf8.substr(i, len));
        width += encoded ? encoded->size() : 1;
        i += len;
    }
    return width;
}

std::optional<std::string> toCodePage936(std::string_view utf8) {
    if (!isValidUtf8(utf8)) return std::nullopt;
    return convert("GB18030", "UTF-8", utf8);
}

std::optional<std::string> fromCodePage936(std::string_view bytes) {
    return convert("UTF-8", "GB18030", bytes);
}

// Tries the strictest reading first: UTF-8 text often passes as GB18030 too and would come out as
// wrong characters, while GB18030 text seldom passes as UTF-8.
std::string decodeDataText(std::string_view bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    if (isValidUtf8(bytes)) return std::string(bytes);
    if (auto whole = fromCodePage936(bytes)) return *whole;
    // Damaged GB18030: decode what can be decoded, mark each byte that cannot.
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += bytes[i++];
            continue;
        }
        bool done = false;
        // Two bytes can be tried before four: the second byte of a four-byte sequence is a digit,
        // so its first half alone does not convert.
        for (std::size_t len : {2u, 4u}) {
            if (i + len > bytes.size()) continue;
            if (auto piece = fromCodePage936(bytes.substr(i, len))) {
                out += *piece;
                i += len;
                done = true;
                break;
            }
        }
        if (!done) {
            out += kReplacement;
            // Only one byte is given up, so the next one may still begin a good character.
            ++i;
        }
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line break adds no empty line: "a\r\nb\n" gives "a" and "b", and empty text gives no
    // lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        std::size_t lineEnd = end;
        if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
        lines.emplace_back(text.substr(start, lineEnd - start));
        start = end + 1;
    }
    return lines;
}

std::optional<std::string> readDataTextFile(const std::filesystem::path& file) {
    const WholeFile read = readWholeFile(file);
    if (read.status != WholeFile::Status::Ok) return std::nullopt;
    return decodeDataText(read.bytes);
}

bool writeDataTextFile(const std::filesystem::path& file, std::string_view utf8) {
    std::string crlf;
    crlf.reserve(utf8.size() + utf8.size() / 8);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Only a bare \n gains a \r, so "a\nb\r\n" becomes "a\r\nb\r\n".
        if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) crlf += '\r';
        crlf += utf8[i];
    }
    auto encoded = toCodePage936(crlf);
    // Encoding is finished before the file is touched, so text that is not valid UTF-8 leaves the
    // old content in place.
    if (!encoded) return false;
    return replaceFileContent(file, *encoded);
}

}  // namespace orvoca
