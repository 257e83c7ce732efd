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
#include "tests/support/show_order.h"
#include "tests/x11/control/harness/client_window.h"
#include "tests/x11/control/harness/x_observer.h"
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

}  // namespace
}  // namespace orvoca::test
