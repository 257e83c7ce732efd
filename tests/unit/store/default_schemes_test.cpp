// SPDX-License-Identifier: GPL-3.0-or-later
// The schemes and batch files that the build installs into the program folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "core/voice_control_types.h"
#include "platform/text.h"
#include "schemes/program_bindings.h"
#include "schemes/scheme_store.h"
#include "tests/unit/store/store_fixture.h"

namespace orvoca::test {
namespace {

// Names a built-in command may carry after its prefix. expectRunnable looks up the commandBody of
// each built-in command here, both for scheme entries and for lines of batch files. The match is
// by exact bytes, so a stray space, or a full-width digit in place of the one in 暂停1秒, counts as
// an unknown name.
const std::set<std::string> kBuiltInNames{"我的电脑",
                                          "上网",
                                          "控制面板",
                                          "回收站",
                                          "网上邻居",
                                          "察看共享",
                                          "任务管理器",
                                          "资源管理器",
                                          "电子邮件",
                                          "注册表",
                                          "我的文档",
                                          "复制",
                                          "粘贴",
                                          "显示桌面",
                                          "开始录音",
                                          "停止录音",
                                          "打印机",
                                          "大写状态",
                                          "小写状态",
                                          "禁止键盘鼠标",
                                          "允许键盘鼠标",
                                          "显示鼠标当前坐标",
                                          "最小化所有窗口",
                                          "当前窗口最大化",
                                          "当前窗口最小化",
                                          "关闭当前窗口",
                                          "隐藏当前窗口",
                                          "显示最后一个隐藏窗口",
                                          "暂停1秒",
                                          "抓屏",
                                          "关机",
                                          "重启",
                                          "注销"};

// An unset variable gives an empty path, and so does one set to nothing. Both tests assert on that
// first, so a wrong environment is reported there and not as a scheme that cannot be found.
std::filesystem::path programDir() {
    const char* dir = std::getenv("ORVOCA_PROGRAM_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// What the editor's voice text check accepts: Chinese schemes all double-byte characters,
// English ones all ASCII.
bool suitsLanguage(const std::string& voice, std::string_view lang) {
    // Any language other than "0" takes the ASCII rule. The cast matters where char is signed: a
    // byte such as 0xE5 would otherwise be negative and pass the comparison with 0x80.
    if (lang != "0")
        return std::all_of(voice.begin(), voice.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Counts characters, not bytes, by skipping the continuation bytes of the form 10xxxxxx. "复制"
    // is six bytes in UTF-8 and counts as 2.
    const auto characters = std::count_if(voice.begin(), voice.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // UTF-8 lead bytes
    });
    // Two bytes for each character is the only width accepted. "复制" is 4 wide with 2 characters
    // and passes; "复a" is 3 wide where 4 is wanted and fails; an emoji takes four bytes where 2
    // are wanted and fails as well.
    return codePage936Width(voice) == static_cast<std::size_t>(characters) * 2;
}

// A command the dispatcher can run: a known prefix, a known built-in, an installed batch file.
void expectRunnable(const std::string& command, const DataPaths& paths, int depth = 0) {
    // The type is checked at every depth, so a line inside a nested batch file must have a known
    // prefix just like an entry of a scheme.
    const CommandType type = commandTypeOf(command);
    EXPECT_NE(type, CommandType::Unrecognised) << command;
    if (type == CommandType::BuiltIn) {
        EXPECT_TRUE(kBuiltInNames.count(commandBody(command))) << command;
    }
    // Limits the recursion, which would not end if a batch file called itself. Files are read at
    // depths 0 to 4; a batch command met at depth 5 has its prefix checked but its file is not
    // opened.
    if (type != CommandType::Batch || depth > 4) return;
    const auto file = paths.batchFile(commandBody(command));
    const std::string bytes = fileBytes(file);
    // A failed ASSERT leaves only this call. The caller goes on with its next line or entry, so
    // one bad batch file does not hide the others.
    ASSERT_FALSE(bytes.empty()) << file;
    // Plain ASCII is valid UTF-8 too, so a batch file without a single Chinese character also
    // fails here.
    EXPECT_FALSE(isValidUtf8(bytes)) << "expected GB18030: " << file;
    const auto text = fromCodePage936(bytes);
    ASSERT_TRUE(text) << file;
    // Every LF must come directly after a CR. In "a\r\nb\n" the LF at index 2 passes and the one
    // at index 4 fails. The test for i > 0 keeps the look back inside the text when the file
    // starts with LF.
    for (std::size_t i = 0; i < text->size(); ++i) {
        if ((*text)[i] == '\n') {
            EXPECT_TRUE(i > 0 && (*text)[i - 1] == '\r') << "lone LF: " << file;
        }
    }
    // Each line is a command of its own and goes through the same checks one level deeper. Empty
    // lines are passed over, since they hold no command.
    for (const auto& line : splitLines(*text)) {
        if (!line.empty()) expectRunnable(line, paths, depth + 1);
    }
}

TEST(DefaultSchemes, EachLanguageHasAUsableScheme) {
    ASSERT_FALSE(programDir().empty());
    SchemeStore store{DataPaths(programDir())};
    for (std::string_view lang : {"0", "1"}) {
        const auto names = store.listSchemes(lang);
        ASSERT_FALSE(names.empty()) << "no scheme for language " << lang;
        // The bindings are read once per language, because a scheme name says nothing by itself
        // about whether the scheme belongs to a program.
        const auto bindings = readProgramBindings(store.paths(), lang);
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(lang) + "/" + name);
            // The one store is reused for every scheme, and opening the next scheme replaces the
            // last, so entries() has to be read after this line.
            ASSERT_TRUE(store.openScheme(store.paths().schemeFile(lang, name)));
            const auto entries = store.entries();
            // A program's scheme comes along with the loaded one: a few of its own keys do.
            const bool forPrograms = !classesBoundTo(bindings, name).empty();
            // A scheme with at least one class bound to it needs 2 entries, any other needs 10.
            EXPECT_GE(entries.size(), forPrograms ? 2u : 10u);
            std::set<std::string> voices;
            for (const auto& entry : entries) {
                // insert() reports false in second for a text already in the set. A lookup takes
                // the first entry of a text, so the command of a repeated one could never be
                // reached by voice.
                EXPECT_TRUE(voices.insert(entry.voiceText).second) << "twice: " << entry.voiceText;
                EXPECT_TRUE(suitsLanguage(entry.voiceText, lang)) << entry.voiceText;
                // No entry may have the exact text of a control phrase, in either language.
                EXPECT_EQ(std::count(controlPhrases.begin(), controlPhrases.end(), entry.voiceText),
                          0)
                    << entry.voiceText;
                expectRunnable(entry.commandText, store.paths());
            }
            // The spread of command types below is asked only of schemes that stand alone, not of
            // those bound to programs.
            if (forPrograms) continue;
            std::set<CommandType> types;
            for (const auto& entry : entries) types.insert(commandTypeOf(entry.commandText));
            // Each of the four types must occur at least once in this very scheme; other schemes
            // of the language do not make up for it.
            for (CommandType wanted : {CommandType::BuiltIn, CommandType::BrowseWeb,
                                       CommandType::SimulateKeyboard, CommandType::Batch})
                EXPECT_TRUE(types.count(wanted)) << commandTypeInfo(wanted).caption;
        }
    }
}

TEST(DefaultSchemes, TheTerminalSchemeGoesWithTheCommonTerminals) {
    ASSERT_FALSE(programDir().empty());
    SchemeStore store{DataPaths(programDir())};
    // Each row holds the language folder, the name of its terminal scheme and the voice text of
    // the copy entry in that scheme.
    const struct {
        const char* lang;
        const char* scheme;
        const char* copy;
    } languages[] = {{"0", "终端", "复制"}, {"1", "terminal", "copy"}};
    for (const auto& l : languages) {
        const auto bindings = readProgramBindings(store.paths(), l.lang);
        for (const char* terminal :
             {"Gnome-terminal", "konsole", "Xfce4-terminal", "kitty", "org.gnome.Terminal"})
            EXPECT_EQ(boundScheme(bindings, terminal), l.scheme) << terminal;
        EXPECT_EQ(boundScheme(bindings, "XTerm"), "") << "xterm copies by selecting";
        // Every binding of the language has to lead to a scheme that opens, not only those of the
        // terminals. EXPECT lets the loop go on and report each broken one.
        for (const auto& b : bindings) {
            EXPECT_TRUE(store.openScheme(store.paths().schemeFile(l.lang, b.schemeName)))
                << b.schemeName;
        }
        // Opened again because the loop above leaves the scheme of the last binding open, and
        // findEntry searches whichever scheme is open.
        ASSERT_TRUE(store.openScheme(store.paths().schemeFile(l.lang, l.scheme)));
        const auto copy = store.findEntry(l.copy);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->entry().commandText, "key_^+c");
    }
}

}  // namespace
}  // namespace orvoca::test
