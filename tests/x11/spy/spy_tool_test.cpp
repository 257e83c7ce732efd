// SPDX-License-Identifier: GPL-3.0-or-later
// 开启监控 with the real orvoca-spy of the program folder: the tool follows the pointer over a
// known window and shows its title and the mouse command coordinates; the windows it hid come
// back, the last hidden first, when the tool is closed.

#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <cstdlib>

#include "editor/aids/editor_aid_windows.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/x11/x11_pointer_input.h"
#include "tests/support/show_order.h"
#include "tests/support/x11/client_window.h"
#include "tests/support/x11/x_observer.h"
#include "tests/x11/paste/target_process.h"
#include "tests/x11/spy/x_windows.h"

namespace orvoca::test {
namespace {

// The tool's window once it is up; a failure when it does not come.
std::optional<std::pair<unsigned long, std::string>> waitForTool(XWindows& x) {
    std::optional<std::pair<unsigned long, std::string>> tool;
    processEventsUntil([&] { return (tool = x.findByTitlePrefix("窗口信息")).has_value(); },
                       std::chrono::seconds(20));
    if (!tool) ADD_FAILURE() << "the tool's window did not come";
    return tool;
}

// Repeats act until the tool ends, as the tool takes the pointer only once its window is on the
// screen. A tool still there after 20 goes is a failure, and is closed so that the test ends.
void actUntilToolEnds(XWindows& x, const std::function<void()>& act) {
    for (int i = 0; i < 20 && x.findByTitlePrefix("窗口信息"); ++i) {
        act();
        processEventsUntil([&] { return !x.findByTitlePrefix("窗口信息"); },
                           std::chrono::milliseconds(500));
    }
    if (const auto tool = x.findByTitlePrefix("窗口信息")) {
        ADD_FAILURE() << "the tool took none of 20 goes";
        x.close(tool->first);
    }
}

TEST(WindowInfoTool, ShowsTheWindowUnderThePointerAndBringsTheHiddenWindowsBack) {
    xApplication();
    const char* programFolder = std::getenv("ORVOCA_PROGRAM_DIR");
    ASSERT_NE(programFolder, nullptr);
    ScriptedDialogs dialogs;
    EditorAidWindows aids(DataPaths(programFolder), dialogs);

    QWidget main;
    main.setObjectName(QStringLiteral("main"));
    main.setWindowTitle(QStringLiteral("主窗口"));
    main.setGeometry(600, 500, 300, 200);
    QDialog editor(&main);
    editor.setObjectName(QStringLiteral("editor"));
    editor.setWindowTitle(QStringLiteral("编辑窗口"));
    main.show();
    editor.show();
    XObserver observer;
    ASSERT_TRUE(processEventsUntil(
        [&] { return observer.isManaged(main.winId()) && observer.isManaged(editor.winId()); },
        std::chrono::seconds(10)));
    ClientWindow target("目标窗口 target");
    ShowOrder order;
    main.installEventFilter(&order);
    editor.installEventFilter(&order);

    XWindows x;
    bool hiddenWhileRunning = false;
    std::string toolTitle;
    std::string expectedTitle;
    QTimer::singleShot(0, [&] {
        // Inside 开启监控: the tool is up and the editor's windows are out of the way.
        const auto tool = waitForTool(x);
        if (!tool) return;
        hiddenWhileRunning = !main.isVisible() && !editor.isVisible() &&
                             !observer.isViewable(main.winId()) &&
                             !observer.isViewable(editor.winId());
        observer.activate(target.window());
        const ScreenPoint corner = observer.clientCorner(target.window());
        observer.warpPointer({corner.x + 50, corner.y + 60});
        const ScreenPoint frame = observer.frameCorner(target.window());
        expectedTitle = "窗口信息：目标窗口 target（相对坐标 " +
                        std::to_string(corner.x + 50 - frame.x) + ", " +
                        std::to_string(corner.y + 60 - frame.y) + "）";
        processEventsUntil([&] { return (toolTitle = x.title(tool->first)) == expectedTitle; },
                           std::chrono::seconds(10));
        order.shown.clear();
        x.close(tool->first);
    });
    aids.launchWindowInfoTool({&editor, &main});

    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_EQ(toolTitle, expectedTitle);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(order.shown, (std::vector<std::string>{"main", "editor"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

// 选取窗口 in the editor, with a Qt program whose class is gnome-terminal beside it.
class ChoosingAWindow : public ::testing::Test {
protected:
    // Runs act on the terminal's window, once the tool is up, until the tool ends; before that,
    // ready.
    void whileToolRuns(
        const std::function<void()>& act, const std::function<void()>& ready = [] {}) {
        QTimer::singleShot(0, [&, act, ready] {
            if (!waitForTool(x)) return;
            ready();
            const ScreenPoint corner = observer.clientCorner(std::stoul(*window));
            observer.warpPointer({corner.x + 40, corner.y + 10});  // a line edit: 22 high
            actUntilToolEnds(x, act);
        });
    }
    void click() {
        pointer->press(PointerButton::Left);
        pointer->release(PointerButton::Left);
    }

    QApplication& application = xApplication();
    const char* programFolder = std::getenv("ORVOCA_PROGRAM_DIR");
    ScriptedDialogs dialogs;
    EditorAidWindows aids{DataPaths(programFolder != nullptr ? programFolder : ""), dialogs};
    QWidget editor;
    XObserver observer;
    TargetProcess terminal{"gnome-terminal"};
    std::optional<std::string> window = terminal.next("ready");
    std::unique_ptr<PointerInput> pointer = connectX11PointerInput();
    XWindows x;
};

// The tool holds the pointer, and a click on a window gives its class; a press of Escape gives
// none.
TEST_F(ChoosingAWindow, GivesTheClassOfTheClickedWindowAndEscapeNone) {
    ASSERT_NE(programFolder, nullptr);
    ASSERT_TRUE(window);
    ASSERT_TRUE(pointer);
    editor.setWindowTitle(QStringLiteral("编辑窗口"));
    editor.setGeometry(50, 50, 200, 100);
    editor.show();

    whileToolRuns([&] { click(); });
    EXPECT_EQ(aids.chooseWindowClass({&editor}), "gnome-terminal");
    EXPECT_TRUE(editor.isVisible());

    whileToolRuns([&] {
        observer.pressKey("Escape", true);
        observer.pressKey("Escape", false);
    });
    EXPECT_EQ(aids.chooseWindowClass({&editor}), std::nullopt);
    EXPECT_TRUE(dialogs.shown.empty());
}

// Another program holds the pointer while the tool comes up (a menu, a drag, a click still being
// handled on a busy desktop): once it lets go, the tool takes the pointer and a click chooses.
TEST_F(ChoosingAWindow, TakesThePointerOnceAnotherProgramLetsGoOfIt) {
    ASSERT_NE(programFolder, nullptr);
    ASSERT_TRUE(window);
    ASSERT_TRUE(pointer);
    XWindows otherProgram;
    ASSERT_TRUE(otherProgram.holdPointer());

    whileToolRuns([&] { click(); },
                  [&] {
                      // The tool has tried by the time it holds the keyboard.
                      EXPECT_TRUE(processEventsUntil([&] { return x.keyboardHeld(); },
                                                     std::chrono::seconds(10)));
                      otherProgram.releasePointer();
                  });
    EXPECT_EQ(aids.chooseWindowClass({}), "gnome-terminal");
}

}  // namespace
}  // namespace orvoca::test
