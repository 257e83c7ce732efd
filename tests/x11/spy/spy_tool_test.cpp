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
        std::optional<std::pair<unsigned long, std::string>> tool;
        processEventsUntil([&] { return (tool = x.findByTitlePrefix("窗口信息")).has_value(); },
                           std::chrono::seconds(20));
        if (!tool) {
            ADD_FAILURE() << "the tool's window did not come";
            return;
        }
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

// 选取窗口 in the editor: the tool holds the pointer, and a click on a window gives its class; a
// press of Escape gives none. Each action is repeated until the tool ends, as the tool takes the
// pointer only once its window is on the screen.
TEST(WindowInfoTool, ChoosingGivesTheClassOfTheClickedWindowAndEscapeNone) {
    xApplication();
    const char* programFolder = std::getenv("ORVOCA_PROGRAM_DIR");
    ASSERT_NE(programFolder, nullptr);
    ScriptedDialogs dialogs;
    EditorAidWindows aids(DataPaths(programFolder), dialogs);
    QWidget editor;
    editor.setWindowTitle(QStringLiteral("编辑窗口"));
    editor.setGeometry(50, 50, 200, 100);
    editor.show();
    XObserver observer;
    TargetProcess terminal("gnome-terminal");
    const auto window = terminal.next("ready");
    ASSERT_TRUE(window);
    const auto pointer = connectX11PointerInput();
    ASSERT_TRUE(pointer);
    XWindows x;

    const auto whileToolRuns = [&](const std::function<void()>& act) {
        QTimer::singleShot(0, [&, act] {
            std::optional<std::pair<unsigned long, std::string>> tool;
            processEventsUntil([&] { return (tool = x.findByTitlePrefix("窗口信息")).has_value(); },
                               std::chrono::seconds(20));
            if (!tool) {
                ADD_FAILURE() << "the tool's window did not come";
                return;
            }
            const ScreenPoint corner = observer.clientCorner(std::stoul(*window));
            observer.warpPointer({corner.x + 40, corner.y + 10});  // a line edit: 22 high
            for (int i = 0; i < 20 && x.findByTitlePrefix("窗口信息"); ++i) {
                act();
                processEventsUntil([&] { return !x.findByTitlePrefix("窗口信息"); },
                                   std::chrono::milliseconds(500));
            }
        });
    };
    whileToolRuns([&] {
        pointer->press(PointerButton::Left);
        pointer->release(PointerButton::Left);
    });
    EXPECT_EQ(aids.chooseWindowClass({&editor}), "gnome-terminal");
    EXPECT_TRUE(editor.isVisible());

    whileToolRuns([&] {
        observer.pressKey("Escape", true);
        observer.pressKey("Escape", false);
    });
    EXPECT_EQ(aids.chooseWindowClass({&editor}), std::nullopt);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace orvoca::test
