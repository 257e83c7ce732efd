// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden hyperlink on a real desktop session: Qt hands the address to the desktop's opener.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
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
    opener.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.given\"\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.path().toStdString() + ":" + path).c_str(), 1);
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int argc = 1;
    char name[] = "hyperlink_x11_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    QtHyperlink().open(LinkKind::WebAddress, "www.example.com/页");
    QFile given(opener.fileName() + QStringLiteral(".given"));
    QDeadlineTimer deadline(20000);
    while (!given.exists() && !deadline.hasExpired()) QThread::msleep(10);
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    EXPECT_EQ(given.readAll().toStdString(), "http://www.example.com/%E9%A1%B5");
    setenv("PATH", path.c_str(), 1);
}

}  // namespace
}  // namespace orvoca::test
