// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QWindow>

#include "tests/gui/support/window_harness.h"
#include "tests/wayland/own_windows/own_windows_fixture.h"

namespace orvoca::test {
namespace {

using MainWindowOnWayland = OwnWindowsFixture;

TEST_F(MainWindowOnWayland, ShowsAsTheActiveWindowAndComesBackFromTheTray) {
    WindowHarness h;
    // The program names its window once a scheme is loaded; here it gets a name of its own.
    const std::string title = "语音控制 主窗口";
    h.window.setWindowTitle(QString::fromStdString(title));
    h.window.show();
    EXPECT_TRUE(processEventsUntil([&] { return automation.winGetActiveTitle() == title; }))
        << "active: " << automation.winGetActiveTitle();
    h.window.hide();
    EXPECT_TRUE(processEventsUntil([&] { return automation.winGetActiveTitle() != title; }));
    h.window.restoreWindow();
    EXPECT_TRUE(processEventsUntil([&] { return automation.winGetActiveTitle() == title; }))
        << "active: " << automation.winGetActiveTitle();
}

// The bus name of this process's item on the desktop's tray, if it shows one. The tray's
// watcher names each item by a bus name, with its path after "@" or "/" where it gives one.
QString ourTrayItem() {
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                           QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.kde.StatusNotifierWatcher"));
    for (const QString& item : watcher.property("RegisteredStatusNotifierItems").toStringList()) {
        const QString name = item.section(QRegularExpression(QStringLiteral("[@/]")), 0, 0);
        const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(name);
        if (pid.isValid() && pid.value() == static_cast<uint>(getpid())) return name;
    }
    return {};
}

// Where the desktop hosts StatusNotifierItems (sway's bar, GNOME Shell with its tray extension),
// our icon is among them, and activating it, as a click on it does, brings the hidden window
// back on the desktop. Whether the desktop then gives it the focus is the desktop's choice
// (GNOME Shell may keep it with the active window when no user input came first).
TEST_F(MainWindowOnWayland, TheTrayIconIsOnTheDesktopsTrayAndAClickOnItBringsTheWindowBack) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has no tray";
    WindowHarness h;
    h.window.setTrayAvailability(&QSystemTrayIcon::isSystemTrayAvailable);
    h.window.putTrayIcon();
    QString item;
    EXPECT_TRUE(processEventsUntil([&] { return !(item = ourTrayItem()).isEmpty(); }));
    if (item.isEmpty()) return;
    const auto onTheDesktop = [&] {
        return h.window.isVisible() && h.window.windowHandle() != nullptr &&
               h.window.windowHandle()->isExposed();
    };
    h.window.show();
    ASSERT_TRUE(processEventsUntil(onTheDesktop));
    h.window.close();  // to the tray
    ASSERT_TRUE(processEventsUntil([&] { return !h.window.isVisible(); }));
    // Answered by this process's own loop, so never waited for without it.
    QDBusMessage activate = QDBusMessage::createMethodCall(
        item, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"),
        QStringLiteral("Activate"));
    activate << 0 << 0;
    QDBusPendingCall answer = QDBusConnection::sessionBus().asyncCall(activate);
    ASSERT_TRUE(processEventsUntil([&] { return answer.isFinished(); }));
    EXPECT_FALSE(answer.isError()) << answer.error().message().toStdString();
    EXPECT_TRUE(processEventsUntil(onTheDesktop));
}

}  // namespace
}  // namespace orvoca::test
