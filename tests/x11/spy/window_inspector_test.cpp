// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 window inspector against real windows: what is under the pointer, and coordinates
// relative to the active window exactly as the automation library counts them for mou_.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QWidget>

#include "automation/control.h"
#include "platform/linux/x11/x11_window_inspector.h"
#include "tests/support/x11/client_window.h"
#include "tests/support/x11/x_observer.h"
#include "tests/x11/spy/x_windows.h"

namespace orvoca::test {
namespace {

// The client corner plus a known offset fixes where the pointer stands, and each reading is
// checked against that point, the window's frame or the automation library.
TEST(WindowInspector, ReadsTheWindowUnderThePointerAndMouseCommandCoordinates) {
    ClientWindow client("检查目标 inspector");
    XObserver observer;
    // Must come before the reading: relative coordinates count from the active window, so with
    // another one active the frame arithmetic below would not match.
    ASSERT_TRUE(observer.activate(client.window()));
    const ScreenPoint corner = observer.clientCorner(client.window());
    observer.warpPointer({corner.x + 30, corner.y + 40});
    auto inspector = connectX11WindowInspector();
    ASSERT_NE(inspector, nullptr);

    const auto reading = inspector->read(0);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->onScreen, (DesktopPoint{corner.x + 30, corner.y + 40}));
    const ScreenPoint frame = observer.frameCorner(client.window());
    // Counted from the corner of the frame, not of the client area. With the frame at (100, 100)
    // and the client at (105, 130), the pointer is at (135, 170) and the relative point is (35,
    // 70).
    EXPECT_EQ(reading->relative, (DesktopPoint{corner.x + 30 - frame.x, corner.y + 40 - frame.y}));
    // The library is asked afresh here, so the pointer must not move between the reading and this
    // line.
    EXPECT_EQ(reading->relative, (DesktopPoint{AUTOIT_MouseGetPosX(), AUTOIT_MouseGetPosY()}));
    ASSERT_TRUE(reading->underPointer.has_value());
    EXPECT_EQ(reading->underPointer->id, client.window());
    EXPECT_EQ(reading->underPointer->title, "检查目标 inspector");
    ASSERT_TRUE(reading->active.has_value());
    EXPECT_EQ(reading->active->id, client.window());

    // Looked through, the window gives way to what lies below it: here the bare screen.
    const auto through = inspector->read(client.window());
    ASSERT_TRUE(through.has_value());
    // Holds both when nothing is reported under the pointer and when another window is; only the
    // skipped window itself may not come back.
    EXPECT_FALSE(through->underPointer.has_value() && through->underPointer->id == client.window());
}

TEST(WindowInspector, ReadsClassAndProcessOfAToolkitWindow) {
    xApplication();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt 窗口"));
    window.setGeometry(500, 300, 200, 150);
    window.show();
    XObserver observer;
    // Events have to be processed while waiting, since the window belongs to this very process.
    // Its corner is asked for only once the window manager has taken it on.
    ASSERT_TRUE(processEventsUntil([&] { return observer.isManaged(window.winId()); },
                                   std::chrono::seconds(10)));
    const ScreenPoint corner = observer.clientCorner(window.winId());
    observer.warpPointer({corner.x + 10, corner.y + 10});

    const auto reading = connectX11WindowInspector()->read(0);
    ASSERT_TRUE(reading && reading->underPointer);
    EXPECT_EQ(reading->underPointer->title, "Qt 窗口");
    // Qt takes the class from the argv[0] that xApplication passes, so the name there and this one
    // must change together.
    EXPECT_EQ(reading->underPointer->className, "spy_x11_test");
    EXPECT_EQ(reading->underPointer->processId, static_cast<long>(getpid()));
    EXPECT_EQ(reading->underPointer->processName, "spy_x11_test");
}

}  // namespace
}  // namespace orvoca::test
