// SPDX-License-Identifier: GPL-3.0-or-later
// Starting, stopping, the phrase list, the blinking tray icon, mode and language changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/core_fixture.h"

namespace orvoca::test {
namespace {

using Log = std::vector<std::string>;
using Texts = std::vector<std::string>;

// Written out here rather than taken from the program, so a changed order or a lost phrase fails
// the tests. Lists are compared as vectors, which makes the order count.
const Texts kControlPhrasesInListOrder{"语音控制", "语音打字", "混合模式", "暂停控制",
                                       "继续控制", "停止控制", "语音训练"};
// The recognizer is started before it gets its phrases, and the started state is shown last. Logs
// are compared whole, so an extra, missing or moved step fails.
const Log kStartLogWithList{"recognizer startRecognition 0", "recognizer setPhraseList",
                            "blinkTimer 300", "controlState 已开始"};
// Text mode listens for free dictation, so no phrase list is handed over.
const Log kStartLogDictation{"recognizer startRecognition 0", "blinkTimer 300",
                             "controlState 已开始"};
// Where this is the whole expected log, the start was refused before the recognizer was called at
// all.
const char* const kNoSchemeMessage =
    "message 对不起，没有加载方案，不能开始控制！请先加载方案！ | 操作错误";
const char* const kRepeatMessage = "message 系统已经开始识别，不必重复进行！ | 重复操作";

class LifecycleTest : public ::testing::Test, public CoreFixture {};

// --- startControl: every row of the state table ------------------------------------------

struct StartCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // characters GoogleTest accepts there.
    const char* name;
    OperatingMode mode;
    // False does not skip the loading: the test loads a scheme for every row and takes its name
    // away afterwards.
    bool schemeLoaded;
    bool startedBefore;
    bool recognizerAvailable;
    Log expectedLog;
    // Not simply the success of the second start: a refused start leaves running control running,
    // so it can be true beside an error message.
    bool startedAfter;
};

// The rows fix the order of the checks in startControl: first the scheme, which text mode does not
// need, then whether control already runs, and last whether the recognizer can start. A recognizer
// that fails to start is asked if it offers the language, and if not, the download window opens.
const StartCase kStartCases[] = {
    {"CommandSucceeds", OperatingMode::CommandMode, true, false, true, kStartLogWithList, true},
    {"MixedSucceeds", OperatingMode::MixedMode, true, false, true, kStartLogWithList, true},
    {"TextSucceedsWithoutScheme", OperatingMode::TextMode, false, false, true, kStartLogDictation,
     true},
    {"TextSucceedsWithScheme", OperatingMode::TextMode, true, false, true, kStartLogDictation,
     true},
    {"CommandWithoutScheme",
     OperatingMode::CommandMode,
     false,
     false,
     true,
     {kNoSchemeMessage},
     false},
    {"MixedWithoutScheme", OperatingMode::MixedMode, false, false, true, {kNoSchemeMessage}, false},
    {"CommandWithoutRecognizer",
     OperatingMode::CommandMode,
     true,
     false,
     false,
     {"recognizer startRecognition 0", "recognizer offers 0", "engineDownloadWindow"},
     false},
    {"TextWithoutRecognizer",
     OperatingMode::TextMode,
     false,
     false,
     false,
     {"recognizer startRecognition 0", "recognizer offers 0", "engineDownloadWindow"},
     false},
    {"CommandWhileStarted", OperatingMode::CommandMode, true, true, true, {kRepeatMessage}, true},
    {"MixedWhileStarted", OperatingMode::MixedMode, true, true, true, {kRepeatMessage}, true},
    {"TextWhileStarted", OperatingMode::TextMode, false, true, true, {kRepeatMessage}, true},
    // Started, then the scheme went away (a failed load): the scheme test comes first.
    {"CommandWhileStartedWithoutScheme",
     OperatingMode::CommandMode,
     false,
     true,
     true,
     {kNoSchemeMessage},
     true},
    {"MixedWhileStartedWithoutScheme",
     OperatingMode::MixedMode,
     false,
     true,
     true,
     {kNoSchemeMessage},
     true},
};

class StartTest : public LifecycleTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, FollowsTheStateTable) {
    const StartCase& row = GetParam();
    // Loaded for every row, because a command or mixed row with startedBefore could not make its
    // first start without a scheme.
    loadScheme({{"打开", "key_A"}});
    core.selectOperatingMode(row.mode);
    if (row.startedBefore) {
        core.startControl();
        ASSERT_TRUE(core.state().started);
    }
    // Must come after the first start, which needs the scheme. An empty name is enough for the
    // core to answer that no scheme is loaded.
    if (!row.schemeLoaded) core.setCurrentSchemeName("");
    if (!row.recognizerAvailable) recognizer.available.clear();
    // Drops what the preparation logged, so that the log holds the tested start alone.
    clearRecords();

    core.startControl();

    EXPECT_EQ(takeLog(), row.expectedLog);
    EXPECT_EQ(core.state().started, row.startedAfter);
    EXPECT_FALSE(core.state().paused);
}

INSTANTIATE_TEST_SUITE_P(Rows, StartTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing is merged or sorted. "打开" stays in twice, and "停止控制" appears both as a scheme entry and
// as a control phrase, so the list has 4 + 7 = 11 entries.
TEST_F(LifecycleTest, PhraseListIsTheSchemeInFileOrderThenTheControlPhrases) {
    loadScheme({{"打开", "key_A"}, {"关闭", "key_B"}, {"打开", "key_C"}, {"停止控制", "key_D"}});

    core.startControl();

    Texts expected{"打开", "关闭", "打开", "停止控制"};
    expected.insert(expected.end(), kControlPhrasesInListOrder.begin(),
                    kControlPhrasesInListOrder.end());
    ASSERT_EQ(recognizer.phraseLists.size(), 1u);
    EXPECT_EQ(recognizer.phraseLists[0], expected);
}

// A loaded scheme without entries is not the same as no scheme: mixed mode, which refuses to start
// without one, starts here and listens for the seven control phrases.
TEST_F(LifecycleTest, EmptySchemeStartsWithOnlyTheControlPhrases) {
    loadScheme({});
    core.selectOperatingMode(OperatingMode::MixedMode);

    core.startControl();

    EXPECT_TRUE(core.state().started);
    ASSERT_EQ(recognizer.phraseLists.size(), 1u);
    EXPECT_EQ(recognizer.phraseLists[0], kControlPhrasesInListOrder);
}

TEST_F(LifecycleTest, EnglishListensInEnglishAndKeepsTheChineseControlPhrases) {
    core.selectLanguage(RecognitionLanguage::English);
    loadScheme({{"open", "key_A"}});
    clearRecords();

    core.startControl();

    // The number after startRecognition is the language, 1 for English and 0 for Chinese. Only the
    // recognizer's language changes; the control phrases stay as they are.
    EXPECT_EQ(recognizer.calls, (Texts{"startRecognition 1", "setPhraseList"}));
    Texts expected{"open"};
    expected.insert(expected.end(), kControlPhrasesInListOrder.begin(),
                    kControlPhrasesInListOrder.end());
    EXPECT_EQ(recognizer.phraseLists.at(0), expected);
}

TEST_F(LifecycleTest, EnglishWithoutEnglishRecognizerOpensTheDownloadWindow) {
    recognizer.available = {RecognitionLanguage::Chinese};
    core.selectLanguage(RecognitionLanguage::English);
    // Text mode needs no scheme, so the start gets as far as the recognizer instead of ending at
    // the scheme message.
    core.selectOperatingMode(OperatingMode::TextMode);
    clearRecords();

    core.startControl();

    EXPECT_EQ(takeLog(), (Log{"recognizer startRecognition 1", "recognizer offers 1",
                              "engineDownloadWindow"}));
    EXPECT_FALSE(core.state().started);
}

// An installed recognizer without a microphone: the recognizer's own message, no download hints
// (the engine is there), nothing started; once the microphone is there the next start works.
TEST_F(LifecycleTest, AMissingMicrophoneIsToldByTheRecognizerAndAStartLaterWorks) {
    loadScheme({{"打开", "key_A"}});
    recognizer.audioProblem = "没有找到麦克风";
    std::vector<std::string> problems;
    recognizer.setProblemHandler([&](const std::string& p) { problems.push_back(p); });
    clearRecords();

    core.startControl();

    // The recognizer does offer Chinese here, so the question is not followed by the download
    // window as it is in the rows without a recognizer.
    EXPECT_EQ(takeLog(), (Log{"recognizer startRecognition 0", "recognizer offers 0"}));
    EXPECT_EQ(problems, Texts{"没有找到麦克风"});
    EXPECT_FALSE(core.state().started);

    recognizer.audioProblem.clear();
    core.startControl();
    EXPECT_TRUE(core.state().started);
    EXPECT_TRUE(recognizer.listening());
}

// Recognition that ends by itself (the microphone vanished) leaves control stopped, so that
// the next start starts instead of saying that control already runs.
TEST_F(LifecycleTest, RecognitionEndingByItselfStopsControl) {
    loadScheme({{"打开", "key_A"}});
    core.startControl();
    clearRecords();

    // The log that follows holds no call to the recognizer, since it has already ended; the core
    // only brings its own state and the view up to date.
    recognizer.endByItself("麦克风已断开");

    EXPECT_EQ(takeLog(), (Log{"controlState 未开始", "blinkTimer 0", "trayIcon Normal"}));
    EXPECT_FALSE(core.state().started);
    core.startControl();
    // Had control still counted as started, this would be the repeat message instead of a full
    // start.
    EXPECT_EQ(takeLog(), kStartLogWithList);
    EXPECT_TRUE(core.state().started);
}

// --- stopControl ---------------------------------------------------------------------------

TEST_F(LifecycleTest, StopStopsTheRecognizerFirstAndKeepsPauseAndScheme) {
    loadScheme({{"打开", "key_A"}});
    core.startControl();
    core.pauseControl();
    // Starts as false, so the test also fails if stopRecognition is never called.
    bool startedWhenRecognizerStopped = false;
    // Takes the place of the observer that was set before, so it has to write the recognizer's
    // line into the view's log itself for the comparison with kStopLog to hold.
    recognizer.observer = [&](const std::string& call) {
        if (call == "stopRecognition") startedWhenRecognizerStopped = core.state().started;
        view.log.push_back("recognizer " + call);
    };
    clearRecords();

    core.stopControl();

    EXPECT_TRUE(startedWhenRecognizerStopped) << "the recognizer stops before any state change";
    EXPECT_EQ(takeLog(), kStopLog);
    EXPECT_FALSE(core.state().started);
    // Pause is kept apart from started: stopping neither clears it nor changes the recognition
    // state on view.
    EXPECT_TRUE(core.state().paused);
    EXPECT_EQ(view.recognitionState, "暂停中");
    EXPECT_EQ(core.currentSchemeName(), "测试方案");
    EXPECT_TRUE(store.isOpen());
}

// stopControl has no early return for control that is not running. Each call goes through the
// whole stop, the recognizer included, and shows everything again.
TEST_F(LifecycleTest, StopWhenNotStartedShowsTheStoppedStateAgain) {
    core.stopControl();
    core.stopControl();

    Log twice = kStopLog;
    twice.insert(twice.end(), kStopLog.begin(), kStopLog.end());
    EXPECT_EQ(takeLog(), twice);
    EXPECT_FALSE(core.state().started);
}

TEST_F(LifecycleTest, StoppedRecognizerIsStartedAgainOnTheNextStart) {
    core.selectOperatingMode(OperatingMode::TextMode);
    core.startControl();
    core.stopControl();
    clearRecords();

    core.startControl();

    EXPECT_EQ(takeLog(), kStartLogDictation);
    EXPECT_TRUE(recognizer.listening());
}

// --- Pause survives start and stop ----------------------------------------------------------

TEST_F(LifecycleTest, PauseSurvivesStartAndStop) {
    loadScheme({{"打开", "key_A"}});
    core.pauseControl();
    EXPECT_EQ(view.recognitionState, "暂停中");

    core.startControl();
    EXPECT_TRUE(core.state().paused);
    // The recognizer hears the phrase, but the core drops it while paused, so no key is sent.
    recognizer.deliver("打开");
    EXPECT_TRUE(folder.journal().empty()) << "phrases stay dropped after the start";

    core.stopControl();
    core.startControl();
    EXPECT_TRUE(core.state().paused);
    EXPECT_EQ(view.recognitionState, "暂停中");

    // The resume phrase is still obeyed during a pause. The journal then holds a single A: the
    // "打开" dropped earlier is not made up for.
    recognizer.deliver("继续控制");
    recognizer.deliver("打开");
    EXPECT_EQ(folder.journal(), (Texts{"Send\tA"}));
}

// Repeated calls are not filtered: four calls give four lines, even where the state stays the
// same.
TEST_F(LifecycleTest, PauseAndResumeWhileNotStartedShowOnlyTheRecognitionState) {
    core.pauseControl();
    core.pauseControl();
    core.resumeControl();
    core.resumeControl();

    EXPECT_EQ(takeLog(), (Log{"recognitionState 暂停中", "recognitionState 暂停中",
                              "recognitionState 空闲中", "recognitionState 空闲中"}));
    EXPECT_FALSE(core.state().paused);
    EXPECT_FALSE(core.state().started);
}

// --- refreshPhraseList ---------------------------------------------------------------------

struct RefreshCase {
    const char* name;
    OperatingMode mode;
    bool started;
    // Whether a list is expected: only when control is started and the mode is not text mode.
    bool gives;
};

const RefreshCase kRefreshCases[] = {
    {"CommandStarted", OperatingMode::CommandMode, true, true},
    {"MixedStarted", OperatingMode::MixedMode, true, true},
    {"TextStarted", OperatingMode::TextMode, true, false},
    {"CommandNotStarted", OperatingMode::CommandMode, false, false},
    {"MixedNotStarted", OperatingMode::MixedMode, false, false},
    {"TextNotStarted", OperatingMode::TextMode, false, false},
};

class RefreshTest : public LifecycleTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshTest, GivesTheEditedSchemeAndTheControlPhrasesOnlyWhileListeningForPhrases) {
    const RefreshCase& row = GetParam();
    loadScheme({{"打开", "key_A"}});
    core.selectOperatingMode(row.mode);
    if (row.started) core.startControl();
    // Written straight to the store without telling the core, so the new entry can reach the
    // recognizer only if refreshPhraseList reads the scheme again.
    ASSERT_TRUE(store.appendEntry("关闭", "key_B"));  // the editor changed the scheme
    // The start in the command and mixed rows has already handed over a list; it must go, or it
    // would be counted as the refresh's own.
    recognizer.phraseLists.clear();
    clearRecords();

    core.refreshPhraseList();

    if (row.gives) {
        Texts expected{"打开", "关闭"};
        expected.insert(expected.end(), phraseListControlPhrases.begin(),
                        phraseListControlPhrases.end());
        // Compared as a list of lists, so a second handover would fail too.
        EXPECT_EQ(recognizer.phraseLists, (std::vector<Texts>{expected}));
    } else {
        EXPECT_TRUE(recognizer.phraseLists.empty());
    }
    // One call means that the list is replaced while listening goes on, without stopping and
    // starting the recognizer.
    EXPECT_EQ(recognizer.calls.size(), row.gives ? 1u : 0u);
    EXPECT_EQ(core.state().started, row.started);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefreshTest, ::testing::ValuesIn(kRefreshCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Blink timer ---------------------------------------------------------------------------

TEST_F(LifecycleTest, BlinkTicksAlternateTheActiveIconsWhileStarted) {
    core.selectOperatingMode(OperatingMode::TextMode);
    core.startControl();
    EXPECT_EQ(view.blinkPeriod, 300);
    clearRecords();

    // The ticks are made by hand, so the test waits for no real timer. The first one shows
    // Active1, then the two icons take turns.
    core.blinkTick();
    core.blinkTick();
    core.blinkTick();
    core.stopControl();
    core.blinkTick();  // a late tick must not replace the normal icon

    // The log is read after the late tick, so ending with the stop lines proves that the tick
    // showed nothing.
    Log expected{"trayIcon Active1", "trayIcon Active2", "trayIcon Active1"};
    expected.insert(expected.end(), kStopLog.begin(), kStopLog.end());
    EXPECT_EQ(takeLog(), expected);
    EXPECT_EQ(view.trayIcon, TrayIconImage::Normal);
    EXPECT_EQ(view.blinkPeriod, 0);
}

// --- Operating mode ------------------------------------------------------------------------

struct ModeCase {
    OperatingMode mode;
    // The same code is written to the settings and shown in the log after "mode".
    const char* code;
};

const ModeCase kModeCases[] = {{OperatingMode::CommandMode, "1"},
                               {OperatingMode::TextMode, "2"},
                               {OperatingMode::MixedMode, "3"}};

class ModeTest : public LifecycleTest, public ::testing::WithParamInterface<ModeCase> {};

// setOperatingMode stores the choice and restarts control that is running. selectOperatingMode,
// tested further down, only shows it and makes it current.
TEST_P(ModeTest, SetWhileNotStartedShowsAndStoresOnly) {
    core.setOperatingMode(GetParam().mode);

    EXPECT_EQ(takeLog(), (Log{std::string("mode ") + GetParam().code}));
    EXPECT_EQ(settings.stored(Setting::OperatingMode), GetParam().code);
    EXPECT_EQ(core.currentOperatingMode(), GetParam().mode);
    EXPECT_FALSE(core.state().started);
}

TEST_P(ModeTest, SetWhileStartedRestartsForTheNewMode) {
    loadScheme({{"打开", "key_A"}});
    // Starting in text mode makes the text case a change to the mode already set, which still goes
    // through a full stop and start.
    core.selectOperatingMode(OperatingMode::TextMode);
    core.startControl();
    clearRecords();

    core.setOperatingMode(GetParam().mode);

    // The new mode is set and shown before the stop, so the start that follows already works by
    // it: a phrase list for command and mixed mode, none for text mode.
    Log expected{std::string("mode ") + GetParam().code};
    expected.insert(expected.end(), kStopLog.begin(), kStopLog.end());
    const Log& start =
        GetParam().mode == OperatingMode::TextMode ? kStartLogDictation : kStartLogWithList;
    expected.insert(expected.end(), start.begin(), start.end());
    EXPECT_EQ(takeLog(), expected);
    EXPECT_EQ(settings.stored(Setting::OperatingMode), GetParam().code);
    EXPECT_TRUE(core.state().started);
}

// The recognizer is left alone even while control runs, so what it listens for is still what the
// last start gave it.
TEST_P(ModeTest, SelectShowsWithoutStoringOrRestarting) {
    loadScheme({{"打开", "key_A"}});
    core.startControl();
    clearRecords();

    core.selectOperatingMode(GetParam().mode);

    EXPECT_EQ(takeLog(), (Log{std::string("mode ") + GetParam().code}));
    EXPECT_EQ(core.currentOperatingMode(), GetParam().mode);
    EXPECT_FALSE(settings.stored(Setting::OperatingMode).has_value());
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ModeTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(modeName(info.param.mode)); });

// The spoken phrase takes the same steps as setOperatingMode: mode, stop, start. The start is
// refused for want of a scheme, and the core neither goes back to text mode nor starts dictation
// again.
TEST_F(LifecycleTest, SwitchingFromTextToCommandWithoutSchemeLeavesControlStopped) {
    core.selectOperatingMode(OperatingMode::TextMode);
    core.startControl();
    clearRecords();

    recognizer.deliver("语音控制");

    Log expected{"mode 1"};
    expected.insert(expected.end(), kStopLog.begin(), kStopLog.end());
    expected.push_back(kNoSchemeMessage);
    EXPECT_EQ(takeLog(), expected);
    EXPECT_FALSE(core.state().started);
}

// A recognizer that loads its models after the start: control is started at once and says it
// is starting until the recognizer hears; a stop or a mode change meanwhile is not undone by
// the late news, and a restart shows the new start's state.
TEST_F(LifecycleTest, WhileTheRecognizerLoadsControlShowsItIsStarting) {
    recognizer.startsSlowly = true;
    core.selectOperatingMode(OperatingMode::TextMode);
    core.startControl();
    EXPECT_TRUE(core.state().started);
    EXPECT_EQ(view.controlState, "启动中");
    // Blinking begins with the start itself and does not wait for the models.
    EXPECT_EQ(view.blinkPeriod, 300);
    recognizer.finishStarting();
    EXPECT_EQ(view.controlState, "已开始");

    core.stopControl();
    core.startControl();
    EXPECT_EQ(view.controlState, "启动中");
    core.stopControl();
    // This news belongs to a start that has since been stopped, so it must not show control as
    // started.
    recognizer.finishStarting();
    EXPECT_EQ(view.controlState, "未开始");
    EXPECT_FALSE(core.state().started);

    loadScheme({{"打开", "key_A"}});
    core.startControl();
    core.setOperatingMode(OperatingMode::CommandMode);
    EXPECT_EQ(view.controlState, "启动中");
    // The start in text mode gave no list; the restart in command mode gave this one while the
    // recognizer was still loading.
    EXPECT_EQ(recognizer.phraseLists.size(), 1u);
    recognizer.finishStarting();
    EXPECT_EQ(view.controlState, "已开始");
    EXPECT_TRUE(core.state().started);
}

// --- Language and scheme -------------------------------------------------------------------

TEST_F(LifecycleTest, LanguageChangeStoresStopsAndUnloads) {
    loadScheme({{"打开", "key_A"}});
    core.startControl();
    clearRecords();

    core.setRecognitionLanguage(RecognitionLanguage::English);

    // Unlike a mode change, a language change does not start control again. The scheme is given up
    // after the stop, so no phrase can run from a scheme that is being closed.
    Log expected{"language 1"};
    expected.insert(expected.end(), kStopLog.begin(), kStopLog.end());
    expected.push_back("schemeName 方案:无");
    EXPECT_EQ(takeLog(), expected);
    EXPECT_EQ(settings.stored(Setting::Language), "1");
    EXPECT_EQ(core.language(), RecognitionLanguage::English);
    EXPECT_FALSE(core.state().started);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(core.currentSchemeName(), "");
    EXPECT_EQ(view.controlState, "未开始");
    EXPECT_EQ(view.schemeName, "方案:无");

    // The mode is still command mode and the scheme is gone, so the start is refused until another
    // scheme is loaded.
    core.startControl();
    EXPECT_EQ(takeLog(), (Log{kNoSchemeMessage}));
}

// Control was never started here, so the unloading does not depend on there being something to
// stop.
TEST_F(LifecycleTest, LanguageChangeBackToChineseAlsoUnloads) {
    core.selectLanguage(RecognitionLanguage::English);
    loadScheme({{"open", "key_A"}});
    clearRecords();

    core.setRecognitionLanguage(RecognitionLanguage::Chinese);

    EXPECT_EQ(settings.stored(Setting::Language), "0");
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(view.schemeName, "方案:无");
    // Without a scheme only text mode can start, which is needed to see the language that reaches
    // the recognizer.
    core.selectOperatingMode(OperatingMode::TextMode);
    core.startControl();
    EXPECT_EQ(recognizer.calls.back(), "startRecognition 0");
}

// The running recognizer keeps the language it was started with, and the scheme stays open.
// Storing, stopping and unloading belong to setRecognitionLanguage alone.
TEST_F(LifecycleTest, SelectLanguageShowsWithoutStoringOrUnloading) {
    loadScheme({{"打开", "key_A"}});
    core.startControl();
    clearRecords();

    core.selectLanguage(RecognitionLanguage::English);

    EXPECT_EQ(takeLog(), (Log{"language 1"}));
    EXPECT_FALSE(settings.stored(Setting::Language).has_value());
    EXPECT_TRUE(store.isOpen());
    EXPECT_TRUE(core.state().started);
}

TEST_F(LifecycleTest, SchemeNameIsShownWithItsPrefix) {
    core.setCurrentSchemeName("办公");
    // An empty name stands for no scheme and is shown as 无 after the prefix.
    core.setCurrentSchemeName("");

    EXPECT_EQ(takeLog(), (Log{"schemeName 方案:办公", "schemeName 方案:无"}));
}

TEST_F(LifecycleTest, UnloadSchemeStopsClosesAndForgetsTheName) {
    loadScheme({{"打开", "key_A"}});
    core.pauseControl();
    core.startControl();
    clearRecords();

    core.unloadScheme();

    // Stopping comes before the name is cleared. The pause set above outlasts both.
    Log expected = kStopLog;
    expected.push_back("schemeName 方案:无");
    EXPECT_EQ(takeLog(), expected);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(core.currentSchemeName(), "");
    EXPECT_TRUE(core.state().paused);

    core.startControl();
    core.startControl();
    EXPECT_EQ(takeLog(), (Log{kNoSchemeMessage, kNoSchemeMessage}));
}

TEST_F(LifecycleTest, StartsInChineseCommandModeNotStartedShowingNothing) {
    EXPECT_EQ(core.language(), RecognitionLanguage::Chinese);
    EXPECT_EQ(core.currentOperatingMode(), OperatingMode::CommandMode);
    EXPECT_FALSE(core.state().started);
    EXPECT_FALSE(core.state().paused);
    EXPECT_EQ(core.currentSchemeName(), "");
    // The log is not cleared first, so this also proves that setting up the core sends nothing to
    // the view.
    EXPECT_TRUE(view.log.empty());
}

}  // namespace
}  // namespace orvoca::test
