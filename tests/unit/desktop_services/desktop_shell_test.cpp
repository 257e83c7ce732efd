// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <cstdlib>

#include "commands/command_dispatcher.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/queued_step_scheduler.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/qt/qt_desktop_shell.h"

namespace orvoca {
namespace {

// Started programs run on their own; wait (without a fixed sleep) for what they leave behind.
bool appears(const QString& file) {
    // The 20 seconds are only an upper bound for a slow machine; the loop returns within about 10
    // ms of the file appearing.
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(file)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

bool writeExecutable(const QString& file, const QByteArray& content) {
    QFile out(file);
    // A short write counts as failure, so no test goes on to run half a script.
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) return false;
    // The execute bit is set while the file is open, and it closes when `out` is destroyed on
    // return. Linux refuses to execute a file that is still open for writing, so callers can start
    // it only after that.
    return out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(QtDesktopShell, KnowsWhichProgramsAreInstalled) {
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("说明.txt"));
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // file exists but has no execute permission, so it must not count as a program.
    QFile(document).open(QIODevice::WriteOnly);
    QtDesktopShell shell;
    EXPECT_TRUE(shell.isInstalled("sh"));
    EXPECT_TRUE(shell.isInstalled("/bin/sh"));
    EXPECT_FALSE(shell.isInstalled("orvoca-no-such-program"));
    EXPECT_FALSE(shell.isInstalled(""));
    EXPECT_FALSE(shell.isInstalled(document.toStdString()));
    // A folder normally carries the execute bit as well, so checking that permission alone would
    // wrongly accept it.
    EXPECT_FALSE(shell.isInstalled(dir.path().toStdString()));
}

TEST(QtDesktopShell, StartsAProgramWithItsArgumentsUntouchedByAnyShell) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    QFile(source).open(QIODevice::WriteOnly);
    // A shell would split this name at the spaces and the semicolon and run the `touch x` inside
    // it. The file appears under exactly this name only if the argument reaches cp unchanged.
    const QString target = dir.filePath(QStringLiteral("目标 ; $(touch x) *"));
    QtDesktopShell shell;
    EXPECT_TRUE(shell.start({"true"}));
    EXPECT_TRUE(shell.start({"cp", source.toStdString(), target.toStdString()}));
    EXPECT_TRUE(appears(target));
    // A substitution run by a shell would have left "x" in the working folder. Waiting for the
    // target first gives it time to show.
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
    EXPECT_FALSE(shell.start({"orvoca-no-such-program"}));
    EXPECT_FALSE(shell.start({}));
}

TEST(QtDesktopShell, OpenStartsAnExecutableFileDirectly) {
    QTemporaryDir dir;
    // The program leaves a mark named after how it was called: argv[0] is its own path.
    const QString program = dir.filePath(QStringLiteral("启动 程序"));
    // The script's redirection creates an empty file beside the program. The quotes around $0 keep
    // the path whole despite its space.
    ASSERT_TRUE(writeExecutable(program, "#!/bin/sh\n: > \"$0.ran\"\n"));
    QtDesktopShell shell;
    shell.open(program.toStdString());
    EXPECT_TRUE(appears(program + QStringLiteral(".ran")));
}

class NoBuiltIns final : public BuiltInRunner {
public:
    // The dispatcher needs a runner, but the test sends only an exe_ command, so there is nothing
    // to do here.
    void runBuiltIn(const std::string&) override {}
};

TEST(QtDesktopShell, ARelativeOpenCommandStartsTheProgramFoldersFileWhateverTheWorkingFolder) {
    QTemporaryDir programFolder;
    QTemporaryDir workingFolder;
    // The same relative path in both folders; each program leaves its mark beside itself.
    for (const QTemporaryDir* dir : {&programFolder, &workingFolder}) {
        ASSERT_TRUE(QDir(dir->path()).mkdir(QStringLiteral("工具")));
        ASSERT_TRUE(writeExecutable(dir->filePath(QStringLiteral("工具/标记")),
                                    "#!/bin/sh\n: > \"$0.ran\"\n"));
    }
    // With a null buffer getcwd allocates the result itself, hence the free at the end. The
    // working folder belongs to the whole process, so it has to be put back for the tests that
    // follow.
    char* before = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(workingFolder.path().toLocal8Bit().constData()), 0);
    {
        AutomationBinding automation(programFolder.path().toStdString());  // no library: silent
        MemoryClipboard clipboard;
        QtDesktopShell shell;
        RecordingHyperlink hyperlink;
        NoBuiltIns builtIns;
        QueuedStepScheduler steps;
        ScriptedDialogs dialogs;
        CommandDispatcher dispatcher({automation, clipboard, shell, hyperlink, builtIns,
                                      DataPaths(programFolder.path().toStdString()), steps,
                                      dialogs});
        dispatcher.executeCommand("exe_工具/标记");
    }
    EXPECT_TRUE(appears(programFolder.filePath(QStringLiteral("工具/标记.ran"))));
    // Checked after the wait above, when the started program has already left its mark; checked
    // earlier, the absence would prove little.
    EXPECT_FALSE(QFile::exists(workingFolder.filePath(QStringLiteral("工具/标记.ran"))));
    // Must happen before the test ends, because workingFolder then deletes the directory the
    // process would still be standing in.
    EXPECT_EQ(chdir(before), 0);
    std::free(before);
}

}  // namespace
}  // namespace orvoca
