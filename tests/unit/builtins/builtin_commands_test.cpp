// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/builtin_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <utility>

#include "commands/builtin_names.h"
#include "tests/unit/builtins/builtin_fixture.h"
#include "tests/unit/builtins/wav_header.h"

namespace orvoca::test {
namespace {

using Journal = std::vector<std::string>;
using Link = std::pair<LinkKind, std::string>;

// Everything a built-in command can be seen doing; a row lists all of it, so a command that does
// anything more than its row says fails too.
struct Row {
    std::string name;
    // An empty default means that nothing of the kind may happen, so a row names just the effects
    // it expects.
    Journal journal = {};
    std::vector<ArgumentVector> started = {};
    std::vector<Link> links = {};
    std::vector<std::string> messages = {};  // text, then title
    std::vector<std::string> power = {};
    std::vector<std::string> desktopFiles = {};
    bool recording = false;
};

// GoogleTest finds this by argument lookup and uses it to show a failing row by its command name;
// without it the row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << "\"" << row.name << "\"";
}

// Must equal the title that the fixture's SetUp puts in place. It stands before kRows because the
// rows use it while they are being initialised.
const std::string kTitle = "无标题 - 记事本";

// The braces follow the field order of Row, and {} skips a field: the screenshot row skips
// journal, started, links, messages and power to reach desktopFiles. The order of the rows must
// follow builtInCommandNames, which a test below checks.
const std::vector<Row> kRows = {
    {"我的电脑", {}, {{"nautilus", "other-locations:///"}}},
    {"上网", {}, {{"x-www-browser"}}},
    {"控制面板", {}, {{"gnome-control-center"}}},
    {"回收站", {}, {{"nautilus", "trash:///"}}},
    {"网上邻居", {}, {{"nautilus", "network:///"}}},
    {"察看共享", {}, {{"gnome-control-center", "sharing"}}},
    {"任务管理器", {}, {{"gnome-system-monitor"}}},
    {"资源管理器", {}, {{"xdg-open", "/home/user"}}},
    {"电子邮件", {}, {}, {{LinkKind::EmailAddress, "@"}}},
    {"注册表", {}, {{"xdg-open", "/home/user/.config/Tavro软件系列/Orvoca.ini"}}},
    {"我的文档", {}, {{"xdg-open", "/home/user/文档"}}},
    {"复制", {"Send\t^c"}},
    {"粘贴", {"Send\t^v"}},
    {"显示桌面", {"Send\t{LWINDOWN}d{LWINUP}"}},
    {"开始录音", {}, {}, {}, {}, {}, {"录音0.wav"}, true},
    {"停止录音"},
    {"打印机", {}, {{"system-config-printer"}}},
    {"大写状态", {"SetCapslockState\t1"}},
    {"小写状态", {"SetCapslockState\t0"}},
    {"禁止键盘鼠标", {"BlockInput\t1"}},
    {"允许键盘鼠标", {"BlockInput\t0"}},
    {"显示鼠标当前坐标", {"MouseGetPosX", "MouseGetPosY"}, {}, {}, {"100，50", "鼠标坐标"}},
    {"最小化所有窗口", {"WinMinimizeAll"}},
    {"当前窗口最大化", {"WinGetActiveTitle", "WinMaximize\t" + kTitle + "\t"}},
    {"当前窗口最小化", {"WinGetActiveTitle", "WinMinimize\t" + kTitle + "\t"}},
    {"关闭当前窗口", {"WinGetActiveTitle", "WinClose\t" + kTitle + "\t"}},
    {"隐藏当前窗口", {"WinGetActiveTitle", "WinHide\t" + kTitle + "\t"}},
    {"显示最后一个隐藏窗口"},  // nothing hidden yet
    {"暂停1秒"},
    {"抓屏", {}, {}, {}, {}, {}, {"快照0.jpg"}},
    {"关机", {}, {}, {}, {}, {"powerOff"}},
    {"重启", {}, {}, {}, {}, {"reboot"}},
    {"注销", {}, {}, {}, {}, {"logOff"}},
};

// Names that are none of the commands: exact comparison, nothing trimmed or folded.
const std::vector<Row> kNoCommands = {
    {""},           {"关机 "},
    {" 关机"},      {"com_关机"},
    {"关"},         {"关机关机"},
    {"暂停1秒\r"},  {"暂停１秒"},
    {"ABC"},        {std::string("抓屏\0", 7)},
    {"我的电脑\n"}, {"显示最后一个隐藏"},
};

// BuiltInTest is already a test class, so only the parameter interface is added. Each row gets a
// fixture of its own, so nothing is hidden or recorded beforehand and file numbers begin at 0.
class BuiltInRowTest : public BuiltInTest, public ::testing::WithParamInterface<Row> {};

TEST_P(BuiltInRowTest, DoesExactlyWhatItsRowSays) {
    const Row& row = GetParam();
    run(row.name);

    EXPECT_EQ(journal(), row.journal);
    EXPECT_EQ(shell.started, row.started);
    // Row has no field for this, since none of the commands is expected to use it.
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_EQ(hyperlink.opened, row.links);
    std::vector<std::string> messages;
    // Each message adds two strings, text and then title. The mouse row gets "100，50" from the two
    // coordinates that the fixture sets.
    for (const auto& shown : dialogs.shown) {
        messages.push_back(shown.text);
        messages.push_back(shown.title);
        EXPECT_EQ(shown.kind, "message");
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
        EXPECT_EQ(shown.icon, MessageIcon::None);
    }
    EXPECT_EQ(messages, row.messages);
    EXPECT_EQ(power.calls, row.power);
    EXPECT_EQ(desktopFiles(), row.desktopFiles);
    EXPECT_EQ(recorder.isRecording(), row.recording);
}

INSTANTIATE_TEST_SUITE_P(Commands, BuiltInRowTest, ::testing::ValuesIn(kRows));
// These rows give only a name, so every effect must stay empty. The name with a zero byte at its
// end is 7 bytes long and checks that the comparison does not stop at the zero.
INSTANTIATE_TEST_SUITE_P(NoCommands, BuiltInRowTest, ::testing::ValuesIn(kNoCommands));

TEST(BuiltInNames, TheRowsCoverTheListInItsOrder) {
    // ASSERT and not EXPECT, because the loop uses one index for both lists.
    ASSERT_EQ(kRows.size(), builtInCommandNames.size());
    for (std::size_t i = 0; i < kRows.size(); ++i) EXPECT_EQ(kRows[i].name, builtInCommandNames[i]);
}

TEST(BuiltInNames, TheBatchListIsTheSameWithoutGoingOnline) {
    std::vector<std::string_view> expected(builtInCommandNames.begin(), builtInCommandNames.end());
    // Erasing by position relies on the order that the test above compares with the rows.
    expected.erase(expected.begin() + 1);  // "上网", second in the list
    EXPECT_EQ(std::vector<std::string_view>(batchBuiltInCommandNames.begin(),
                                            batchBuiltInCommandNames.end()),
              expected);
    EXPECT_EQ(std::count(batchBuiltInCommandNames.begin(), batchBuiltInCommandNames.end(), "上网"),
              0);
}

// A desktop with none of the programs: the command says what is missing instead of nothing.
TEST_F(BuiltInTest, ACommandWithNothingToOpenItSaysWhatIsMissing) {
    shell.installed.clear();
    hyperlink.opens = false;
    const std::string fileManager = "文件管理器（例如 Nautilus、Dolphin 或 Thunar）";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"我的电脑", "没有找到可以打开“我的电脑”的程序。请先安装" + fileManager + "。"},
        {"上网", "没有找到可以打开“上网”的程序。请先安装网页浏览器（例如 Firefox）。"},
        {"任务管理器",
         "没有找到可以打开“任务管理器”的程序。请先安装任务管理器程序（例如 GNOME 系统监视器）。"},
        {"打印机",
         "没有找到可以打开“打印机”的程序。请先安装打印机设置程序（例如 system-config-printer）。"},
        {"电子邮件",
         "没有找到电子邮件程序，无法新建邮件。请先安装一个电子邮件程序（例如 Thunderbird）。"},
    };
    for (const auto& [name, message] : cases) {
        dialogs = ScriptedDialogs{};
        run(name);
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{message}) << name;
    }
    EXPECT_TRUE(shell.started.empty());

    // Debian's sensible-browser is there without a browser to start: 上网 still has none.
    shell.installed = {"sensible-browser"};
    dialogs = ScriptedDialogs{};
    run("上网");
    EXPECT_TRUE(shell.started.empty());
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

TEST_F(BuiltInTest, ShowBringsBackTheLastHiddenWindowOnce) {
    run("隐藏当前窗口");
    EXPECT_EQ(builtIns.lastHiddenTitle(), kTitle);
    setActiveTitle("终端");
    run("隐藏当前窗口");  // overwrites: the first window can no longer be shown
    setActiveTitle("浏览器");
    // The title comes from memory and the active window is not asked for, so the browser's title
    // does not appear in the journal. Showing also clears the memory, which is why the second call
    // adds no line.
    run("显示最后一个隐藏窗口");
    EXPECT_EQ(builtIns.lastHiddenTitle(), "");
    run("显示最后一个隐藏窗口");
    EXPECT_EQ(journal(), (Journal{"WinGetActiveTitle", "WinHide\t" + kTitle + "\t",
                                  "WinGetActiveTitle", "WinHide\t终端\t", "WinShow\t终端\t"}));
}

// The window is still hidden, with an empty title. An empty remembered title is the same as none,
// so the command to show it then does nothing.
TEST_F(BuiltInTest, HidingAWindowWithoutTitleRemembersNothing) {
    setActiveTitle("");
    run("隐藏当前窗口");
    run("显示最后一个隐藏窗口");
    EXPECT_EQ(journal(), (Journal{"WinGetActiveTitle", "WinHide\t\t"}));
}

TEST_F(BuiltInTest, TheActiveTitleIsTakenFreshAndCutTo255Bytes) {
    // The cut counts bytes, not characters: after 253 letters two bytes remain, so the first
    // three-byte character is split and the second is dropped.
    const std::string longTitle = std::string(253, 'a') + "窗口";  // 259 bytes in UTF-8
    setActiveTitle(longTitle);
    run("当前窗口最大化");
    setActiveTitle("编辑器");
    run("当前窗口最小化");
    run("关闭当前窗口");
    EXPECT_EQ(journal(),
              (Journal{"WinGetActiveTitle", "WinMaximize\t" + longTitle.substr(0, 255) + "\t",
                       "WinGetActiveTitle", "WinMinimize\t编辑器\t", "WinGetActiveTitle",
                       "WinClose\t编辑器\t"}));
}

TEST_F(BuiltInTest, PauseHoldsTheCallerForOneSecond) {
    const auto before = std::chrono::steady_clock::now();
    run("暂停1秒");
    // Only the lower bound is checked, since a busy machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
}

TEST_F(BuiltInTest, CapturesTakeTheFirstFreeNumber) {
    std::filesystem::create_directories(desktop);
    // These two calls by the test itself fill saved[0] and saved[1], so the command's own captures
    // begin at index 2. With 0 and 1 taken the first gets 2, the next fills the gap at 1, and the
    // last gets 3.
    screen.saveScreenAsJpeg(desktop / utf8Path("快照0.jpg"));
    screen.saveScreenAsJpeg(desktop / utf8Path("快照1.jpg"));
    run("抓屏");
    std::filesystem::remove(desktop / utf8Path("快照1.jpg"));
    run("抓屏");
    run("抓屏");
    ASSERT_EQ(screen.saved.size(), 5u);
    EXPECT_EQ(screen.saved[2], desktop / utf8Path("快照2.jpg"));
    EXPECT_EQ(screen.saved[3], desktop / utf8Path("快照1.jpg"));
    EXPECT_EQ(screen.saved[4], desktop / utf8Path("快照3.jpg"));
    EXPECT_EQ(desktopFiles(),
              (std::vector<std::string>{"快照0.jpg", "快照1.jpg", "快照2.jpg", "快照3.jpg"}));
}

TEST_F(BuiltInTest, TwoStartsLeaveTwoCompleteRecordings) {
    std::filesystem::create_directories(desktop);
    // Takes number 0, so the recordings become 1 and 2 and this file stays.
    folder.writeFile(utf8Path("桌面/录音0.wav"), "someone else's");
    run("开始录音");
    microphone.feed("1234");
    // Starting while a recording runs finishes the first file and begins the next; what is fed
    // from here on goes into the second.
    run("开始录音");
    microphone.feed("5678");
    microphone.feed("90");
    run("停止录音");
    // A second stop must do no harm, and sound that arrives afterwards must not reach either file.
    run("停止录音");
    microphone.feed("lost");

    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(microphone.starts, 2);
    const auto first = readWavFile(desktop / utf8Path("录音1.wav"));
    const auto second = readWavFile(desktop / utf8Path("录音2.wav"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->data, "1234");
    EXPECT_EQ(second->data, "567890");
    EXPECT_EQ(first->sampleRate, 16000u);
    EXPECT_EQ(desktopFiles(), (std::vector<std::string>{"录音0.wav", "录音1.wav", "录音2.wav"}));
}

TEST_F(BuiltInTest, WithoutAMicrophoneRecordingDoesNothing) {
    // An empty format stands for a missing microphone: starting then neither begins a recording
    // nor leaves a file.
    microphone.format.reset();
    run("开始录音");
    run("停止录音");
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(desktopFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvoca::test
