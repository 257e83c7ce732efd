// SPDX-License-Identifier: GPL-3.0-or-later
// Data backup as the user meets it: 数据备份 in voicecontrol asks and hands over to the tool;
// the tool's window backs up and restores after showing what the backup holds; the program
// itself backs up one folder and restores it into an empty one.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <fstream>

#include "platform/program_folder.h"
#include "tests/gui/support/window_harness.h"
#include "tools/backup/backup_archive.h"
#include "tools/backup/backup_window.h"

namespace orvoca::test {
namespace {

using namespace orvoca::backup;

// Binary mode keeps "\r\n" intact, which the restore checks compare byte for byte. A file that
// cannot be opened reads as an empty string, the same as an empty file.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DataBackupEntryTest, CancelKeepsTheProgramOkStartsTheToolAndEnds) {
    WindowHarness h;
    // The icon has to be up beforehand, so that Cancel can be seen to leave it and OK to take it
    // down.
    h.window.putTrayIcon();
    QSignalSpy exits(&h.window, &MainWindow::exitRequested);
    const std::string tool = utf8FromPath(runningProgramFolder() / "orvoca-backup");
    // The fake desktop knows a program by its full path text, so the same string serves as the
    // installed tool and as the expected start command.
    h.desktop.installed = {tool};
    auto backup = [&] {
        menuEntry(h.window.menuBar(), QStringLiteral("附加功能"), QStringLiteral("数据备份"))
            ->trigger();
    };
    // One scripted answer covers the first question only; with the list used up, the second
    // question counts as OK.
    h.dialogs.answers = {MessageAnswer::Cancel};
    backup();
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].text,
              "数据备份与恢复需要退出本软件才能执行！\r\n你想现在就退出并执行数据备份与恢复么？");
    EXPECT_EQ(h.dialogs.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(h.dialogs.shown[0].icon, MessageIcon::Question);
    EXPECT_TRUE(h.desktop.started.empty());
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(h.window.trayIcon().isVisible());

    backup();  // OK
    // Each started command is a list of the program and its arguments, so this expects exactly one
    // start, with no arguments.
    EXPECT_EQ(h.desktop.started, std::vector<std::vector<std::string>>{{tool}});
    EXPECT_FALSE(h.window.trayIcon().isVisible());
    ASSERT_EQ(exits.count(), 1);
    // The first index picks the emission, the second its argument: the exit code handed to
    // exitRequested.
    EXPECT_EQ(exits[0][0].toInt(), 0);

    // Without the tool the program still ends.
    WindowHarness missing;
    // This harness has no installed tools and no scripted answers, so the question is accepted but
    // nothing can be started.
    QSignalSpy missingExits(&missing.window, &MainWindow::exitRequested);
    menuEntry(missing.window.menuBar(), QStringLiteral("附加功能"), QStringLiteral("数据备份"))
        ->trigger();
    EXPECT_TRUE(missing.desktop.started.empty());
    EXPECT_EQ(missingExits.count(), 1);
}

// Three separate folders keep the roles apart: source is backed up, target is restored into, and
// archives holds the backup files, so a backup never lands among the files it saves.
class BackupWindowTest : public ::testing::Test {
protected:
    BackupWindowTest() {
        // Qt needs an application object before any widget exists, and every window here is built
        // later, in the test bodies.
        application();
        source.writeFile("bat/批处理", "key_a\r\n");
        source.writeFile("site.ini", "[a]\r\n");
    }
    // Settings and speech users are placed inside the test folder too, so the user's own are left
    // alone. The fixture creates neither, which is why a backup of source counts 2 files.
    Places places(const TestProgramFolder& folder) const {
        return {DataPaths(folder.path()), folder.path() / "Orvoca.ini",
                folder.path() / "speech-users"};
    }
    std::filesystem::path archive(const char* name) const { return archives.path() / name; }

    TestProgramFolder source;
    TestProgramFolder target;
    TestProgramFolder archives;
    ScriptedDialogs dialogs;
};

TEST_F(BackupWindowTest, BackUpWritesTheChosenArchiveAndSaysSo) {
    BackupWindow window(places(source), dialogs);
    EXPECT_EQ(window.windowTitle().toStdString(), "Orvoca 数据备份与恢复");
    // It names everything it saves, the speech users too.
    const auto* note = window.findChild<QLabel*>();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().startsWith(
        QStringLiteral("备份：把方案、批处理文件、推荐网站（site.ini）、设置和语音用户（“用户管理”"
                       "里的用户和他们的语音训练结果）保存到一个备份文件")))
        << note->text().toStdString();
    // The chosen name has no ending, so the window has to add ".tar.gz" before writing.
    dialogs.texts = {utf8FromPath(archives.path() / "我的备份")};
    window.findChild<QPushButton*>(QStringLiteral("备份"))->click();
    const auto written = archives.path() / "我的备份.tar.gz";
    EXPECT_TRUE(std::filesystem::exists(written));
    // Entry 0 is the file dialog and entry 1 the closing message; both land in the same list in
    // the order shown.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, "save");
    EXPECT_EQ(dialogs.shown[1].text,
              "备份完成：共 2 个文件，保存在 " + utf8FromPath(written) + "。");
    // Known endings are kept in either case. A bare ".tar" is not one of them, so the full ending
    // is appended: "a.tar" becomes "a.tar.tar.gz".
    EXPECT_EQ(withArchiveEnding("a.zip"), "a.zip");
    EXPECT_EQ(withArchiveEnding("a.TGZ"), "a.TGZ");
    EXPECT_EQ(withArchiveEnding("a.tar"), "a.tar.tar.gz");

    // Cancelling the file dialog writes nothing.
    dialogs.shown.clear();
    // The only scripted file name was used by the click above, so this dialog returns as cancelled
    // and no message follows it.
    window.backUp();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(BackupWindowTest, RestoreShowsWhatTheBackupHoldsAndReplacesOnlyOnYes) {
    // writeBackup returns an empty optional on success, so any value here means the backup failed.
    ASSERT_EQ(writeBackup(filesToBackUp(places(source)), archive("b.zip")), std::nullopt);
    target.writeFile("site.ini", "mine");
    BackupWindow window(places(target), dialogs);
    // Each restore asks for the file anew, so the name is needed twice: once for the run answered
    // No and once for Yes.
    dialogs.texts = {utf8FromPath(archive("b.zip")), utf8FromPath(archive("b.zip"))};
    dialogs.answers = {MessageAnswer::No, MessageAnswer::Yes};
    window.restore();
    EXPECT_EQ(bytesOf(target.path() / "site.ini"), "mine");
    // messages() leaves out the file dialogs, so only the question is counted here.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0], restoreQuestion({"bat/批处理", "site.ini"}));
    // The literal text pins what the helper builds, including the file count and the order of the
    // names.
    EXPECT_EQ(dialogs.messages()[0],
              "备份文件中有以下 2 "
              "个文件，恢复将替换现有的同名文件：\nbat/批处理\nsite.ini\n\n现在恢复么？");
    window.restore();
    EXPECT_EQ(bytesOf(target.path() / "site.ini"), "[a]\r\n");
    EXPECT_EQ(bytesOf(target.path() / "bat" / "批处理"), "key_a\r\n");
    // By now the list holds two questions and the closing message, so the last one is checked.
    EXPECT_EQ(dialogs.messages().back(), "恢复完成：共恢复 2 个文件。");
}

TEST_F(BackupWindowTest, ADamagedBackupIsReportedAndNothingIsAsked) {
    ASSERT_EQ(writeBackup(filesToBackUp(places(source)), archive("b.tar.gz")), std::nullopt);
    const std::string whole = bytesOf(archive("b.tar.gz"));
    // Half of a valid archive still starts correctly but breaks off inside the data, so the damage
    // shows only on reading further.
    archives.writeFile("cut.tar.gz", whole.substr(0, whole.size() / 2));
    target.writeFile("site.ini", "mine");
    BackupWindow window(places(target), dialogs);
    dialogs.texts = {utf8FromPath(archive("cut.tar.gz"))};
    window.findChild<QPushButton*>(QStringLiteral("恢复"))->click();
    // A single message means the error report came instead of the question, not after it.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("没有恢复任何文件："), std::string::npos)
        << dialogs.messages()[0];
    EXPECT_EQ(dialogs.shown[1].icon, MessageIcon::Warning);
    EXPECT_EQ(bytesOf(target.path() / "site.ini"), "mine");
}

TEST_F(BackupWindowTest, TheProgramBacksUpAFolderAndRestoresItIntoAnEmptyOne) {
    // ORVOCA_PROGRAM_DIR must name the folder that holds the built tool, because this test starts
    // the real program.
    const QString tool = QString::fromStdString(utf8FromPath(
        pathFromUtf8(qEnvironmentVariable("ORVOCA_PROGRAM_DIR").toStdString()) / "orvoca-backup"));
    QString lastError;
    // Returns the exit code and standard output; standard error goes to lastError, which each run
    // overwrites, so check it before the next run.
    const auto run = [&](const TestProgramFolder& folder, const QStringList& arguments) {
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        // Each folder with its own settings file.
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(utf8FromPath(folder.path())));
        process.setProcessEnvironment(environment);
        process.start(tool,
                      QStringList{"--folder", QString::fromStdString(utf8FromPath(folder.path()))} +
                          arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        lastError = QString::fromUtf8(process.readAllStandardError());
        return std::make_pair(process.exitCode(), QString::fromUtf8(process.readAll()));
    };
    // This is the third file, next to the two from the fixture, hence the 3 in the expected
    // message.
    source.writeFile("Tavro软件系列/Orvoca.ini", "[General]\nxiangdao=\xe5\x81\x87\n");
    const QString file = QString::fromStdString(utf8FromPath(archive("cli.tar.gz")));
    EXPECT_EQ(run(source, {"backup", file}),
              std::make_pair(
                  0, QString::fromStdString(backupDoneMessage(3, archive("cli.tar.gz")) + "\n")));
    // Restoring must create the missing "bat" folder by itself.
    std::filesystem::remove_all(target.path() / "bat");
    const auto [code, listed] = run(target, {"restore", file});
    EXPECT_EQ(code, 0);
    // The archive stores the settings under "settings/", independent of where they live on disk;
    // the loop below checks that they return to the configuration folder.
    EXPECT_EQ(listed.toStdString(), "bat/批处理\nsettings/Orvoca.ini\nsite.ini\n");
    for (const char* name : {"bat/批处理", "site.ini", "Tavro软件系列/Orvoca.ini"}) {
        EXPECT_EQ(bytesOf(target.path() / utf8Path(name)), bytesOf(source.path() / utf8Path(name)))
            << name;
    }
    // A backup that is not there is said to be missing, not damaged.
    const auto missing = archive("没有这个.tar.gz");
    for (const char* command : {"list", "restore"}) {
        EXPECT_EQ(run(target, {command, QString::fromStdString(utf8FromPath(missing))}).first, 1);
        EXPECT_EQ(lastError.toStdString(), "找不到备份文件：" + utf8FromPath(missing) + "\n");
    }
    // The first 100 bytes make an incomplete archive that does exist, so this failure takes a
    // different path from the missing file above, with the same exit code 1.
    archives.writeFile("cut.tar.gz", bytesOf(archive("cli.tar.gz")).substr(0, 100));
    EXPECT_EQ(
        run(target, {"restore", QString::fromStdString(utf8FromPath(archive("cut.tar.gz")))}).first,
        1);
}

}  // namespace
}  // namespace orvoca::test
