// SPDX-License-Identifier: GPL-3.0-or-later
// The built voicecontrol with the real automation library on the harness's compositor: a
// phrase over the text recognizer's channel runs its scheme entry, whose keys (Chinese text
// among them) arrive in the native Wayland program that is active.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <memory>

#include "schemes/program_bindings.h"
#include "schemes/scheme_store.h"
#include "tests/support/test_program_folder.h"
#include "tests/support/wayland/wayland_client.h"

namespace orvoca::test {
namespace {

QString programDir() {
    return QString::fromLocal8Bit(qgetenv("ORVOCA_PROGRAM_DIR"));
}

class VoicecontrolOnWayland : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(configHome.isValid() && runtimeDir.isValid());
        QFile::setPermissions(runtimeDir.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        client = std::make_unique<WaylandClient>("记事本 wayland", "orvoca.notes");
        ASSERT_TRUE(client->waitUntilActive());
        // voicecontrol takes its program folder from its own executable: it is copied beside
        // the scheme and the real automation library.
        std::filesystem::copy_file(programDir().toStdString() + "/voicecontrol",
                                   folder.path() / "voicecontrol");
        // The folder's library is a link to the shared journal library: it goes, not through it.
        folder.removeAutomationLibrary();
        std::filesystem::copy_file(programDir().toStdString() + "/libcontrol.so",
                                   folder.path() / "libcontrol.so");
        SchemeStore store{DataPaths(folder.path())};
        ASSERT_TRUE(store.createScheme("0", "测试方案"));
        ASSERT_TRUE(store.openScheme(store.paths().schemeFile("0", "测试方案")));
        ASSERT_TRUE(store.appendEntry("输入问候", "key_你好，Wayland{ENTER}"));
        store.closeScheme();
        QSettings ini(configHome.filePath(QStringLiteral("Tavro软件系列/Orvoca.ini")),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("recognizer"), QStringLiteral("text"));
        ini.setValue(QStringLiteral("load"), QStringLiteral("中文:测试方案"));
        ini.setValue(QStringLiteral("start"), QStringLiteral("真"));
        ini.setValue(QStringLiteral("xiangdao"), QStringLiteral("假"));
        ini.sync();
        ASSERT_EQ(ini.status(), QSettings::NoError);
    }

    void TearDown() override {
        if (voicecontrol.state() != QProcess::NotRunning) {
            voicecontrol.kill();
            voicecontrol.waitForFinished(5000);
        }
    }

    // voicecontrol's own windows stay off the compositor (offscreen), so the test client keeps
    // the focus; the library reaches the compositor through WAYLAND_DISPLAY.
    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        env.remove(QStringLiteral("ORVOCA_TEXT_RECOGNIZER_CHANNEL"));
        return env;
    }

    bool say(const QString& phrase) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(programDir() + QStringLiteral("/orvoca-say"), {phrase});
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

    void start() {
        voicecontrol.setProcessEnvironment(environment());
        voicecontrol.setProcessChannelMode(QProcess::ForwardedChannels);
        voicecontrol.start(QString::fromStdString((folder.path() / "voicecontrol").string()), {});
        ASSERT_TRUE(voicecontrol.waitForStarted(10000));
    }

    // The channel may open before the start-up scheme is loaded and control started: the phrase
    // is said again until its keys arrive.
    void expectTyped(const QString& phrase, const std::string& expected) {
        QDeadlineTimer deadline(30000);
        bool arrived = false;
        while (!arrived && !deadline.hasExpired()) {
            if (say(phrase))
                arrived = client->waitFor(
                    [&] { return client->text().find(expected) != std::string::npos; },
                    std::chrono::milliseconds(1000));
            else
                QThread::msleep(100);
        }
        EXPECT_TRUE(arrived) << client->text();
        EXPECT_EQ(client->text().substr(0, expected.size()), expected);
    }

    TestProgramFolder folder;
    QTemporaryDir configHome;
    QTemporaryDir runtimeDir;
    std::unique_ptr<WaylandClient> client;
    QProcess voicecontrol;
};

TEST_F(VoicecontrolOnWayland, ASpokenPhraseTypesItsKeysIntoTheActiveProgram) {
    start();
    expectTyped(QStringLiteral("输入问候"), "你好，Wayland\n");
}

// main() chooses the watch that asks the compositor's route of the library: the scheme bound to
// the active client's app id wins over the loaded one.
TEST_F(VoicecontrolOnWayland, TheSchemeBoundToTheActiveProgramsAppIdWins) {
    SchemeStore store{DataPaths(folder.path())};
    ASSERT_TRUE(store.createScheme("0", "记事本"));
    ASSERT_TRUE(store.openScheme(store.paths().schemeFile("0", "记事本")));
    ASSERT_TRUE(store.appendEntry("输入问候", "key_记事本好{ENTER}"));
    store.closeScheme();
    ASSERT_TRUE(writeProgramBindings(store.paths(), "0", {{"orvoca.notes", "记事本"}}));
    start();
    expectTyped(QStringLiteral("输入问候"), "记事本好\n");
}

}  // namespace
}  // namespace orvoca::test
