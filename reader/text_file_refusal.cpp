// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/text_file_refusal.h"

namespace orvoca {

// Turns the status of a read file into the Chinese sentence shown to the user, with the file's
// name, without its folder, in quotation marks. An Ok status gives no value, so an empty result
// means the text can be read.
std::optional<std::string> textFileRefusal(const std::filesystem::path& file,
                                           ReadableText::Status status) {
    // u8string() yields char8_t units, which do not convert to std::string, so the bytes are
    // copied across one by one.
    const std::u8string bytes = file.filename().u8string();
    const std::string name = "“" + std::string(bytes.begin(), bytes.end()) + "”";
    switch (status) {
        case ReadableText::Status::Ok:
            break;
        case ReadableText::Status::Unreadable:
            return name + "无法打开：文件不存在，或者没有读取它的权限。";
        case ReadableText::Status::NotText:
            return name + "不是文本文件，无法朗读。";
        case ReadableText::Status::TooLarge:
            // The shift by 20 turns bytes into whole mebibytes, rounded down.
            return name + "太大，不像可以朗读的文本文件（最大 " +
                   std::to_string(kMaximumReadableTextBytes >> 20) + " MB）。";
    }
    return std::nullopt;
}

}  // namespace orvoca
