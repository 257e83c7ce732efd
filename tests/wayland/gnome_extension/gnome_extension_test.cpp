// SPDX-License-Identifier: GPL-3.0-or-later
// GNOME Shell of the harness, which started with windows@orvoca turned on.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <functional>

#include "platform/fake/memory_settings.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/qt/gnome_extension_state.h"
#include "platform/linux/qt/qt_desktop_shell.h"
#include "windows/windows_extension_offer.h"

namespace orvoca::test {
namespace {

// Qt keeps using argc and argv for as long as the application lives, so they are static like it.
// The first call builds it, later calls return the same one, and it is never deleted.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "gnome_extension_wayland_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// Reads the state afresh about every 50 ms and returns true at the first match, at once if it
// already holds. Past 10 seconds it returns false, so a change that never comes fails the test
// instead of hanging it.
bool becomes(ExtensionState expected) {
    QElapsedTimer timer;
    timer.start();
    while (windowsExtensionState() != expected) {
        if (timer.elapsed() > 10000) return false;
        QThread::msleep(50);
    }
    return true;
}

TEST(WindowsExtensionOnGnome, AStartThatFindsItOffAsksAndYesTurnsItOn) {
    application();
    ASSERT_EQ(windowsExtensionState(), ExtensionState::On);
    // As it is after installing the package and logging in again.
    ASSERT_EQ(QProcess::execute(QStringLiteral("gnome-extensions"),
                                {QStringLiteral("disable"), QString::fromUtf8(kWindowsExtension)}),
              0);
    ASSERT_TRUE(becomes(ExtensionState::Off));

    MemorySettings settings;
    ScriptedDialogs dialogs;
    dialogs.answers = {MessageAnswer::Yes};
    QtDesktopShell shell;
    offerWindowsExtension(windowsExtensionState(), settings, dialogs, shell);
    EXPECT_EQ(dialogs.shown.size(), 1U);
    // This also leaves the extension on for the next test, which expects On under this desktop's
    // own name.
    EXPECT_TRUE(becomes(ExtensionState::On));
}

TEST(WindowsExtensionOnGnome, IsNotAskedAboutOnOtherDesktops) {
    application();
    const char* named = std::getenv("XDG_CURRENT_DESKTOP");
    ASSERT_NE(named, nullptr);
    // Copied because setenv below may invalidate the pointer getenv gave.
    const std::string desktop = named;
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    EXPECT_EQ(windowsExtensionState(), ExtensionState::NotHere);
    // The variable is a colon-separated list: GNOME becomes ubuntu:GNOME here, and the desktop
    // must still be recognised.
    setenv("XDG_CURRENT_DESKTOP", ("ubuntu:" + desktop).c_str(), 1);
    EXPECT_EQ(windowsExtensionState(), ExtensionState::On);
    // The checks above are EXPECT, not ASSERT, so a failing one still reaches this line and later
    // tests see the real desktop.
    setenv("XDG_CURRENT_DESKTOP", desktop.c_str(), 1);
}

}  // namespace
}  // namespace orvoca::test
