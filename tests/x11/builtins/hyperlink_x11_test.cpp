// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden hyperlink on a real desktop session: Qt hands the address to the desktop's opener.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "platform/linux/qt/qt_hyperlink.h"
#include "tests/x11/builtins/private_x_server.h"

namespace orvoca::test {
namespace {

// An xdg-open of ours first on PATH writes down what it was given.
TEST(HyperlinkOnX, HandsAnAddressWithoutASchemeToTheDesktopAsAWebAddress) {
    PrivateXServer server(640, 480);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    QTemporaryDir bin;
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && /bin/mv \"$0.tmp\" \"$0.given\"\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Only our opener, and no application known: no browser anywhere.
    setenv("PATH", bin.path().toStdString().c_str(), 1);
    QTemporaryDir data;
    setenv("XDG_DATA_DIRS", data.path().toStdString().c_str(), 1);
    setenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toStdString().c_str(), 1);
    unsetenv("BROWSER");
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int argc = 1;
    char name[] = "hyperlink_x11_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    // The desktop's opener would take the address and show nothing: the link says it was not
    // opened, and the opener is not started.
    QtHyperlink hyperlink;
    EXPECT_FALSE(hyperlink.open(LinkKind::WebAddress, "www.example.com/页"));
    QFile given(opener.fileName() + QStringLiteral(".given"));
    QThread::msleep(300);
    EXPECT_FALSE(given.exists());

    // An installed browser that says it opens web addresses (as a Flatpak one does).
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("applications")));
    QFile entry(data.filePath(QStringLiteral("applications/browser.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(
        "[Desktop Entry]\nType=Application\nName=Browser\nExec=browser %u\n"
        "MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n");
    entry.close();
    EXPECT_TRUE(hyperlink.open(LinkKind::WebAddress, "www.example.com/页"));
    QDeadlineTimer deadline(20000);
    while (!given.exists() && !deadline.hasExpired()) QThread::msleep(10);
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    EXPECT_EQ(given.readAll().toStdString(), "http://www.example.com/%E9%A1%B5");
    setenv("PATH", path.c_str(), 1);
}

}  // namespace
}  // namespace orvoca::test
