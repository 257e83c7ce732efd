// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up of voicecontrol: the instance decision, restoring the settings, the recognizer
// probe with its three outcomes and what the user sees at the end.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "platform/linux/os/lock_file_instance_mark.h"
#include "platform/linux/qt/local_channel_listener.h"
#include "platform/linux/qt/local_channel_sender.h"
#include "tests/gui/support/window_harness.h"
#include "windows/instance_start.h"
#include "windows/startup.h"

namespace orvoca::test {
namespace {

// Start-up is run against a WindowHarness, and the tests then look at what it left behind: the
// window and its menus, the settings, the messages and the recognizer's call list. Settings and
// recognizer properties have to be set before the start, because that is when they are read. Where
// the recognizer prepares later, the probe moves on only when the test calls finishPreparing(), so
// the state between the steps can be checked too. The decision to run at all is tested apart from
// the window, first with recorded channels, then with a real local channel and a real lock file.
// The entries listed here are the main menu entries that are disabled when no recognizer is found.
const std::vector<std::string> kEngineEntries = {"用户管理", "开始控制", "暂停控制", "继续控制",
                                                 "停止控制", "语音训练", "数据备份", "语音朗读"};

// Each test gets a new fixture and with it a new h. A test that needs a second start builds its
// own WindowHarness, which does not pass through this constructor and so has to store its own
// SetupWizard value.
class StartupTest : public ::testing::Test {
protected:
    // The setup wizard at start-up has its own tests.
    StartupTest() { h.settings.setValue(Setting::SetupWizard, "假"); }
    // The start-up as main() runs it; the modal windows it opens are recorded and closed.
    std::vector<std::string> start() {
        // The result holds the titles of the modal windows that were opened, so an empty list
        // means none came up. Messages shown through h.dialogs are not in it: with English only,
        // this list is empty while h.dialogs.shown has one message.
        return closingModals([this] { runStartup(h.services(), h.window); });
    }
    bool mainEntryEnabled(const std::string& text) {
        for (QAction* m : h.window.menuBar()->actions()) {
            for (QAction* a : m->menu()->actions()) {
                if (a->text().toStdString() == text) return a->isEnabled();
            }
        }
        // Returning false alone would satisfy an EXPECT_FALSE on a misspelt or removed entry, so
        // the missing entry is reported as a failure of its own.
        ADD_FAILURE() << "no main entry " << text;
        return false;
    }
    bool checked(const char* name) {
        // The button is looked up by its object name and used without a null check, so the name
        // must be one that the window has.
        return h.window.findChild<QRadioButton*>(QString::fromUtf8(name))->isChecked();
    }

    WindowHarness h;
};

TEST_F(StartupTest, TheWindowIsTitledGetsItsHeightTrayIconAndIsShownLast) {
    // Checked first, so that the window being visible afterwards can only come from the start.
    EXPECT_FALSE(h.window.isVisible());
    EXPECT_TRUE(start().empty());
    EXPECT_TRUE(h.window.isVisible());
    EXPECT_EQ(h.window.windowTitle().toStdString(), "Orvoca V5.5");
    // The window's height includes the menu bar, while kClientHeight covers only the part below
    // it, so the menu bar's height is taken off before comparing.
    EXPECT_EQ(h.window.height() - h.window.menuBar()->sizeHint().height(), kClientHeight);
    EXPECT_TRUE(h.window.trayIcon().isVisible());
    EXPECT_EQ(h.window.trayIcon().toolTip().toStdString(), "Orvoca V5.5");
    EXPECT_EQ(h.field(2), "未开始");
    EXPECT_EQ(h.field(3), "空闲中");
    EXPECT_EQ(h.field(4), "方案:无");
    EXPECT_FALSE(h.control.state().paused);
}

TEST_F(StartupTest, ModeAndLanguageAreRestoredWithTheRulesForOddValuesAndNotStored) {
    struct Case {
        std::optional<std::string> moshi;
        std::optional<std::string> leixing;
        const char* modeButton;
        const char* languageButton;
    };
    // Mode "1" is 命令模式 and "2" is 文本模式; other stored values, such as "0" and "x", give 混合模式. A
    // mode that is not stored gives 命令模式 instead, so absent and odd values differ. Language works
    // alike: "0" or nothing stored gives 中文, while "1", "2" and "x" give 英文.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "命令模式", "中文"},
        {"1", "0", "命令模式", "中文"},
        {"2", "1", "文本模式", "英文"},
        {"3", "2", "混合模式", "英文"},
        {"0", "x", "混合模式", "英文"},
        {"x", "", "混合模式", "英文"},
    };
    for (const auto& c : cases) {
        // A new harness for each row keeps a stored value or a checked button of the previous row
        // from deciding this one.
        WindowHarness fresh;
        if (c.moshi) fresh.settings.setValue(Setting::OperatingMode, *c.moshi);
        if (c.leixing) fresh.settings.setValue(Setting::Language, *c.leixing);
        restoreModeAndLanguage(fresh.control, fresh.settings);
        const std::string label = c.moshi.value_or("-") + "/" + c.leixing.value_or("-");
        int modesChecked = 0;
        for (const char* mode : {"命令模式", "文本模式", "混合模式"}) {
            bool on = fresh.window.findChild<QRadioButton*>(QString::fromUtf8(mode))->isChecked();
            modesChecked += on ? 1 : 0;
            // Compares both ways: it fails when the expected button is off and also when another
            // one is on.
            EXPECT_EQ(on, std::string(mode) == c.modeButton) << label << " " << mode;
        }
        EXPECT_EQ(modesChecked, 1) << label;
        for (const char* language : {"中文", "英文"}) {
            bool on =
                fresh.window.findChild<QRadioButton*>(QString::fromUtf8(language))->isChecked();
            EXPECT_EQ(on, std::string(language) == c.languageButton) << label << " " << language;
        }
        EXPECT_EQ(fresh.control.language(), std::string(c.languageButton) == "中文"
                                                ? RecognitionLanguage::Chinese
                                                : RecognitionLanguage::English)
            << label;
        // The stored value is compared as an optional, so in the first row restoring must not
        // write the default back either.
        EXPECT_EQ(fresh.settings.stored(Setting::OperatingMode), c.moshi) << label;
        EXPECT_EQ(fresh.settings.stored(Setting::Language), c.leixing) << label;
    }
}

TEST_F(StartupTest, WithTheChineseRecognizerTheStartupSchemeLoadsAndControlStarts) {
    h.createScheme("1", "英", {{"open", "key_^o"}});
    h.settings.setValue(Setting::Language, "0");
    // The value is the language's name, a colon and the scheme's name. It leads to the scheme
    // created above under language "1", although the stored language is "0".
    h.settings.setValue(Setting::StartupScheme, "英文:英");
    h.settings.setValue(Setting::AutoStart, "真");
    EXPECT_TRUE(start().empty());
    EXPECT_TRUE(h.dialogs.shown.empty());
    // The probe asks for the engine only; the one start is control's.
    EXPECT_EQ(h.recognizer.calls.front(), "offers 0");
    EXPECT_EQ(
        std::count(h.recognizer.calls.begin(), h.recognizer.calls.end(), "startRecognition 1"), 1);
    EXPECT_EQ(h.control.currentSchemeName(), "英");
    EXPECT_EQ(h.control.language(), RecognitionLanguage::English);
    EXPECT_TRUE(checked("英文"));
    // Loading the English scheme switches control and the radio button to English, but the stored
    // choice stays Chinese.
    EXPECT_EQ(h.settings.stored(Setting::Language), "0");
    EXPECT_TRUE(h.control.state().started);
    EXPECT_EQ(h.field(2), "已开始");
    EXPECT_EQ(h.field(4), "方案:英");
    EXPECT_TRUE(h.recognizer.listening());
}

TEST_F(StartupTest, AStartupSchemeWithoutStartOrWithAMissingFileDoesNotStartControl) {
    h.createScheme("0", "甲");
    h.settings.setValue(Setting::StartupScheme, "中文:甲");
    // AutoStart is not stored here, so the scheme is loaded and control stays stopped.
    start();
    EXPECT_EQ(h.control.currentSchemeName(), "甲");
    EXPECT_FALSE(h.control.state().started);

    WindowHarness missing;
    // Without this the wizard could open in this second harness, as the fixture's constructor has
    // only set up h.
    missing.settings.setValue(Setting::SetupWizard, "假");
    missing.settings.setValue(Setting::Language, "1");
    missing.settings.setValue(Setting::StartupScheme, "中文:删掉了");
    missing.settings.setValue(Setting::AutoStart, "真");
    closingModals([&] { runStartup(missing.services(), missing.window); });
    EXPECT_EQ(missing.dialogs.messages(),
              std::vector<std::string>{"方案“删掉了”不存在或该方案可能损坏。"});
    EXPECT_FALSE(missing.control.state().started);
    EXPECT_FALSE(missing.store.isOpen());
    // The scheme's value names 中文, but a scheme that cannot be opened must not change the
    // language: the restored "1" still holds.
    EXPECT_EQ(missing.control.language(), RecognitionLanguage::English);
    EXPECT_TRUE(missing.window.findChild<QRadioButton*>(QStringLiteral("英文"))->isChecked());
}

TEST_F(StartupTest, OnlyEnglishTellsTheUserAndLoadsNoScheme) {
    h.recognizer.available = {RecognitionLanguage::English};
    h.createScheme("0", "甲");
    h.settings.setValue(Setting::StartupScheme, "中文:甲");
    h.settings.setValue(Setting::AutoStart, "真");
    EXPECT_TRUE(start().empty());
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].text,
              "系统监测到您的英文语音识别引擎已经安装，但是没有安装中文补丁。\r\n"
              "请重新安装中文补丁。");
    EXPECT_EQ(h.dialogs.shown[0].title, "安装提示：");
    EXPECT_EQ(h.dialogs.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(h.dialogs.shown[0].icon, MessageIcon::None);
    // The whole call list is compared, so it also proves that recognition was never started,
    // although AutoStart is on. English is asked for only after Chinese was not offered.
    EXPECT_EQ(h.recognizer.calls, (std::vector<std::string>{"offers 0", "offers 1"}));
    EXPECT_EQ(h.control.currentSchemeName(), "");
    EXPECT_FALSE(h.control.state().started);
    // One language is enough to keep the engine's entries usable; they are disabled only when
    // neither is offered.
    for (const auto& e : kEngineEntries) EXPECT_TRUE(mainEntryEnabled(e)) << e;
    EXPECT_TRUE(h.window.isVisible());
}

TEST_F(StartupTest, NoRecognizerDisablesTheEngineEntriesAndOpensTheDownloadHints) {
    h.recognizer.available = {};
    h.createScheme("0", "甲");
    h.settings.setValue(Setting::StartupScheme, "中文:甲");
    // The hints are a modal window of their own and not a message, so their title comes back from
    // start() and h.dialogs stays empty.
    EXPECT_EQ(start(), std::vector<std::string>{"语音识别引擎下载提示:"});
    EXPECT_TRUE(h.dialogs.shown.empty());
    for (const auto& e : kEngineEntries) EXPECT_FALSE(mainEntryEnabled(e)) << e;
    for (const char* e :
         {"加载方案", "编辑方案", "卸载方案", "使用向导", "引擎下载", "隐藏窗口", "退出系统"}) {
        EXPECT_TRUE(mainEntryEnabled(e)) << e;
    }
    // The tray menu is left alone when the main menu entries are disabled, which is why control
    // can still be asked to start from there.
    for (QAction* a : h.window.trayMenu().actions()) {
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
    EXPECT_EQ(h.control.currentSchemeName(), "");
    EXPECT_TRUE(h.window.isVisible());

    // The tray's start still works and, in text mode, leads to the hints again.
    h.control.selectOperatingMode(OperatingMode::TextMode);
    EXPECT_EQ(closingModals([this] { trayEntry(h.window, QStringLiteral("开始控制"))->trigger(); }),
              std::vector<std::string>{"语音识别引擎下载提示:"});
    EXPECT_FALSE(h.control.state().started);
}

// Engine and models installed, no microphone: the start-up scheme loads, starting control says
// once that the microphone is missing, no download hints open and the menus stay usable.
TEST_F(StartupTest, WithoutAMicrophoneTheSchemeLoadsAndOnlyTheMicrophoneMessageShows) {
    // Only the audio fails here. The languages on offer are left as they are, so the probe
    // succeeds and the problem appears when control starts.
    h.recognizer.audioProblem = "没有找到麦克风，语音识别没有开始。";
    h.createScheme("0", "甲", {{"打开", "key_^o"}});
    h.settings.setValue(Setting::StartupScheme, "中文:甲");
    h.settings.setValue(Setting::AutoStart, kYes);
    EXPECT_TRUE(start().empty()) << "no download hints";
    // An exact list, so the recognizer's text must reach the user unchanged and must not be shown
    // twice.
    EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{"没有找到麦克风，语音识别没有开始。"});
    EXPECT_EQ(h.control.currentSchemeName(), "甲");
    EXPECT_FALSE(h.control.state().started);
    for (const auto& e : kEngineEntries) EXPECT_TRUE(mainEntryEnabled(e)) << e;
    EXPECT_TRUE(h.window.isVisible());

    // Plugged in later: the next start works without a restart.
    h.recognizer.audioProblem.clear();
    h.control.startControl();
    EXPECT_TRUE(h.control.state().started);
}

// A recognizer that loads its models on another thread: the window is up at once, the start-up
// scheme and control follow once the models are there; with the setup wizard the window waits
// for the probe and the wizard, as before.
TEST_F(StartupTest, TheWindowComesBeforeTheRecognizerIsReady) {
    h.recognizer.preparesLater = true;
    h.createScheme("0", "甲", {{"打开", "key_^o"}});
    h.settings.setValue(Setting::StartupScheme, "中文:甲");
    h.settings.setValue(Setting::AutoStart, kYes);
    EXPECT_TRUE(start().empty());
    EXPECT_TRUE(h.window.isVisible());
    // The window is already up, but the scheme has to wait for the probe's answer, and so does
    // control in spite of AutoStart.
    EXPECT_EQ(h.control.currentSchemeName(), "");
    EXPECT_FALSE(h.control.state().started);
    EXPECT_TRUE(h.recognizer.finishPreparing());
    EXPECT_EQ(h.control.currentSchemeName(), "甲");
    EXPECT_TRUE(h.control.state().started);
    EXPECT_EQ(h.field(4), "方案:甲");

    WindowHarness wizard;
    wizard.settings.setValue(Setting::SetupWizard, kYes);
    wizard.recognizer.preparesLater = true;
    EXPECT_TRUE(closingModals([&] { runStartup(wizard.services(), wizard.window); }).empty());
    EXPECT_FALSE(wizard.window.isVisible());
    // The wizard opens from within finishPreparing(), so that call has to run inside
    // closingModals; the window is shown only after the wizard has been closed.
    EXPECT_EQ(closingModals([&] { EXPECT_TRUE(wizard.recognizer.finishPreparing()); }),
              std::vector<std::string>{"使用向导"});
    EXPECT_TRUE(wizard.window.isVisible());
}

TEST_F(StartupTest, WithoutModelsTheDownloadHintsOpenOverTheShownWindow) {
    h.recognizer.available = {};
    h.recognizer.preparesLater = true;
    EXPECT_TRUE(start().empty());
    EXPECT_TRUE(h.window.isVisible());
    // While the probe is still open the entries stay enabled; they are disabled once both
    // languages have been refused.
    EXPECT_TRUE(mainEntryEnabled("开始控制"));
    // Chinese is asked for first, then English.
    EXPECT_TRUE(closingModals([this] { EXPECT_TRUE(h.recognizer.finishPreparing()); }).empty());
    // Each language is prepared separately, so finishPreparing() is needed twice: the first call
    // answers for Chinese and leads on to English, the second ends the probe and opens the hints.
    EXPECT_EQ(closingModals([this] { EXPECT_TRUE(h.recognizer.finishPreparing()); }),
              std::vector<std::string>{"语音识别引擎下载提示:"});
    EXPECT_FALSE(mainEntryEnabled("开始控制"));
    EXPECT_EQ(h.recognizer.calls,
              (std::vector<std::string>{"prepare 0", "offers 0", "prepare 1", "offers 1"}));
}

TEST(ArgumentTextTest, JoinsWithOneSpaceAndTrimsSpaces) {
    EXPECT_EQ(argumentText({}), "");
    EXPECT_EQ(argumentText({"a.txt"}), "a.txt");
    EXPECT_EQ(argumentText({"我的", "文件.txt"}), "我的 文件.txt");
    // Joining gives "  a b  ", and only the spaces at the two ends are removed; the one between
    // the arguments stays.
    EXPECT_EQ(argumentText({"  a", "b  "}), "a b");
    EXPECT_EQ(argumentText({" ", ""}), "");
    EXPECT_EQ(windowTitle(), "Orvoca V5.5");
}

// Gives the same answer on every call and takes no lock, so a test can choose the outcome.
class FixedMark final : public InstanceMark {
public:
    explicit FixedMark(InstanceMarkResult result) : result_(result) {}
    InstanceMarkResult tryAcquire() override { return result_; }

private:
    InstanceMarkResult result_;
};

// Keeps a copy of the bytes, because the view need not outlive the call. An entry in sent and the
// one at the same index in timeouts belong to the same call.
class RecordingChannel final : public ReaderChannelSender {
public:
    explicit RecordingChannel(bool answers) : answers_(answers) {}
    bool send(std::string_view bytes, int timeoutMs) override {
        sent.emplace_back(bytes);
        timeouts.push_back(timeoutMs);
        return answers_;
    }
    std::vector<std::string> sent;
    std::vector<int> timeouts;

private:
    bool answers_;
};

TEST(InstanceStartTest, DecidesByTheMarkTheArgumentAndTheReaderChannel) {
    struct Case {
        InstanceMarkResult mark;
        std::string argument;
        bool channelAnswers;
        StartDecision decision;
        std::vector<std::string> messages;
        std::size_t sends;
        std::vector<std::string> showRequests;
    };
    // With "a.txt" and the mark held elsewhere, the text is sent once to the reader channel: an
    // answer means Exit, no answer means CompactReader. When the mark is acquired or unavailable,
    // nothing is sent even though the channel would answer, and the compact reader is chosen
    // directly. An unavailable mark therefore counts like an acquired one and does not keep the
    // program from starting.
    const std::vector<Case> cases = {
        {InstanceMarkResult::Acquired, "", false, StartDecision::Continue, {}, 0, {}},
        {InstanceMarkResult::Unavailable, "", false, StartDecision::Continue, {}, 0, {}},
        {InstanceMarkResult::HeldElsewhere,
         "",
         true,
         StartDecision::Exit,
         {"程序已经启动，无需再运行一次。"},
         0,
         {"show"}},
        {InstanceMarkResult::HeldElsewhere, "a.txt", true, StartDecision::Exit, {}, 1, {}},
        {InstanceMarkResult::HeldElsewhere,
         "a.txt",
         false,
         StartDecision::CompactReader,
         {},
         1,
         {}},
        {InstanceMarkResult::Acquired, "a.txt", true, StartDecision::CompactReader, {}, 0, {}},
        {InstanceMarkResult::Unavailable, "a.txt", true, StartDecision::CompactReader, {}, 0, {}},
    };
    for (const auto& c : cases) {
        FixedMark mark(c.mark);
        RecordingChannel channel(c.channelAnswers);
        // Made anew for each row, so its list holds only the requests of that row.
        RecordingChannel instanceChannel(true);
        ScriptedDialogs dialogs;
        EXPECT_EQ(decideStart(mark, channel, instanceChannel, dialogs, c.argument), c.decision)
            << c.argument;
        EXPECT_EQ(dialogs.messages(), c.messages) << c.argument;
        for (const auto& shown : dialogs.shown) EXPECT_EQ(shown.title, "");
        // An assertion that stops the test, since front() below must not be called on an empty
        // list.
        ASSERT_EQ(channel.sent.size(), c.sends) << c.argument;
        if (c.sends > 0) {
            EXPECT_EQ(channel.sent.front(), "a.txt");
            EXPECT_EQ(channel.timeouts.front(), 2000);
        }
        EXPECT_EQ(instanceChannel.sent, c.showRequests) << c.argument;
    }
}

// The running instance shows its hidden window when a second start asks over the real channel;
// any other message does nothing.
TEST(InstanceStartTest, ASecondStartShowsTheRunningInstancesWindow) {
    WindowHarness h;
    QTemporaryDir folder;
    const std::filesystem::path socket = folder.filePath(QStringLiteral("Orvoca")).toStdString();
    LocalChannelListener listener(socket);
    // The handler refers to h, which is declared before the listener and so outlives it. Listening
    // must have begun before the sender is used.
    ASSERT_TRUE(showOnRequest(listener, [&] { h.window.restoreWindow(); }));
    ASSERT_FALSE(h.window.isVisible());

    LocalChannelSender sender(socket);
    ASSERT_TRUE(sender.send("something else", 2000));
    // Nothing is expected to happen, so there is no condition to wait for. The event loop runs for
    // 200 ms to give the listener time to receive the message and ignore it.
    QTest::qWait(200);
    EXPECT_FALSE(h.window.isVisible());

    FixedMark heldElsewhere(InstanceMarkResult::HeldElsewhere);
    RecordingChannel noReader(false);
    ScriptedDialogs dialogs;
    EXPECT_EQ(decideStart(heldElsewhere, noReader, sender, dialogs, ""), StartDecision::Exit);
    // The request is handled by this thread's event loop, so the window cannot appear until events
    // are processed. The wait ends as soon as it is visible and fails after 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.window.isVisible(); }, 5000));
}

TEST(LockFileInstanceMarkTest, OneHolderAtATimeAndFreeAgainWhenTheHolderEnds) {
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath(QStringLiteral("Orvoca.lock")).toStdString();
    {
        LockFileInstanceMark first(file);
        EXPECT_EQ(first.tryAcquire(), InstanceMarkResult::Acquired);
        // Asking again through the object that already holds the mark succeeds and does not count
        // as held elsewhere.
        EXPECT_EQ(first.tryAcquire(), InstanceMarkResult::Acquired);
        // The mark belongs to the object and not to the process, so a second object in the same
        // program is refused. Both end with this block, which frees the file for the third.
        LockFileInstanceMark second(file);
        EXPECT_EQ(second.tryAcquire(), InstanceMarkResult::HeldElsewhere);
    }
    LockFileInstanceMark third(file);
    EXPECT_EQ(third.tryAcquire(), InstanceMarkResult::Acquired);

    // The folder "no" does not exist, so the lock file cannot be created. That is reported as
    // Unavailable and not as HeldElsewhere, which would make a start believe that another instance
    // is running.
    LockFileInstanceMark nowhere(std::filesystem::path(folder.path().toStdString()) / "no" / "x");
    EXPECT_EQ(nowhere.tryAcquire(), InstanceMarkResult::Unavailable);
}

}  // namespace
}  // namespace orvoca::test
