// SPDX-License-Identifier: GPL-3.0-or-later
// 关机's countdown on a real X server while another program's window has the focus: the key or
// click the user makes there reaches the countdown, which stops, and the other window gets none.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "platform/fake/recording_power_control.h"
#include "tests/support/x11/client_window.h"
#include "windows/power_countdown.h"
// After gtest and Qt: Xlib defines None and others as macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace orvoca::test {
namespace {

QApplication& xcbApplication() {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "power_countdown_x11_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's input devices must not be torn down by the exit handlers.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// What a user does on the screen, through the X server's test extension.
void userKey(Display* d) {
    const KeyCode a = XKeysymToKeycode(d, XK_a);
    XTestFakeKeyEvent(d, a, True, CurrentTime);
    XTestFakeKeyEvent(d, a, False, CurrentTime);
    XFlush(d);
}

void userClickAt(Display* d, Window w) {
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 20, 20, &x, &y, &child);
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

TEST(PowerCountdownOnX, AKeyOrAClickInAnotherWindowStopsIt) {
    xcbApplication();
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    ClientWindow other("正在编辑的文档");
    RecordingPowerControl power;
    // Long enough that a way that does not reach the countdown is seen running out.
    PowerCountdown countdown(power, std::chrono::seconds(8));
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"a key", [&] { userKey(d); }},
        {"a click", [&] { userClickAt(d, other.window()); }},
    };
    for (const auto& [way, act] : ways) {
        other.clear();
        bool acted = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* window = QApplication::activeModalWidget();
            // Once the countdown is on the screen and holds keyboard and pointer.
            if (acted || window == nullptr || !window->isVisible() ||
                QWidget::keyboardGrabber() != window)
                return;
            acted = true;
            QTimer::singleShot(300, act);  // the grab has reached the server by then
        });
        poll.start();
        countdown.powerOff();
        poll.stop();
        EXPECT_TRUE(acted) << way;
        EXPECT_TRUE(power.calls.empty()) << way << ": the countdown ran out";
        other.read();
        EXPECT_TRUE(other.keyEvents().empty()) << way;
        EXPECT_TRUE(other.buttons().empty()) << way;
        power.calls.clear();
    }
    XCloseDisplay(d);
}

}  // namespace
}  // namespace orvoca::test
