// SPDX-License-Identifier: GPL-3.0-or-later
// Voice training: paused around the dialog; set up first when the recognizer is not running.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/core_fixture.h"

namespace orvoca::test {
namespace {

using Log = std::vector<std::string>;

// Drives voice training through the core and compares the exact order of calls that reach the view
// and the recognizer. Each test brings the core into a starting state, clears the records, asks
// for training by call or by spoken phrase, and then checks the log or counters and the state left
// behind. A hook run by the recognizer's dialog stores the core's state at that moment, because
// the pause is usually gone again once training returns.
class TrainingTest : public ::testing::Test, public CoreFixture {
protected:
    TrainingTest() {
        recognizer.onTrainingDialog = [this] {
            view.log.push_back("dialog open");
            startedDuringDialog = core.state().started;
            pausedDuringDialog = core.state().paused;
        };
    }
    bool startedDuringDialog = false;
    bool pausedDuringDialog = false;
};

TEST_F(TrainingTest, RunningRecognizerTrainsPausedAndKeepsControlRunning) {
    loadScheme({{"打开", "key_A"}});
    core.startControl();
    // Drops what loading and starting logged, so that the exact comparison below holds only what
    // training causes.
    clearRecords();

    core.voiceTraining();

    // The order is the point: the pause must come before the dialog, and the idle status only
    // after it has closed.
    EXPECT_EQ(takeLog(), (Log{"recognitionState 暂停中", "recognizer showTrainingDialog",
                              "dialog open", "recognitionState 空闲中"}));
    EXPECT_TRUE(pausedDuringDialog);
    EXPECT_TRUE(core.state().started);
    EXPECT_FALSE(core.state().paused);
}

TEST_F(TrainingTest, AlreadyPausedStaysPausedWithoutStatusChanges) {
    loadScheme({{"打开", "key_A"}});
    core.startControl();
    core.pauseControl();
    clearRecords();

    core.voiceTraining();

    // No recognitionState entry on either side: training ends only a pause it began itself, so the
    // earlier pauseControl stays in force.
    EXPECT_EQ(takeLog(), (Log{"recognizer showTrainingDialog", "dialog open"}));
    EXPECT_TRUE(core.state().paused);
    EXPECT_EQ(view.recognitionState, "暂停中");
}

TEST_F(TrainingTest, RecognizerNotSetUpIsSetUpStartedForTheDialogAndStoppedAfterwards) {
    core.selectLanguage(RecognitionLanguage::English);
    clearRecords();

    core.voiceTraining();

    // The first showTrainingDialog has no "dialog open" after it, since the recognizer is not set
    // up yet. Training then starts recognition, sets the phrase list and asks again. Afterwards it
    // undoes this in turn: recognition stops, the blink timer goes to 0, and the status returns to
    // idle.
    EXPECT_EQ(takeLog(),
              (Log{"recognitionState 暂停中", "recognizer showTrainingDialog",
                   "recognizer startRecognition 1", "recognizer setPhraseList", "blinkTimer 300",
                   "controlState 已开始", "recognizer showTrainingDialog", "dialog open",
                   "recognizer stopRecognition", "controlState 未开始", "blinkTimer 0",
                   "trayIcon Normal", "recognitionState 空闲中"}));
    EXPECT_TRUE(startedDuringDialog);
    EXPECT_TRUE(pausedDuringDialog);
    EXPECT_FALSE(core.state().started);
    EXPECT_FALSE(core.state().paused);
    // No scheme is needed; the check listens for the control phrases, as dictation may be
    // missing for the language.
    ASSERT_EQ(recognizer.phraseLists.size(), 1u);
    EXPECT_EQ(recognizer.phraseLists[0].size(), 7u);
    EXPECT_EQ(recognizer.phraseLists[0].back(), "语音训练");
}

TEST_F(TrainingTest, WithoutAMicrophoneTheRecognizerSaysSoAndNoDownloadHintsOpen) {
    recognizer.audioProblem = "没有找到麦克风";
    clearRecords();

    core.voiceTraining();

    // Starting fails here too, but with an audio problem set the log ends without
    // engineDownloadWindow. The pause is still taken back, so a failed start does not leave
    // control paused.
    EXPECT_EQ(takeLog(), (Log{"recognitionState 暂停中", "recognizer showTrainingDialog",
                              "recognizer startRecognition 0", "recognizer offers 0",
                              "recognitionState 空闲中"}));
    EXPECT_FALSE(core.state().started);
}

TEST_F(TrainingTest, NoEngineOpensTheDownloadWindowAndLeavesControlStopped) {
    recognizer.available.clear();
    core.pauseControl();
    clearRecords();

    core.voiceTraining();

    // Control was paused beforehand, so no recognitionState entries frame the attempt, and the
    // pause outlasts the failure.
    EXPECT_EQ(takeLog(), (Log{"recognizer showTrainingDialog", "recognizer startRecognition 0",
                              "recognizer offers 0", "engineDownloadWindow"}));
    EXPECT_FALSE(core.state().started);
    EXPECT_TRUE(core.state().paused);
}

TEST_F(TrainingTest, SpokenDuringTextModeTrainsWithoutTypingTheWords) {
    core.selectOperatingMode(OperatingMode::TextMode);
    core.startControl();
    clearRecords();

    recognizer.deliver("语音训练");

    EXPECT_EQ(recognizer.trainingDialogsShown, 1);
    // In text mode a heard phrase could be taken as dictation; the empty clipboard history shows
    // that the command's words were not passed on for pasting.
    EXPECT_TRUE(clipboard.history().empty());
    EXPECT_TRUE(core.state().started);
}

}  // namespace
}  // namespace orvoca::test
