// SPDX-License-Identifier: GPL-3.0-or-later
// What a recognised phrase does in each mode, paused or not.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/core_fixture.h"

namespace orvoca::test {
namespace {

using Log = std::vector<std::string>;

// Shared by the suites below. The core, its recorders and the program folder come from
// CoreFixture, and startWith brings them into a known running state.
class DispatchTest : public ::testing::Test, public CoreFixture {
protected:
    // Started in the given mode with a scheme that also holds every control phrase as a voice
    // text (those entries must never run).
    void startWith(OperatingMode mode, const Entries& entries) {
        Entries all = entries;
        // Added after the test's own entries, so the order that decides between equal voice texts
        // is untouched. Should a control phrase reach the scheme, its com_ command would add a
        // line to the log that no expectation contains.
        for (auto phrase : controlPhrases) all.emplace_back(std::string(phrase), "com_关机");
        loadScheme(all);
        core.selectOperatingMode(mode);
        core.startControl();
        ASSERT_TRUE(core.state().started);
        // Starting control writes log lines of its own. Clearing them leaves takeLog with only
        // what the delivered phrase caused.
        clearRecords();
    }
};

// --- Control phrases: every phrase, every mode, paused or not -----------------------------

struct ControlPhraseCase {
    // Must equal an entry of controlPhrases, because the test's name is built from its position
    // there.
    const char* phrase;
    // Checks the outcome; the mode and pause flag before the phrase are given.
    void (*check)(DispatchTest& t, OperatingMode before, bool pausedBefore, const Log& log);
};

// Shared by the three phrases that choose a mode. They are also said while that mode is already
// current and while control is paused, and the full restart is expected then too.
void expectModeSwitch(DispatchTest& t, OperatingMode to, const char* code, const Log& log) {
    EXPECT_EQ(t.core.currentOperatingMode(), to);
    EXPECT_EQ(t.view.mode, to);
    EXPECT_EQ(t.settings.stored(Setting::OperatingMode), code);
    // Started control restarts for the new mode: stop, then start with or without phrase list.
    Log expected{std::string("mode ") + code};
    expected.insert(expected.end(), kStopLog.begin(), kStopLog.end());
    expected.push_back("recognizer startRecognition 0");
    // Dictation runs without a phrase list; the other two modes need one set after recognition has
    // started.
    if (to != OperatingMode::TextMode) expected.push_back("recognizer setPhraseList");
    expected.insert(expected.end(), {"blinkTimer 300", "controlState 已开始"});
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(t.core.state().started);
}

// Rows run with pause both off and on, so an outcome that depends on it must use pausedBefore.
// Pausing twice or continuing when not paused still reports the state once, which is why those two
// rows ignore the flag.
const ControlPhraseCase kControlPhraseCases[] = {
    {"暂停控制",
     [](DispatchTest& t, OperatingMode, bool, const Log& log) {
         EXPECT_TRUE(t.core.state().paused);
         EXPECT_TRUE(t.core.state().started);
         EXPECT_EQ(log, (Log{"recognitionState 暂停中"}));
     }},
    {"继续控制",
     [](DispatchTest& t, OperatingMode, bool, const Log& log) {
         EXPECT_FALSE(t.core.state().paused);
         EXPECT_TRUE(t.core.state().started);
         EXPECT_EQ(log, (Log{"recognitionState 空闲中"}));
     }},
    {"停止控制",
     [](DispatchTest& t, OperatingMode, bool pausedBefore, const Log& log) {
         EXPECT_FALSE(t.core.state().started);
         // Stopping does not reset the pause flag.
         EXPECT_EQ(t.core.state().paused, pausedBefore);
         EXPECT_EQ(log, kStopLog);
     }},
    {"语音训练",
     [](DispatchTest& t, OperatingMode, bool pausedBefore, const Log& log) {
         EXPECT_EQ(t.recognizer.trainingDialogsShown, 1);
         EXPECT_EQ(t.core.state().paused, pausedBefore);
         EXPECT_TRUE(t.core.state().started);
         // Control is paused only for as long as the training dialog is open. If it was paused
         // already, no state is reported and it stays paused afterwards.
         const Log expected = pausedBefore
                                  ? Log{"recognizer showTrainingDialog"}
                                  : Log{"recognitionState 暂停中", "recognizer showTrainingDialog",
                                        "recognitionState 空闲中"};
         EXPECT_EQ(log, expected);
     }},
    {"语音控制", [](DispatchTest& t, OperatingMode, bool,
                    const Log& log) { expectModeSwitch(t, OperatingMode::CommandMode, "1", log); }},
    {"语音打字", [](DispatchTest& t, OperatingMode, bool,
                    const Log& log) { expectModeSwitch(t, OperatingMode::TextMode, "2", log); }},
    {"混合模式", [](DispatchTest& t, OperatingMode, bool,
                    const Log& log) { expectModeSwitch(t, OperatingMode::MixedMode, "3", log); }},
};

// Each instance is one phrase in one mode with one pause state, so an outcome that is wrong in a
// single combination fails under its own name.
class ControlPhraseTest
    : public DispatchTest,
      public ::testing::WithParamInterface<std::tuple<ControlPhraseCase, OperatingMode, bool>> {};

TEST_P(ControlPhraseTest, HasItsEffectAndNeverReachesTheScheme) {
    const auto& [row, mode, paused] = GetParam();
    startWith(mode, {});
    // Sets the flag without a log line. Nothing is cleared after it, so any line written here
    // would end up in the log that the row checks.
    core.setPaused(paused);

    recognizer.deliver(row.phrase);

    row.check(*this, mode, paused, takeLog());
    EXPECT_TRUE(folder.journal().empty()) << "nothing typed or sent";
    EXPECT_TRUE(clipboard.history().empty());
}

// GoogleTest accepts only ASCII letters, digits and underscores in these names, so the Chinese
// phrase is replaced by its position, counted from 1. Names must also be unique: two phrases not
// found in controlPhrases would both get an empty first part and collide.
std::string controlPhraseCaseName(
    const ::testing::TestParamInfo<std::tuple<ControlPhraseCase, OperatingMode, bool>>& info) {
    const ControlPhraseCase& row = std::get<0>(info.param);
    std::string name;
    for (std::size_t i = 0; i < controlPhrases.size(); ++i) {
        if (controlPhrases[i] == row.phrase) name = "Phrase" + std::to_string(i + 1);
    }
    return name + "_" + modeName(std::get<1>(info.param)) +
           (std::get<2>(info.param) ? "_Paused" : "_NotPaused");
}

INSTANTIATE_TEST_SUITE_P(EveryPhraseModeAndPause, ControlPhraseTest,
                         ::testing::Combine(::testing::ValuesIn(kControlPhraseCases),
                                            ::testing::ValuesIn(kAllModes), ::testing::Bool()),
                         controlPhraseCaseName);

// --- Scheme lookup: exact matching, first of equal voice texts ----------------------------

const Entries kLookupScheme{
    {"打开", "key_A"}, {"Open", "key_B"}, {"打开", "key_C"}, {"我的电脑", "com_我的电脑"}};

// A row counts as matched when either list has content. 我的电脑 has no journal line, yet it matches,
// because its built-in leaves a line in the log instead.
struct LookupCase {
    const char* phrase;
    std::vector<std::string> commandJournal;  // empty: no entry matches
    Log builtIns;
};

// The rows without a result differ from an entry by letter case, by a blank at either end, or by
// being only its beginning; the last is the empty phrase.
const LookupCase kLookupCases[] = {
    {"打开", {"Send\tA"}, {}},  // the first of two equal voice texts
    {"Open", {"Send\tB"}, {}},
    {"我的电脑", {}, {"builtIn 我的电脑"}},
    {"open", {}, {}},
    {"OPEN", {}, {}},
    {"Open ", {}, {}},
    {" Open", {}, {}},
    {"打开 ", {}, {}},
    {"打", {}, {}},
    {"", {}, {}},
};

class LookupTest : public DispatchTest,
                   public ::testing::WithParamInterface<std::tuple<LookupCase, OperatingMode>> {};

TEST_P(LookupTest, RunsTheFirstExactMatchAndTypesOnlyUnmatchedPhrasesInMixedMode) {
    const auto& [row, mode] = GetParam();
    startWith(mode, kLookupScheme);

    recognizer.deliver(row.phrase);

    const bool found = !row.commandJournal.empty() || !row.builtIns.empty();
    // Only mixed mode falls back to typing. The same unmatched phrase does nothing in command
    // mode.
    const bool typed = !found && mode == OperatingMode::MixedMode;
    // The state goes to recognising and back to idle even if no entry matches, with the built-in's
    // line in between when there is one.
    Log expectedLog{"recognitionState 识别中"};
    expectedLog.insert(expectedLog.end(), row.builtIns.begin(), row.builtIns.end());
    expectedLog.push_back("recognitionState 空闲中");
    EXPECT_EQ(takeLog(), expectedLog);
    // Typing is a paste, so the journal shows ^v and the phrase itself is found in the clipboard's
    // history. In mixed mode this holds for the empty phrase too, which is expected as one empty
    // history entry.
    EXPECT_EQ(folder.journal(), typed ? std::vector<std::string>{"Send\t^v"} : row.commandJournal);
    EXPECT_EQ(clipboard.history(),
              typed ? std::vector<std::string>{row.phrase} : std::vector<std::string>{});
    if (typed) {
        EXPECT_EQ(clipboard.text(), row.phrase) << "the clipboard keeps the typed text";
    }
}

INSTANTIATE_TEST_SUITE_P(CommandAndMixed, LookupTest,
                         ::testing::Combine(::testing::ValuesIn(kLookupCases),
                                            ::testing::Values(OperatingMode::CommandMode,
                                                              OperatingMode::MixedMode)));

TEST_F(DispatchTest, TextModeTypesEveryPhraseWithoutConsultingTheScheme) {
    startWith(OperatingMode::TextMode, kLookupScheme);
    // Gives the clipboard earlier contents, so the last check can tell that they are not put back.
    clipboard.setText("earlier");

    for (const char* phrase : {"打开", "我的电脑", "Open ", "你好"}) recognizer.deliver(phrase);

    EXPECT_TRUE(takeLog().empty()) << "text mode shows no recognition state";
    // One paste for each of the four phrases, including the two that have an entry in the scheme.
    EXPECT_EQ(folder.journal(), std::vector<std::string>(4, "Send\t^v"));
    EXPECT_EQ(clipboard.history(),
              (std::vector<std::string>{"earlier", "打开", "我的电脑", "Open ", "你好"}));
    EXPECT_EQ(clipboard.text(), "你好") << "the previous contents are not restored";
}

TEST_F(DispatchTest, MixedModeTypesPhrasesWhenNoSchemeIsOpen) {
    startWith(OperatingMode::MixedMode, kLookupScheme);
    // Closed after the start, so control keeps running with nothing to look phrases up in. Mixed
    // mode treats that like a phrase without a match.
    store.closeScheme();  // e.g. a failed load while control runs

    recognizer.deliver("打开");

    EXPECT_EQ(takeLog(), (Log{"recognitionState 识别中", "recognitionState 空闲中"}));
    EXPECT_EQ(folder.journal(), (std::vector<std::string>{"Send\t^v"}));
    EXPECT_EQ(clipboard.text(), "打开");
}

// The counterpart of the mixed-mode test: the state is still shown, but nothing is typed.
TEST_F(DispatchTest, CommandModeIgnoresPhrasesWhenNoSchemeIsOpen) {
    startWith(OperatingMode::CommandMode, kLookupScheme);
    store.closeScheme();

    recognizer.deliver("打开");

    EXPECT_EQ(takeLog(), (Log{"recognitionState 识别中", "recognitionState 空闲中"}));
    EXPECT_TRUE(folder.journal().empty());
    EXPECT_TRUE(clipboard.history().empty());
}

TEST_F(DispatchTest, TypeRecognizedTextPastesTheTextUnchanged) {
    // Called directly, without starting control or choosing a mode. The trailing blank has to
    // survive.
    core.typeRecognizedText("第一行 ");

    EXPECT_EQ(clipboard.history(), (std::vector<std::string>{"第一行 "}));
    EXPECT_EQ(folder.journal(), (std::vector<std::string>{"Send\t^v"}));
}

// --- Paused: every other phrase is dropped silently ---------------------------------------

class PausedTest : public DispatchTest, public ::testing::WithParamInterface<OperatingMode> {};

TEST_P(PausedTest, DropsEveryPhraseThatIsNoControlPhrase) {
    startWith(GetParam(), kLookupScheme);
    core.pauseControl();
    // pauseControl reports the paused state, which would otherwise stand in the log that is
    // expected to be empty.
    clearRecords();

    // The last phrase is a control phrase with a blank added. Control phrases match exactly, so it
    // is dropped like the others.
    for (const char* phrase : {"打开", "我的电脑", "不在方案里", "暂停控制 "}) {
        recognizer.deliver(phrase);
    }

    EXPECT_TRUE(takeLog().empty());
    // Still the text set by the pause itself, as the dropped phrases do not touch it.
    EXPECT_EQ(view.recognitionState, "暂停中");
    EXPECT_TRUE(folder.journal().empty());
    EXPECT_TRUE(clipboard.history().empty());
    EXPECT_TRUE(core.state().paused);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, PausedTest, ::testing::ValuesIn(kAllModes),
                         [](const auto& info) { return std::string(modeName(info.param)); });

// The same phrase is said while paused and again after resuming, and a single line shows that the
// first was dropped and not kept for later. It is A because the first of the two equal entries
// runs.
TEST_F(DispatchTest, ResumingMakesPhrasesCountAgain) {
    startWith(OperatingMode::CommandMode, kLookupScheme);
    recognizer.deliver("暂停控制");
    recognizer.deliver("打开");
    recognizer.deliver("继续控制");
    recognizer.deliver("打开");

    EXPECT_EQ(folder.journal(), (std::vector<std::string>{"Send\tA"}));
    EXPECT_EQ(view.recognitionState, "空闲中");
}

// --- Mode switch by voice, the whole way --------------------------------------------------

TEST_F(DispatchTest, SayingTextTypingInCommandModeSwitchesToDictation) {
    startWith(OperatingMode::CommandMode, kLookupScheme);
    // Makes sure that the stored "2" checked below comes from the spoken phrase and not from the
    // preparation.
    ASSERT_FALSE(settings.stored(Setting::OperatingMode).has_value());

    recognizer.deliver("语音打字");
    // This phrase has an entry in the scheme. That it is pasted instead shows that the new mode
    // applies from the very next phrase.
    recognizer.deliver("打开");

    EXPECT_EQ(view.mode, OperatingMode::TextMode);
    EXPECT_EQ(settings.stored(Setting::OperatingMode), "2");
    EXPECT_EQ(recognizer.calls, (std::vector<std::string>{"stopRecognition", "startRecognition 0"}))
        << "restarted without a phrase list";
    EXPECT_EQ(folder.journal(), (std::vector<std::string>{"Send\t^v"})) << "typed, not run";
    EXPECT_EQ(clipboard.text(), "打开");
}

TEST_F(DispatchTest, OneRequestShowsRecognisingAroundTheCommand) {
    startWith(OperatingMode::CommandMode, kLookupScheme);

    recognizer.deliver("我的电脑");

    // The built-in runs between the two state changes, so the view shows recognising for as long
    // as the command takes.
    EXPECT_EQ(takeLog(),
              (Log{"recognitionState 识别中", "builtIn 我的电脑", "recognitionState 空闲中"}));
}

}  // namespace
}  // namespace orvoca::test
