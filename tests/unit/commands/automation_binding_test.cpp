// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "commands/automation_binding.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {
namespace {

// Exercises AutomationBinding against a library in the program folder that writes a journal line
// for each call: the function name, then its arguments, separated by tabs. The table in everyCall
// pairs the calls with their expected lines. It is used once per row with the library in place,
// and again as a whole to show that a missing library or function turns calls into no-ops. The
// answers the library gives are set through environment variables.
struct CallCase {
    const char* name;
    std::function<void(const AutomationBinding&)> call;
    std::string journalLine;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter, which would
// otherwise appear as raw bytes.
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

// The suite below needs the table during static initialisation. A static local is built on first
// use, so it does not depend on the order in which globals are initialised.
const std::vector<CallCase>& everyCall() {
    // The window functions that take a title are called with one argument, yet their lines end in
    // another tab: the library receives an empty second argument. With an empty title, winShow
    // therefore gives "WinShow" and two tabs.
    static const std::vector<CallCase> calls{
        {"Send", [](const auto& a) { a.send("^v{ENTER}你好"); }, "Send\t^v{ENTER}你好"},
        {"MouseGetPosX", [](const auto& a) { a.mouseGetPosX(); }, "MouseGetPosX"},
        {"MouseGetPosY", [](const auto& a) { a.mouseGetPosY(); }, "MouseGetPosY"},
        {"LeftClick", [](const auto& a) { a.leftClick(12, -3); }, "LeftClick\t12\t-3"},
        {"RightClick", [](const auto& a) { a.rightClick(-7, 400); }, "RightClick\t-7\t400"},
        {"SetCapslockState", [](const auto& a) { a.setCapslockState(1); }, "SetCapslockState\t1"},
        {"BlockInput", [](const auto& a) { a.blockInput(0); }, "BlockInput\t0"},
        {"WinMinimizeAll", [](const auto& a) { a.winMinimizeAll(); }, "WinMinimizeAll"},
        {"WinMaximize", [](const auto& a) { a.winMaximize("记事本"); }, "WinMaximize\t记事本\t"},
        {"WinMinimize", [](const auto& a) { a.winMinimize("a b"); }, "WinMinimize\ta b\t"},
        {"WinClose", [](const auto& a) { a.winClose("标题"); }, "WinClose\t标题\t"},
        {"WinHide", [](const auto& a) { a.winHide("标题"); }, "WinHide\t标题\t"},
        {"WinShow", [](const auto& a) { a.winShow(""); }, "WinShow\t\t"},
        {"WinGetActiveTitle", [](const auto& a) { a.winGetActiveTitle(); }, "WinGetActiveTitle"},
    };
    return calls;
}

class EachCall : public ::testing::TestWithParam<CallCase> {};
INSTANTIATE_TEST_SUITE_P(AutomationBinding, EachCall, ::testing::ValuesIn(everyCall()));

TEST_P(EachCall, ReachesTheLibraryWithItsArguments) {
    // A new folder for each row starts with a new journal, so the comparison below also proves
    // that the call reached the library exactly once.
    TestProgramFolder folder;
    AutomationBinding automation(folder.path());
    GetParam().call(automation);
    EXPECT_EQ(folder.journal(), std::vector<std::string>{GetParam().journalLine});
}

TEST(AutomationBinding, ReturnsTheLibrarysAnswers) {
    TestProgramFolder folder;
    AutomationBinding automation(folder.path());
    // Set after the binding was built, so the answers have to be fetched at the time of the call.
    // The negative value shows that the sign survives.
    setenv("ORVOCA_JOURNAL_MOUSE_X", "-15", 1);
    setenv("ORVOCA_JOURNAL_MOUSE_Y", "768", 1);
    setenv("ORVOCA_JOURNAL_ACTIVE_TITLE", "无标题 - 记事本", 1);
    EXPECT_EQ(automation.mouseGetPosX(), -15);
    EXPECT_EQ(automation.mouseGetPosY(), 768);
    EXPECT_EQ(automation.winGetActiveTitle(), "无标题 - 记事本");
    // A longer title comes back cut to the buffer's 255 bytes.
    setenv("ORVOCA_JOURNAL_ACTIVE_TITLE", std::string(300, 't').c_str(), 1);
    // 300 letters go in and kActiveTitleBytes of them come back, with no stray byte at the end.
    EXPECT_EQ(automation.winGetActiveTitle(), std::string(kActiveTitleBytes, 't'));
    // The variables belong to the whole process and would otherwise affect later tests.
    unsetenv("ORVOCA_JOURNAL_MOUSE_X");
    unsetenv("ORVOCA_JOURNAL_MOUSE_Y");
    unsetenv("ORVOCA_JOURNAL_ACTIVE_TITLE");
}

TEST(AutomationBinding, WithoutTheLibraryEveryCallDoesNothing) {
    TestProgramFolder folder;
    // Removed before the binding is constructed, so there is no moment at which it could load the
    // library.
    folder.removeAutomationLibrary();
    AutomationBinding automation(folder.path());
    // The calls have nothing to compare; they must merely return without a crash or an exception.
    for (const CallCase& c : everyCall()) c.call(automation);
    EXPECT_EQ(automation.mouseGetPosX(), 0);
    EXPECT_EQ(automation.mouseGetPosY(), 0);
    EXPECT_EQ(automation.winGetActiveTitle(), "");
    EXPECT_FALSE(std::filesystem::exists(folder.journalFile()));
}

TEST(AutomationBinding, AMissingFunctionDoesNothingWhileTheOthersWork) {
    TestProgramFolder folder;
    // The regular library has to go first, because create_symlink fails when the name already
    // exists.
    folder.removeAutomationLibrary();
    std::filesystem::create_symlink(ORVOCA_PARTIAL_CONTROL_LIBRARY,
                                    folder.path() / kAutomationLibraryFileName);
    AutomationBinding automation(folder.path());
    for (const CallCase& c : everyCall()) c.call(automation);
    // 41 is the answer of the partial library, which proves that it was loaded. The 0 and the
    // empty title below are the defaults for functions it lacks.
    EXPECT_EQ(automation.mouseGetPosX(), 41);
    EXPECT_EQ(automation.mouseGetPosY(), 0);
    EXPECT_EQ(automation.winGetActiveTitle(), "");
}

TEST(AutomationBinding, LoadsTheLibraryOfItsOwnProgramFolderOnly) {
    // This folder does have the library. If the binding searched beyond the folder it was given,
    // the call could leave a line in one of the two journals.
    TestProgramFolder withLibrary;
    TestProgramFolder without;
    without.removeAutomationLibrary();
    AutomationBinding automation(without.path());
    automation.send("a");
    EXPECT_FALSE(std::filesystem::exists(withLibrary.journalFile()));
    EXPECT_FALSE(std::filesystem::exists(without.journalFile()));
}

}  // namespace
}  // namespace orvoca::test
