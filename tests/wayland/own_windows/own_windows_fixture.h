// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our windows in this process on the harness's compositor, beside the Wayland test client; the
// compositor is asked through the program folder's automation library, as the programs do.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "commands/automation_binding.h"
#include "platform/linux/os/window_system_choice.h"
#include "tests/support/wayland/wayland_client.h"

namespace orvoca::test {

inline std::filesystem::path programFolder() {
    const char* folder = std::getenv("ORVOCA_PROGRAM_DIR");
    return folder != nullptr ? folder : "";
}

inline bool withXWayland() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The programs' own start: the window system chosen before the application exists.
inline QApplication& ownWindowsApplication() {
    static int argc = 1;
    static char name[] = "own_windows_wayland_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        chooseWindowSystem();
        // The settings file of the main window's tests, never the user's.
        static QTemporaryDir config;
        setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
        // XWayland adds its pointer when the compositor's seat gains one, with the first
        // pointer event; Qt leaks the pointer it knew before on that change.
        AutomationBinding(programFolder()).leftClick(0, 0);
        // Never destroyed: Qt's input devices must not be torn down by the exit handlers.
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Runs Qt's events until condition holds (true) or limit has passed.
inline bool processEventsUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds limit = kWaylandWaitLimit) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limit.count()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

class OwnWindowsFixture : public ::testing::Test {
protected:
    static constexpr const char* kClientTitle = "测试窗口 own windows";
    static constexpr const char* kClientClass = "orvoca.test-client";

    OwnWindowsFixture() { ownWindowsApplication(); }
    void SetUp() override {
        client = std::make_unique<WaylandClient>(kClientTitle, kClientClass);
        // GNOME Shell starts in the overview, which holds the keyboard until Escape.
        static bool leftOverview = false;
        if (!leftOverview && std::getenv("ORVOCA_TEST_COMPOSITOR") != nullptr &&
            std::string(std::getenv("ORVOCA_TEST_COMPOSITOR")).starts_with("gnome")) {
            automation.send("{ESC}");
            leftOverview = true;
        }
        ASSERT_TRUE(client->waitUntilActive());
    }

    AutomationBinding automation{programFolder()};
    std::unique_ptr<WaylandClient> client;
};

}  // namespace orvoca::test
