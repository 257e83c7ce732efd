// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/schemetool/entry_lines.h"

#include "platform/text.h"

namespace orvoca {

// Turns text into scheme entries and back. Parsing checks line by line and drops what it has
// gathered at the first bad line, so a caller gets either the entries of the whole text or an
// error; formatting refuses what parsing could not split again.
ParsedEntries parseEntryLines(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    ParsedEntries result;
    const auto refuse = [&result](std::size_t lineIndex, std::string_view why) {
        result.entries.clear();
        result.error = "第 " + std::to_string(lineIndex + 1) + " 行：" + std::string(why);
        return result;
    };
    const std::vector<std::string> lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!isValidUtf8(line)) return refuse(i, "不是有效的 UTF-8 文字");
        if (line.find('\r') != std::string::npos) return refuse(i, "含有单独的回车符");
        // Only the first tab separates, so "a", tab, "b", tab, "c" keeps the second tab in the
        // command text. An empty line has no tab and is refused.
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            return refuse(i, "缺少制表符（每行：语音文字、制表符、执行命令）");
        CommandEntry entry{line.substr(0, tab), line.substr(tab + 1)};
        // Six Chinese characters measure 12 and fit; seven measure 14 and are refused.
        if (codePage936Width(entry.voiceText) > kVoiceTextWidth)
            return refuse(i, "语音文字超过 12 字节（汉字按 2 字节计）");
        if (codePage936Width(entry.commandText) > kCommandTextWidth)
            return refuse(i, "执行命令超过 200 字节（汉字按 2 字节计）");
        result.entries.push_back(std::move(entry));
    }
    return result;
}

std::optional<std::string> formatEntryLine(const CommandEntry& entry) {
    const auto breaksLine = [](const std::string& s) { return s.find_first_of("\r\n") != s.npos; };
    // A tab in the command text is fine, as parsing splits at the first one.
    if (entry.voiceText.find('\t') != std::string::npos || breaksLine(entry.voiceText) ||
        breaksLine(entry.commandText))
        return std::nullopt;
    return entry.voiceText + '\t' + entry.commandText + '\n';
}

}  // namespace orvoca
