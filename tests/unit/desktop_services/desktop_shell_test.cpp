// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/linux/qt/qt_desktop_shell.h"

namespace orvoca {
namespace {

// Started programs run on their own; wait (without a fixed sleep) for what they leave behind.
bool appears(const QString& file) {
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(file)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

bool writeExecutable(const QString& file, const QByteArray& content) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) return false;
    return out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(QtDesktopShell, KnowsWhichProgramsAreInstalled) {
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("说明.txt"));
    QFile(document).open(QIODevice::WriteOnly);
    QtDesktopShell shell;
    EXPECT_TRUE(shell.isInstalled("sh"));
    EXPECT_TRUE(shell.isInstalled("/bin/sh"));
    EXPECT_FALSE(shell.isInstalled("orvoca-no-such-program"));
    EXPECT_FALSE(shell.isInstalled(""));
    EXPECT_FALSE(shell.isInstalled(document.toStdString()));
    EXPECT_FALSE(shell.isInstalled(dir.path().toStdString()));
}

TEST(QtDesktopShell, StartsAProgramWithItsArgumentsUntouchedByAnyShell) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    QFile(source).open(QIODevice::WriteOnly);
    const QString target = dir.filePath(QStringLiteral("目标 ; $(touch x) *"));
    QtDesktopShell shell;
    EXPECT_TRUE(shell.start({"true"}));
    EXPECT_TRUE(shell.start({"cp", source.toStdString(), target.toStdString()}));
    EXPECT_TRUE(appears(target));
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
    EXPECT_FALSE(shell.start({"orvoca-no-such-program"}));
    EXPECT_FALSE(shell.start({}));
}

TEST(QtDesktopShell, OpenStartsAnExecutableFileDirectly) {
    QTemporaryDir dir;
    // The program leaves a mark named after how it was called: argv[0] is its own path.
    const QString program = dir.filePath(QStringLiteral("启动 程序"));
    ASSERT_TRUE(writeExecutable(program, "#!/bin/sh\n: > \"$0.ran\"\n"));
    QtDesktopShell shell;
    shell.open(program.toStdString());
    EXPECT_TRUE(appears(program + QStringLiteral(".ran")));
}

}  // namespace
}  // namespace orvoca
