// SPDX-License-Identifier: GPL-3.0-or-later
// The built voicecontrol with the real automation library on the harness's compositor: a
// phrase over the text recognizer's channel runs its scheme entry or is typed as dictation, and
// what it types (Chinese text among it) arrives in the native Wayland program that is active.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "automation/control.h"
#include "schemes/program_bindings.h"
#include "schemes/scheme_store.h"
#include "tests/support/test_program_folder.h"
#include "tests/support/wayland/wayland_client.h"

namespace orvoca::test {
namespace {

QString programDir() {
    return QString::fromLocal8Bit(qgetenv("ORVOCA_PROGRAM_DIR"));
}

std::string activeTitle() {
    char buffer[256];
    AUTOIT_WinGetActiveTitle(buffer);
    return buffer;
}

// KWin lets only programs that a desktop file names by their path type: the harness was told
// this folder's voicecontrol.
std::unique_ptr<TestProgramFolder> makeProgramFolder() {
    const char* at = std::getenv("ORVOCA_TEST_PROGRAM_FOLDER");
    return at != nullptr ? std::make_unique<TestProgramFolder>(at)
                         : std::make_unique<TestProgramFolder>();
}

enum class Windows {
    Offscreen,     // voicecontrol's windows stay off the compositor: the client keeps the focus
    OnTheDesktop,  // where a user's session puts them (Qt's choice as the program makes it)
};

class VoicecontrolOnWayland : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // GNOME Shell starts in the overview, which holds the keyboard until Escape.
        if (std::string(std::getenv("ORVOCA_TEST_COMPOSITOR")) == "gnome") AUTOIT_Send("{ESC}");
    }

    void SetUp() override {
        ASSERT_TRUE(configHome.isValid() && runtimeDir.isValid());
        QFile::setPermissions(runtimeDir.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
        ASSERT_TRUE(store.appendEntry("写上地址", "txt_北京 {1+1}!^#"));
        store.closeScheme();
        setting("recognizer", "text");
        setting("load", "中文:测试方案");
        setting("start", "真");
        setting("xiangdao", "假");
    }

    void TearDown() override {
        if (voicecontrol.state() != QProcess::NotRunning) {
            voicecontrol.kill();
            voicecontrol.waitForFinished(5000);
        }
    }

    void setting(const char* key, const char* value) {
        QSettings ini(configHome.filePath(QStringLiteral("Tavro软件系列/Orvoca.ini")),
                      QSettings::IniFormat);
        ini.setValue(QString::fromUtf8(key), QString::fromUtf8(value));
        ini.sync();
        ASSERT_EQ(ini.status(), QSettings::NoError);
    }

    // The library reaches the compositor through WAYLAND_DISPLAY either way.
    QProcessEnvironment environment(Windows windows) const {
        auto env = QProcessEnvironment::systemEnvironment();
        if (windows == Windows::Offscreen)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        else
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        env.remove(QStringLiteral("ORVOCA_TEXT_RECOGNIZER_CHANNEL"));
        return env;
    }

    bool say(const QString& phrase) {
        QProcess p;
        p.setProcessEnvironment(environment(Windows::Offscreen));
        p.start(programDir() + QStringLiteral("/orvoca-say"), {phrase});
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

    void startClient() {
        client = std::make_unique<WaylandClient>("记事本 wayland", "orvoca.notes");
        ASSERT_TRUE(client->waitUntilActive());
    }

    // Offscreen, the client comes first. On the desktop voicecontrol's main window comes first
    // and takes the focus, as when a user starts it; the program typed into is opened after it.
    void start(Windows windows = Windows::Offscreen) {
        if (windows == Windows::Offscreen) {
            ASSERT_NO_FATAL_FAILURE(startClient());
        }
        voicecontrol.setProcessEnvironment(environment(windows));
        voicecontrol.setProcessChannelMode(QProcess::ForwardedChannels);
        voicecontrol.start(QString::fromStdString((folder.path() / "voicecontrol").string()), {});
        ASSERT_TRUE(voicecontrol.waitForStarted(10000));
        if (windows == Windows::Offscreen) return;
        QDeadlineTimer deadline(30000);
        while (activeTitle().rfind("Orvoca", 0) != 0 && !deadline.hasExpired()) QThread::msleep(50);
        ASSERT_EQ(activeTitle().rfind("Orvoca", 0), 0u) << activeTitle();
        ASSERT_NO_FATAL_FAILURE(startClient());
    }

    // Puts text on the clipboard as the client, the way a user copies in a program.
    void copyInTheClient(const std::string& text) {
        // A program may take the clipboard only with the serial of an input event it has had;
        // once it has taken a key after asking, the compositor has its request.
        const auto typeKey = [&](const char* key) {
            AUTOIT_Send(key);
            return client->waitFor([&] { return client->text().ends_with(key); });
        };
        ASSERT_TRUE(typeKey("x"));
        client->copy(text);
        ASSERT_TRUE(client->waitFor([&] { return client->clipboard() == text; }));
        ASSERT_TRUE(typeKey("y"));
    }

    // The channel may open before the start-up scheme is loaded and control started: the phrase
    // is said again until something arrives, then its text is waited for. What arrived before
    // stays in the client's text.
    void expectTyped(const QString& phrase, const std::string& expected) {
        const std::size_t before = client->text().size();
        QDeadlineTimer deadline(30000);
        bool typing = false;
        while (!typing && !deadline.hasExpired()) {
            if (say(phrase))
                typing = client->waitFor([&] { return client->text().size() > before; },
                                         std::chrono::milliseconds(1000));
            else
                QThread::msleep(100);
        }
        const bool arrived = client->waitFor(
            [&] { return client->text().find(expected, before) != std::string::npos; });
        EXPECT_TRUE(arrived) << client->text() << "\nlast keys: " << lastKeys();
        EXPECT_EQ(client->text().substr(before, expected.size()), expected);
        // KWin keeps the keys of a killed program down: voicecontrol ends only once its last
        // key is up.
        EXPECT_TRUE(client->waitFor([&] { return keysDown() == 0; })) << lastKeys();
    }

    long keysDown() const {
        long down = 0;
        for (const std::string& event : client->keyEvents())
            down += event.rfind("press ", 0) == 0 ? 1 : -1;
        return down;
    }

    std::string lastKeys() const {
        std::string keys;
        const auto& events = client->keyEvents();
        for (std::size_t i = events.size() > 8 ? events.size() - 8 : 0; i < events.size(); ++i)
            keys += events[i] + "; ";
        return keys;
    }

    const std::unique_ptr<TestProgramFolder> programFolder = makeProgramFolder();
    const TestProgramFolder& folder = *programFolder;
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

// As a user runs it: voicecontrol's own windows on the desktop (through XWayland where the
// session has it), the text of a txt_ entry and of dictation typed as written, the key syntax's
// characters among it, and the clipboard as the user left it where Chinese went through it.
TEST_F(VoicecontrolOnWayland, TextOfAnEntryAndOfDictationArrivesAsWrittenInMixedMode) {
    setting("moshi", "3");
    start(Windows::OnTheDesktop);
    ASSERT_NO_FATAL_FAILURE(copyInTheClient("原来的 text"));
    expectTyped(QStringLiteral("写上地址"), "北京 {1+1}!^#");
    expectTyped(QStringLiteral("明天见 see you!"), "明天见 see you!");
    EXPECT_TRUE(client->waitFor([&] { return client->clipboard() == "原来的 text"; }))
        << client->clipboard();
}

TEST_F(VoicecontrolOnWayland, DictationInTextModeArrivesAsWritten) {
    setting("moshi", "2");
    start(Windows::OnTheDesktop);
    expectTyped(QStringLiteral("写上地址"), "写上地址");
}

}  // namespace
}  // namespace orvoca::test
