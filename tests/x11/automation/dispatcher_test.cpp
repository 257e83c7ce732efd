// SPDX-License-Identifier: GPL-3.0-or-later
// The whole path without the journal: a command text through the dispatcher, the binding
// that loads libcontrol.so by file name from the program folder, and the X server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "commands/automation_binding.h"
#include "commands/command_dispatcher.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/queued_step_scheduler.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "tests/support/x11/client_window.h"
#include "tests/support/x11/x_observer.h"

namespace orvoca::test {
namespace {

class NoBuiltIns final : public BuiltInRunner {
public:
    void runBuiltIn(const std::string&) override {}
};

class DispatchedKeys : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(observer.activate(client.window())); }

    // Runs the command, then a marker key command, and gives what was typed before the marker.
    std::string typedBy(const std::string& commandText) {
        client.clear();
        CommandDispatcher dispatcher(CommandServices{automation, clipboard, shell, hyperlink,
                                                     builtIns, DataPaths(programFolder), steps,
                                                     dialogs});
        dispatcher.executeCommand(commandText);
        dispatcher.executeCommand("key_`");
        client.waitFor([&] {
            return !client.text().empty() && client.text().back() == '`' &&
                   !client.keyEvents().empty() && client.keyEvents().back() == "release grave";
        });
        std::string text = client.text();
        if (!text.empty() && text.back() == '`') text.pop_back();
        return text;
    }

    const std::filesystem::path programFolder{std::getenv("ORVOCA_PROGRAM_DIR")};
    AutomationBinding automation{programFolder};
    MemoryClipboard clipboard;
    RecordingDesktopShell shell;
    RecordingHyperlink hyperlink;
    NoBuiltIns builtIns;
    QueuedStepScheduler steps;
    ScriptedDialogs dialogs;
    XObserver observer;
    ClientWindow client{"命令目标"};
};

TEST_F(DispatchedKeys, KeyCommandsTypeIntoTheFocusedWindow) {
    typedBy("");  // the client's first key
    EXPECT_EQ(typedBy("key_中文abc{ENTER}+x\\t{ASC 65}"), "中文abc\nX\tA");
    EXPECT_EQ(typedBy("key_{CTRLDOWN}{CTRLUP}ok"), "ok");
    EXPECT_TRUE(observer.pressedKeycodes().empty());
}

TEST_F(DispatchedKeys, AHoldInOneCommandLastsIntoTheNextOnes) {
    typedBy("");  // the client's first key
    CommandDispatcher dispatcher(CommandServices{automation, clipboard, shell, hyperlink, builtIns,
                                                 DataPaths(programFolder), steps, dialogs});
    client.clear();
    // A batch of these three lines is a Ctrl+click.
    dispatcher.executeCommand("key_{CTRLDOWN}");
    dispatcher.executeCommand("mou_l,60,70");
    dispatcher.executeCommand("key_{CTRLUP}");
    ASSERT_TRUE(client.waitFor([&] { return !client.buttons().empty(); }));
    EXPECT_EQ(client.buttons().front().modifiers, 4u);  // ControlMask
    EXPECT_TRUE(observer.pressedKeycodes().empty());
}

TEST_F(DispatchedKeys, TheActiveTitleComesThroughTheBinding) {
    EXPECT_EQ(automation.winGetActiveTitle(), "命令目标");
}

}  // namespace
}  // namespace orvoca::test

namespace orvoca::test {
namespace {

TEST(AutomationLibrary, LetsGoOfHeldKeysAndGivesLentKeycodesBackWhenUnloaded) {
    XObserver observer;
    const auto map = observer.keyboardMapping();
    {
        AutomationBinding automation{std::filesystem::path(std::getenv("ORVOCA_PROGRAM_DIR"))};
        automation.send("{CTRLDOWN}{SHIFTDOWN}中");
        EXPECT_TRUE(observer.isKeyDown("Control_L"));
        EXPECT_NE(observer.keyboardMapping(), map);
    }
    EXPECT_TRUE(observer.pressedKeycodes().empty());
    EXPECT_EQ(observer.keyboardMapping(), map);
}

}  // namespace
}  // namespace orvoca::test
