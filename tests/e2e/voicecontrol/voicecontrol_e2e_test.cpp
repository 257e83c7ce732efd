// SPDX-License-Identifier: GPL-3.0-or-later
// The built voicecontrol on its own X server: a start-up scheme with auto start, phrases over the
// text recognizer's channel run their commands through the automation library, and a second
// start ends with exit code 0 without a second main window; a start with a file shows only the
// compact reader, which takes the file of a second start; a file opened through the menu entry
// is read aloud.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/linux/os/desktop_entry_menu.h"
#include "platform/recorder_library.h"
#include "platform/speech_library.h"
#include "platform/wav/wav_file.h"
#include "schemes/scheme_store.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {
namespace {

const QString kMainTitle = QStringLiteral("Orvoca V5.5");
constexpr int kWaitMs = 30000;

QString programDir() {
    return QString::fromLocal8Bit(qgetenv("ORVOCA_PROGRAM_DIR"));
}

// Polls a condition with short pauses until it holds or the time is up.
template <typename Condition>
bool eventually(Condition condition, int timeoutMs = kWaitMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (condition()) return true;
        QThread::msleep(50);
    }
    return condition();
}

class VoicecontrolEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(configHome.isValid() && runtimeDir.isValid());
        QFile::setPermissions(runtimeDir.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        startXServer();
        installProgram();
        writeSettings();
    }

    void TearDown() override {
        for (QProcess* p : {&first, &second, &third, &windowManager}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        xvfb.kill();
        xvfb.waitForFinished(5000);
    }

    // Xvfb picks a free display itself and writes its number once it accepts clients. Without
    // -noreset it resets whenever its last client leaves (a short xdotool or xprop run) and drops
    // a client that connects meanwhile, e.g. a voicecontrol that is just starting.
    void startXServer() {
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x768x24")});
        ASSERT_TRUE(xvfb.waitForStarted(10000)) << "Xvfb did not start";
        QByteArray number;
        ASSERT_TRUE(eventually([&] {
            xvfb.waitForReadyRead(100);
            number += xvfb.readAllStandardOutput();
            return number.contains('\n');
        })) << "Xvfb gave no display";
        display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }

    // voicecontrol takes its program folder from its own executable, so it is copied beside the
    // journal automation library, the speech library (the reader's voice) and the scheme.
    void installProgram() {
        const auto target = folder.path() / "voicecontrol";
        std::filesystem::copy_file(programDir().toStdString() + "/voicecontrol", target);
        std::filesystem::copy_file(programDir().toStdString() + "/" + kSpeechLibraryFileName,
                                   folder.path() / kSpeechLibraryFileName);
        SchemeStore store{DataPaths(folder.path())};
        ASSERT_TRUE(store.createScheme("0", "测试方案"));
        ASSERT_TRUE(store.openScheme(store.paths().schemeFile("0", "测试方案")));
        ASSERT_TRUE(store.appendEntry("打开文件", "key_^o"));
        ASSERT_TRUE(store.appendEntry("全部选中", "key_^a"));
        ASSERT_TRUE(store.appendEntry("鼠标坐标", "com_显示鼠标当前坐标"));
        ASSERT_TRUE(store.appendEntry("开始录音", "com_开始录音"));
        ASSERT_TRUE(store.appendEntry("停止录音", "com_停止录音"));
        store.closeScheme();
    }

    void writeSettings() {
        QSettings ini(configHome.filePath(QStringLiteral("Tavro软件系列/Orvoca.ini")),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("recognizer"), QStringLiteral("text"));
        ini.setValue(QStringLiteral("load"), QStringLiteral("中文:测试方案"));
        ini.setValue(QStringLiteral("start"), QStringLiteral("真"));
        ini.setValue(QStringLiteral("xiangdao"), QStringLiteral("假"));
        ini.sync();
        ASSERT_EQ(ini.status(), QSettings::NoError);
    }

    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("ORVOCA_TEXT_RECOGNIZER_CHANNEL"));
        // Freed memory is overwritten, so that a read of a freed object inside Qt, which the
        // sanitizer does not watch, ends the program instead of passing unseen.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) +
                       QStringLiteral(":max_free_fill_size=1048576:free_fill_byte=255"));
        return env;
    }

    void startVoicecontrol(QProcess& process, const QStringList& arguments = {}) {
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QString::fromStdString((folder.path() / "voicecontrol").string()), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // The result of a small program on our display; empty output on failure.
    QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, arguments);
        p.waitForFinished(10000);
        if (exitCode != nullptr)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QStringList windows(const QStringList& searchArguments) {
        QString found =
            run(QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + searchArguments);
        return found.isEmpty() ? QStringList{} : found.split(QLatin1Char('\n'));
    }
    QStringList mainWindows() {
        return windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QStringLiteral("^") + kMainTitle + QStringLiteral("$")});
    }
    QStringList windowsOf(const QProcess& process) {
        return windows({QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                        QString::number(process.processId())});
    }

    bool say(const QString& phrase) {
        int code = -1;
        run(programDir() + QStringLiteral("/orvoca-say"), {phrase}, &code);
        return code == 0;
    }
    // Presses Enter in the window until the process has no other visible window than its main
    // window: on a loaded machine the box may not take the focus at the first try.
    bool answerBox(const QString& box, const QProcess& process) {
        return eventually([&] {
            run(QStringLiteral("xdotool"),
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
            run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
            return !windowsOf(process).contains(box);
        });
    }
    // openbox with its stock key bindings (Alt+F4 closes): a desktop without a system tray.
    void startWindowManager() {
        auto env = environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), windowManagerHome.path());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), windowManagerHome.path());
        windowManager.setProcessEnvironment(env);
        windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(windowManager.waitForStarted(10000));
        ASSERT_TRUE(eventually([&] {
            return run(QStringLiteral("xprop"),
                       {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
                .contains(QLatin1Char('='));
        })) << "openbox did not start";
    }
    // "Normal" or "Iconic", as the window manager keeps the window.
    QString windowState(const QString& window) {
        const QString state = run(QStringLiteral("xprop"),
                                  {QStringLiteral("-id"), window, QStringLiteral("WM_STATE")});
        if (state.contains(QStringLiteral("Iconic"))) return QStringLiteral("Iconic");
        if (state.contains(QStringLiteral("Normal"))) return QStringLiteral("Normal");
        return state;
    }
    bool journalHas(const std::string& line) const {
        auto lines = folder.journal();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Says the phrase until its command shows in the journal: the channel may open before the
    // start-up scheme has been loaded and control started.
    bool sayUntilJournalHas(const QString& phrase, const std::string& line) {
        return eventually([&] {
            if (!say(phrase)) return false;
            return eventually([&] { return journalHas(line); }, 500);
        });
    }

    // Whether speech is heard on the private sound server's output before the time is up.
    bool speechHeard() {
        QProcess monitor;
        monitor.start(QStringLiteral("parec"),
                      {QStringLiteral("--device=orvoca_test_speaker.monitor"),
                       QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                       QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        if (!monitor.waitForStarted(5000)) return false;
        const bool heard = eventually([&] {
            monitor.waitForReadyRead(50);
            const QByteArray bytes = monitor.readAllStandardOutput();
            const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
            return std::any_of(samples, samples + bytes.size() / 2,
                               [](int16_t s) { return std::abs(s) > 1000; });
        });
        monitor.kill();
        monitor.waitForFinished(5000);
        return heard;
    }

    TestProgramFolder folder;
    QTemporaryDir configHome;
    QTemporaryDir runtimeDir;
    QProcess xvfb;
    QString display;
    QProcess first;
    QProcess second;
    QProcess third;
    QProcess windowManager;
    QTemporaryDir windowManagerHome;
};

TEST_F(VoicecontrolEndToEnd, PhrasesRunCommandsAndASecondStartEndsWithoutASecondWindow) {
    startVoicecontrol(first);
    ASSERT_TRUE(eventually([&] { return mainWindows().size() == 1; })) << "no main window";

    ASSERT_TRUE(sayUntilJournalHas(QStringLiteral("打开文件"), "Send\t^o"));
    ASSERT_TRUE(say(QStringLiteral("全部选中")));
    ASSERT_TRUE(eventually([&] { return journalHas("Send\t^a"); }));
    ASSERT_TRUE(say(QStringLiteral("不是命令")));
    ASSERT_TRUE(say(QStringLiteral("打开文件")));
    ASSERT_TRUE(eventually([&] {
        auto lines = folder.journal();
        return std::count(lines.begin(), lines.end(), std::string("Send\t^o")) >= 2;
    }));
    for (const auto& line : folder.journal()) {
        EXPECT_TRUE(line == "Send\t^o" || line == "Send\t^a") << line;
    }

    // The second start shows its message box; it is answered with Enter like a user would.
    startVoicecontrol(second);
    QStringList box;
    ASSERT_TRUE(eventually([&] { return !(box = windowsOf(second)).isEmpty(); }))
        << "the second start showed nothing";
    EXPECT_EQ(mainWindows().size(), 1);
    // Until the box is gone: on a loaded machine it may not take the focus at the first try.
    ASSERT_TRUE(eventually([&] {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box.front()});
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        return second.waitForFinished(500);
    })) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(mainWindows().size(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);

    // A killed instance leaves no mark behind: the next start gets its main window.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(kWaitMs));
    startVoicecontrol(third);
    ASSERT_TRUE(eventually([&] {
        return windows({QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                        QString::number(third.processId()), QStringLiteral("--name"),
                        QStringLiteral("^") + kMainTitle + QStringLiteral("$")})
                   .size() == 1;
    })) << "the start after a crash found the mark still held";
}

// A desktop without a system tray: the close box minimises the window instead of hiding it
// beyond reach, and a second start brings it back.
TEST_F(VoicecontrolEndToEnd, WithoutATrayTheCloseBoxMinimisesAndASecondStartShowsTheWindow) {
    startWindowManager();
    startVoicecontrol(first);
    ASSERT_TRUE(eventually([&] { return mainWindows().size() == 1; })) << "no main window";
    const QString mainWindow = mainWindows().front();
    ASSERT_TRUE(eventually([&] {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow});
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
        return eventually([&] { return windowState(mainWindow) == "Iconic"; }, 1000);
    })) << "the close box did not minimise: "
        << windowState(mainWindow).toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    startVoicecontrol(second);
    QStringList box;
    ASSERT_TRUE(eventually([&] { return !(box = windowsOf(second)).isEmpty(); }));
    ASSERT_TRUE(eventually([&] {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), box.front()});
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        return second.waitForFinished(500);
    })) << "the second start did not end";
    EXPECT_TRUE(eventually([&] { return windowState(mainWindow) == "Normal"; }))
        << windowState(mainWindow).toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
}

// The running program follows the active window's program with the scheme bound to its class,
// and the grid phrase shows the grid's window until 取消.
TEST_F(VoicecontrolEndToEnd, TheActiveProgramsSchemeWinsAndTheGridShowsAndCloses) {
    {
        SchemeStore store{DataPaths(folder.path())};
        ASSERT_TRUE(store.createScheme("0", "终端"));
        ASSERT_TRUE(store.openScheme(store.paths().schemeFile("0", "终端")));
        ASSERT_TRUE(store.appendEntry("打开文件", "key_^+o"));
    }
    folder.writeFile("fangan/0/programs.txt", "Gnome-terminal\t\xD6\xD5\xB6\xCB\r\n");  // 终端
    startWindowManager();
    startVoicecontrol(first);
    ASSERT_TRUE(eventually([&] { return mainWindows().size() == 1; })) << "no main window";
    ASSERT_TRUE(sayUntilJournalHas(QStringLiteral("打开文件"), "Send\t^o"));

    // A Qt program whose windows have the class gnome-terminal becomes active.
    QProcess terminal;
    terminal.setProcessEnvironment(environment());
    terminal.start(programDir() + QStringLiteral("/orvoca_paste_target"),
                   {QStringLiteral("gnome-terminal")});
    ASSERT_TRUE(terminal.waitForStarted(10000));
    ASSERT_TRUE(eventually([&] {
        terminal.waitForReadyRead(50);
        return terminal.readAllStandardOutput().contains("ready");
    })) << "the terminal's window did not become active";
    ASSERT_TRUE(sayUntilJournalHas(QStringLiteral("打开文件"), "Send\t^+o"));

    const auto gridShown = [&] {
        return !windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QStringLiteral("^鼠标网格$")})
                    .isEmpty();
    };
    EXPECT_FALSE(gridShown());
    ASSERT_TRUE(say(QStringLiteral("鼠标网格")));
    EXPECT_TRUE(eventually(gridShown)) << "the grid did not show";
    ASSERT_TRUE(say(QStringLiteral("取消")));
    EXPECT_TRUE(eventually([&] { return !gridShown(); })) << "the grid did not close";
    terminal.kill();
    terminal.waitForFinished(5000);
}

// A phrase whose command opens a modal box: orvoca-say has hung up before the box is answered,
// and the program goes on with the next phrase.
TEST_F(VoicecontrolEndToEnd, APhraseThatOpensABoxOutlivesItsSender) {
    startVoicecontrol(first);
    ASSERT_TRUE(eventually([&] { return mainWindows().size() == 1; })) << "no main window";
    ASSERT_TRUE(sayUntilJournalHas(QStringLiteral("全部选中"), "Send\t^a"));
    const QString mainWindow = mainWindows().front();
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(say(QStringLiteral("鼠标坐标"))) << round;
        QString box;
        ASSERT_TRUE(eventually([&] {
            const QStringList shown = windowsOf(first);
            for (const QString& w : shown) {
                if (w != mainWindow) box = w;
            }
            return !box.isEmpty();
        })) << "no box in round "
            << round;
        ASSERT_TRUE(answerBox(box, first)) << round;
        ASSERT_EQ(first.state(), QProcess::Running) << "ended in round " << round;
        const auto before = folder.journal().size();
        ASSERT_TRUE(say(QStringLiteral("打开文件"))) << round;
        ASSERT_TRUE(eventually([&] {
            const auto lines = folder.journal();
            return lines.size() > before && lines.back() == "Send\t^o";
        })) << "the next phrase was not handled in round "
            << round;
    }
}

// 开始录音 records the sound server's microphone into the desktop folder through the recorder's
// library beside the program, until 停止录音; without the library it says in a box which file is
// missing, and the program goes on.
TEST_F(VoicecontrolEndToEnd, RecordingGoesThroughItsLibraryAndWithoutItABoxNamesTheFile) {
    const char* pipe = std::getenv("ORVOCA_TEST_MICROPHONE_PIPE");
    if (pipe == nullptr) GTEST_SKIP() << "no private sound server";
    ASSERT_EQ(QProcess::execute("pactl", {"set-default-source", "orvoca_test_microphone"}), 0);
    QTemporaryDir desktop;
    std::ofstream(configHome.filePath(QStringLiteral("user-dirs.dirs")).toStdString())
        << "XDG_DESKTOP_DIR=\"" << desktop.path().toStdString() << "\"\n";
    const auto recording = std::filesystem::path(desktop.path().toStdString()) / "录音0.wav";

    startVoicecontrol(first);
    ASSERT_TRUE(eventually([&] { return mainWindows().size() == 1; })) << "no main window";
    const QString mainWindow = mainWindows().front();
    ASSERT_TRUE(sayUntilJournalHas(QStringLiteral("全部选中"), "Send\t^a"));
    ASSERT_TRUE(say(QStringLiteral("开始录音")));
    QString box;
    ASSERT_TRUE(eventually([&] {
        for (const QString& w : windowsOf(first)) {
            if (w != mainWindow) box = w;
        }
        return !box.isEmpty();
    })) << "no box";
    EXPECT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), box}),
              QStringLiteral("录音"));
    ASSERT_TRUE(answerBox(box, first));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(std::filesystem::exists(recording));
    first.kill();
    first.waitForFinished(5000);

    std::filesystem::copy_file(programDir().toStdString() + "/" + kRecorderLibraryFileName,
                               folder.path() / kRecorderLibraryFileName);
    startVoicecontrol(second);
    ASSERT_TRUE(eventually([&] { return mainWindows().size() == 1; })) << "no main window";
    // A phrase the first start did not leave in the journal: control has started.
    ASSERT_TRUE(sayUntilJournalHas(QStringLiteral("打开文件"), "Send\t^o"));
    ASSERT_TRUE(say(QStringLiteral("开始录音")));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(recording); })) << "no recording";
    {
        // A loud 1 kHz tone into the microphone, at the pace of real sound.
        std::ofstream microphone(pipe, std::ios::binary);
        std::vector<int16_t> chunk(320);  // 20 ms at 16 kHz
        for (int n = 0; n < 16000 * 3 / 2;) {
            for (auto& sample : chunk)
                sample = int16_t(12000 * std::sin(2 * M_PI * 1000 * n++ / 16000.0));
            microphone.write(reinterpret_cast<const char*>(chunk.data()), 640).flush();
            QThread::msleep(20);
        }
    }
    ASSERT_TRUE(say(QStringLiteral("停止录音")));
    std::optional<std::vector<int16_t>> samples;
    ASSERT_TRUE(eventually([&] {
        samples = readWavFile(recording);
        return samples && samples->size() > 8000;
    })) << "the recording was not finished";
    EXPECT_GT(std::count_if(samples->begin(), samples->end(),
                            [](int16_t s) { return std::abs(int(s)) > 6000; }),
              4000);
    EXPECT_EQ(windowsOf(second).size(), 1) << "a box beside the main window";
}

TEST_F(VoicecontrolEndToEnd, AFileShowsOnlyTheCompactReaderAndASecondFileIsHandedOverToIt) {
    const auto writeText = [&](const std::string& name, const std::string& text) {
        const auto file = folder.path() / name;
        std::ofstream(file) << text;
        return QString::fromStdString(file.string());
    };
    // The first file says nothing, so what is heard later comes from the second.
    const QString a = writeText("a.txt", "");
    writeText("b 文件.txt", "这是第二个文件，它接替了第一个。");
    const QString readerTitle = QStringLiteral("^语音朗读 - ");

    startVoicecontrol(first, {a});
    QStringList shown;
    ASSERT_TRUE(eventually([&] { return !(shown = windowsOf(first)).isEmpty(); }))
        << "no compact reader";
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), shown.front()}),
              QStringLiteral("语音朗读 - a.txt"));
    const QString geometry =
        run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), shown.front()});
    EXPECT_TRUE(geometry.contains(QStringLiteral("Position: 741,0"))) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains(QStringLiteral("Geometry: 283x87"))) << geometry.toStdString();
    EXPECT_TRUE(mainWindows().isEmpty());

    // Named relative to another folder than the running reader's.
    second.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    startVoicecontrol(second, {QString::fromUtf8("b 文件.txt")});
    ASSERT_TRUE(second.waitForFinished(kWaitMs)) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(eventually([&] {
        return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), shown.front()}) ==
               QStringLiteral("语音朗读 - b 文件.txt");
    })) << "the running reader did not take the second file";
    EXPECT_TRUE(speechHeard()) << "the second file was not read";
    EXPECT_EQ(
        windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), readerTitle}).size(),
        1);
    EXPECT_TRUE(mainWindows().isEmpty());

    // Its close button ends the program.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                    shown.front(), QStringLiteral("256"), QStringLiteral("68"),
                                    QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(first.waitForFinished(kWaitMs)) << "the close button did not end the reader";
    EXPECT_EQ(first.exitCode(), 0);
}

// As a user does it: the menu entry installed for this copy, a Chinese text file opened with it
// (gio starts desktop entries as file managers do), and the reader heard on the sound server.
TEST_F(VoicecontrolEndToEnd, AChineseFileOpenedFromTheMenuEntryIsReadAloud) {
    QTemporaryDir data;
    DesktopEntryMenu menu(folder.path() / "voicecontrol",
                          std::filesystem::path(data.path().toStdString()) / "applications");
    ASSERT_TRUE(menu.install());
    const auto file = folder.path() / "春天 的 故事.txt";
    std::ofstream(file)
        << "春天来了，小草从地下探出头来，树木长出了新的叶子。孩子们在公园里放风筝。";

    int code = -1;
    run(QStringLiteral("gio"),
        {QStringLiteral("launch"), QString::fromStdString(menu.entryFile().string()),
         QString::fromStdString(file.string())},
        &code);
    EXPECT_EQ(code, 0);
    QStringList reader;
    ASSERT_TRUE(eventually([&] {
        reader = windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral("^语音朗读 - 春天 的 故事.txt$")});
        return reader.size() == 1;
    })) << "no compact reader for the file";
    EXPECT_TRUE(speechHeard()) << "nothing was heard";

    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                    reader.front(), QStringLiteral("256"), QStringLiteral("68"),
                                    QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(eventually([&] {
        return windows({QStringLiteral("--name"), QStringLiteral("^语音朗读 - ")}).isEmpty();
    })) << "the reader did not end";
}

}  // namespace
}  // namespace orvoca::test
