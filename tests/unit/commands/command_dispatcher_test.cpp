// SPDX-License-Identifier: GPL-3.0-or-later
#include <utility>

#include "commands/paste.h"
#include "tests/unit/commands/dispatcher_fixture.h"

namespace orvoca::test {
namespace {

using Link = std::pair<LinkKind, std::string>;

// The three expectation lists are compared whole, so a row that leaves out opened and links
// demands that nothing was opened. Journal lines are tab-separated and stand in the order they
// happened.
struct CommandCase {
    std::string commandText;
    Journal journal;
    std::vector<std::string> opened = {};
    std::vector<Link> links = {};
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CommandCase. The quotes make a leading or trailing blank visible in a failure message.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << '"' << c.commandText << '"';
}

// GoogleTest builds a new fixture object for each row, so dispatcher, journal and recorders are
// not shared between commands.
class EachCommand : public DispatcherTest, public ::testing::WithParamInterface<CommandCase> {};

// The cursor stands at (300, 200) of the active window in every case.
INSTANTIATE_TEST_SUITE_P(
    Dispatcher, EachCommand,
    ::testing::Values(
        // The body is used exactly as stored: spaces, quotes and all.
        CommandCase{"exe_/home/用户/说明 书.txt", {}, {"/home/用户/说明 书.txt"}},
        CommandCase{"exe_/opt/app\" -x", {}, {"/opt/app\" -x"}},
        CommandCase{"exe_", {}, {""}},  // not the program folder itself
        CommandCase{"web_www.example.com/路径?a=1",
                    {},
                    {},
                    {{LinkKind::WebAddress, "www.example.com/路径?a=1"}}},
        CommandCase{"web_\\\\server\\share\\表.xls",
                    {},
                    {},
                    {{LinkKind::WebAddress, "\\\\server\\share\\表.xls"}}},
        CommandCase{"key_^c{ENTER} ", {"Send\t^c{ENTER} "}},
        CommandCase{"key_你好", {"Send\t你好"}}, CommandCase{"key_", {}},
        CommandCase{"com_我的电脑", {"runBuiltIn\t我的电脑"}},
        // An empty name reaches the runner, which knows no such built-in.
        CommandCase{"com_", {"runBuiltIn\t"}},
        CommandCase{"com_ 我的电脑", {"runBuiltIn\t 我的电脑"}}, CommandCase{"bat_", {}},
        CommandCase{"mou_l,120,45", {"LeftClick\t120\t45"}},
        CommandCase{"mou_r,12.9,-3", {"RightClick\t12\t-3"}},
        CommandCase{"mou_l, , ", {"MouseGetPosX", "MouseGetPosY", "LeftClick\t300\t200"}},
        CommandCase{"mou_r, ,7", {"MouseGetPosX", "RightClick\t300\t7"}},
        CommandCase{"mou_l,8, ", {"MouseGetPosY", "LeftClick\t8\t200"}},
        CommandCase{"mou_l,1,2,3,r", {"LeftClick\t1\t2"}},
        // Only "l" and "r" click; the position is still read before the letter is looked at.
        CommandCase{"mou_L,1,2", {}}, CommandCase{"mou_R, , ", {"MouseGetPosX", "MouseGetPosY"}},
        CommandCase{"mou_left,1,2", {}}, CommandCase{"mou_,1,2", {}},
        // Fewer than three fields: nothing, not even the position.
        CommandCase{"mou_l, ", {}}, CommandCase{"mou_l", {}}, CommandCase{"mou_", {}},
        // No prefix of the seven: exact, case-sensitive, nothing trimmed.
        CommandCase{"", {}}, CommandCase{"key", {}}, CommandCase{"KEY_a", {}},
        CommandCase{" key_a", {}}, CommandCase{"run_a", {}}, CommandCase{"exe", {}}));

// The exact journal comparison also fixes the order of the position queries. "mou_r, ,7" must ask
// for X only and click at 300,7, while "mou_R, , " must ask for X, then Y, and not click.
TEST_P(EachCommand, DoesExactlyItsAction) {
    const CommandCase& c = GetParam();
    run(c.commandText);
    EXPECT_EQ(journal(), c.journal);
    EXPECT_EQ(shell.opened, c.opened);
    EXPECT_EQ(hyperlink.opened, c.links);
    // CommandCase has no field for this list, so a command that adds to it cannot be put in the
    // table without extending the struct.
    EXPECT_TRUE(shell.started.empty());
}

// The text stands for one field of a mou_ command, without its commas. A comma inside it would
// split into further fields.
struct CoordinateCase {
    std::string text;
    int value;
};

void PrintTo(const CoordinateCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class Coordinate : public DispatcherTest, public ::testing::WithParamInterface<CoordinateCase> {};

// Scaling by the exponent comes before the cut: "-2.5e1" is -25, and "9e-1" is 0.9 and so 0. An
// exponent without digits is ignored, which leaves "2e-" at 2. Values beyond int stop at its
// limits. The lower limit is written as -2147483647 - 1 because 2147483648 does not fit an int
// literal.
INSTANTIATE_TEST_SUITE_P(
    Dispatcher, Coordinate,
    ::testing::Values(
        CoordinateCase{"12.9", 12}, CoordinateCase{"-3", -3}, CoordinateCase{"-12.9", -12},
        CoordinateCase{"-0.5", 0}, CoordinateCase{"0012", 12}, CoordinateCase{"+8", 8},
        CoordinateCase{" 9", 9}, CoordinateCase{"7px", 7}, CoordinateCase{"abc", 0},
        CoordinateCase{"", 0}, CoordinateCase{"  ", 0}, CoordinateCase{"-", 0},
        CoordinateCase{".9", 0}, CoordinateCase{"99999999999", 2147483647},
        CoordinateCase{"-99999999999", -2147483647 - 1},
        // blanks anywhere are passed over; an exponent counts
        CoordinateCase{"1 2", 12}, CoordinateCase{"- 5", -5}, CoordinateCase{"1e2", 100},
        CoordinateCase{"1E2", 100}, CoordinateCase{"1 e 2", 100}, CoordinateCase{"1d2", 100},
        CoordinateCase{"-2.5e1", -25}, CoordinateCase{"1.5e+1", 15}, CoordinateCase{"9e-1", 0},
        CoordinateCase{"2e", 2}, CoordinateCase{"2e-", 2}, CoordinateCase{"2ex", 2},
        CoordinateCase{"e5", 0}, CoordinateCase{"9.", 9}, CoordinateCase{".", 0},
        CoordinateCase{"3.4.5", 3}, CoordinateCase{"4-5", 4}, CoordinateCase{"1e999", 2147483647},
        CoordinateCase{"-1e999", -2147483647 - 1}, CoordinateCase{"1e-999", 0}));

// The text goes once into the x field and once into the y field, so both must be read by the same
// rules. Empty text and two blanks give 0 here; only a field of exactly one blank asks for the
// pointer's position, as in "mou_l, , ".
TEST_P(Coordinate, CountsItsWholeNumberCutTowardZero) {
    const CoordinateCase& c = GetParam();
    run("mou_l," + c.text + ",5");
    run("mou_r,5," + c.text);
    const std::string value = std::to_string(c.value);
    EXPECT_EQ(journal(), (Journal{"LeftClick\t" + value + "\t5", "RightClick\t5\t" + value}));
}

TEST_F(DispatcherTest, ARelativeOpenPathNamesAFileOfTheProgramFolder) {
    // What decides is the first character of the body. The second body holds an absolute path but
    // starts with a blank, and "C:\a.exe" has no leading slash, so both are taken as relative.
    // "/opt/app" at the very start would be opened as it stands.
    for (const char* body : {"工具/启动.sh", " \"/opt/app\" -x", "../同级/a.txt", "C:\\a.exe"})
        run(std::string("exe_") + body);
    // Joining paths does not normalise them, so the expected name for "../同级/a.txt" still contains
    // the "..".
    const auto inFolder = [this](const char* relative) {
        return utf8FromPath(folder.path() / utf8Path(relative));
    };
    EXPECT_EQ(shell.opened,
              (std::vector<std::string>{inFolder("工具/启动.sh"), inFolder(" \"/opt/app\" -x"),
                                        inFolder("../同级/a.txt"), inFolder("C:\\a.exe")}));
}

TEST_F(DispatcherTest, PasteSendsCtrlVWhileTheTextIsOnTheClipboardThenPutsTheOldTextBack) {
    // Set on the inner clipboard, not through the journaling one. The preparation therefore
    // appears in the history but not in the journal.
    clipboard.setText("原来的文字");
    run("txt_ 粘贴,  的文字 ");
    // The old text goes back only once the paste was served.
    EXPECT_EQ(journal(), (Journal{"setText\t 粘贴,  的文字 ", "Send\t^v", "waitUntilRead",
                                  "setText\t原来的文字"}));
    // The closing state alone would also hold if the paste had never touched the clipboard; the
    // history below shows the text was really there in between.
    EXPECT_EQ(clipboard.text(), "原来的文字");
    EXPECT_EQ(clipboard.history(),
              (std::vector<std::string>{"原来的文字", " 粘贴,  的文字 ", "原来的文字"}));
}

// An empty clipboard is restored like any other content: the empty string is written back, so
// "abc" does not stay behind.
TEST_F(DispatcherTest, PasteWithAnEmptyClipboardLeavesItEmpty) {
    run("txt_abc");
    EXPECT_EQ(clipboard.text(), "");
    EXPECT_EQ(clipboard.history(), (std::vector<std::string>{"abc", ""}));
}

// As on a Wayland session: the library types the text and pastes through the compositor's
// clipboard what it cannot type; ours stays as it was.
TEST_F(DispatcherTest, OnTheLibrarysRouteTextIsTypedAsWrittenAndOurClipboardIsLeftAlone) {
    // Has to be set before the first run, since that is when the dispatcher is built from the
    // fixture's services.
    textRoute = TextRoute::AutomationKeys;
    clipboard.setText("原来的文字");
    run("txt_北京 {1+1}!^");
    // Characters with a meaning in key syntax are wrapped in braces one by one, so "{1+1}" becomes
    // "{{}1{+}1{}}". The missing setText and waitUntilRead lines show that the clipboard steps
    // were not taken.
    EXPECT_EQ(journal(), (Journal{"Send\t北京 {{}1{+}1{}}{!}{^}"}));
    EXPECT_EQ(clipboard.history(), (std::vector<std::string>{"原来的文字"}));
}

// The class is compared as a whole: "XTermX" gets the default ^v although it starts with "XTerm".
// An empty class gets the default too. In this table fromSelection is true exactly where the keys
// are +{INSERT}.
TEST(PasteKeys, FollowTheClassOfTheActiveWindow) {
    const struct {
        const char* windowClass;
        const char* keys;
        bool fromSelection;
    } cases[] = {
        {"", "^v", false},
        {"firefox", "^v", false},
        {"XTerm", "+{INSERT}", true},
        {"xterm", "+{INSERT}", true},
        {"URxvt", "+{INSERT}", true},
        {"Gnome-terminal", "^+v", false},
        {"konsole", "^+v", false},
        {"Xfce4-terminal", "^+v", false},
        {"XTermX", "^v", false},
    };
    for (const auto& c : cases) {
        const PasteKeys keys = pasteKeysFor(c.windowClass);
        EXPECT_EQ(keys.keys, c.keys) << c.windowClass;
        EXPECT_EQ(keys.fromSelection, c.fromSelection) << c.windowClass;
    }
}

TEST_F(DispatcherTest, AFailingBuiltInDoesNotReachTheCaller) {
    // The runner writes its journal line before it throws, so that line proves the exception was
    // raised and then held back by the dispatcher.
    EXPECT_NO_THROW(run("com_" + builtIns.failingName));
    // Sent through the same dispatcher, to show that it still works after the exception.
    run("key_a");
    EXPECT_EQ(journal(), (Journal{"runBuiltIn\t" + builtIns.failingName, "Send\ta"}));
}

// Without a browser a web_ entry says so; with one it says nothing.
TEST_F(DispatcherTest, AWebAddressNoBrowserTookIsSaid) {
    run("web_www.example.org");
    EXPECT_TRUE(dialogs.shown.empty());
    // From here on the double reports that the address could not be opened.
    hyperlink.opens = false;
    run("web_www.example.org");
    run("web_");
    // Three runs, one message: the first was opened, and the empty address of the last is passed
    // over silently.
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"没有找到网页浏览器，无法打开“www.example.org”。请先安装一个"
                                       "网页浏览器（例如 Firefox）。"});
    // The refused attempt is recorded as well, the empty one is not: two entries from three runs.
    EXPECT_EQ(hyperlink.opened.size(), 2u);
}

TEST_F(DispatcherTest, WithoutTheAutomationLibraryEveryCommandIsSilentAndTheCallerGoesOn) {
    // Must come before the first run, because the fixture creates the binding at first use.
    folder.removeAutomationLibrary();
    // The batch mixes two steps that need the library with one that does not. Only the com_ step
    // can leave a line, and its presence shows that the silent steps before it did not end the
    // batch.
    writeBatch("批", "key_a\r\nmou_l,1,2\r\ncom_回收站\r\n");
    clipboard.setText("旧");
    for (const char* text : {"key_^v", "mou_l, , ", "mou_r,3,4", "txt_新", "bat_批",
                             "exe_/bin/true", "web_http://example.com/", "com_我的电脑"}) {
        run(text);
    }
    // Only the doubles of this test wrote into the journal; the library is not there.
    EXPECT_EQ(journal(), (Journal{"setText\t新", "waitUntilRead", "setText\t旧",
                                  "runBuiltIn\t回收站", "runBuiltIn\t我的电脑"}));
    // The paste still swaps the text in and back, though its key stroke goes nowhere.
    EXPECT_EQ(clipboard.text(), "旧");
    EXPECT_EQ(shell.opened, (std::vector<std::string>{"/bin/true"}));
    EXPECT_EQ(hyperlink.opened, (std::vector<Link>{{LinkKind::WebAddress, "http://example.com/"}}));
}

}  // namespace
}  // namespace orvoca::test
