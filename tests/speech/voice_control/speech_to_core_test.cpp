// SPDX-License-Identifier: GPL-3.0-or-later
// A synthesised Chinese command heard by the PocketSphinx recognizer drives the real core, store
// and dispatcher; the journal automation library records what reached the desktop.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "commands/automation_binding.h"
#include "commands/command_dispatcher.h"
#include "core/voice_control.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/memory_settings.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/wav/wav_file.h"
#include "schemes/scheme_store.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/pocketsphinx_recognizer.h"
#include "tests/support/core_fixture.h"
#include "tests/support/qt_event_loop.h"
#include "tests/support/recording_voice_control_view.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {
namespace {

using Samples = std::vector<int16_t>;

// Words to synthesise: text, espeak-ng voice, words a minute.
struct Said {
    std::string text;
    std::string voice;
    int wordsPerMinute;
};

class SpeechToCore : public ::testing::Test, public CoreRig {
protected:
    // Makes the recognizer hear these from a WAV file: half a second of silence, then each one
    // followed by the second of silence that ends an utterance.
    ::testing::AssertionResult hearFromFile(const std::vector<Said>& utterances) {
        Samples audio(16000 / 2, 0);
        for (const Said& said : utterances) {
            const auto speech = speech::espeakSpeech(said.text, said.voice, said.wordsPerMinute);
            if (!speech) {
                return ::testing::AssertionFailure() << "espeak-ng did not say " << said.text;
            }
            audio.insert(audio.end(), speech->begin(), speech->end());
            audio.insert(audio.end(), 16000, 0);
        }
        const std::string wav = dir_.filePath("heard.wav").toStdString();
        if (!writeWavFile(wav, audio)) {
            return ::testing::AssertionFailure() << "could not write " << wav;
        }
        settings.setValue(Setting::AudioSource, "file:" + wav);
        return ::testing::AssertionSuccess();
    }

private:
    QTemporaryDir dir_;
};

// Also what the history of what was heard says of it, and of a sentence before it that the
// rules turned down.
TEST_F(SpeechToCore, SpokenChineseCommandRunsItsSchemeEntry) {
    ensureCoreApplication();

    // Silence, talk that is no command, the command as a user says it, and the pause that ends
    // each utterance.
    ASSERT_TRUE(hearFromFile({{"我们明天早上八点在学校门口见面好不好", "cmn-latn-pinyin", 160},
                              {"显示桌面", "cmn-latn-pinyin", 170}}));

    PocketSphinxRecognizer recognizer{settings};
    bool ended = false;
    recognizer.setAudioEndedHandler([&] { ended = true; });
    VoiceControl core{services(recognizer)};

    ASSERT_TRUE(store.createScheme("0", "桌面"));
    ASSERT_TRUE(store.openScheme(store.paths().schemeFile("0", "桌面")));
    ASSERT_TRUE(store.appendEntry("显示桌面", "key_{LWINDOWN}d{LWINUP}"));
    ASSERT_TRUE(store.appendEntry("关闭窗口", "key_!{F4}"));
    core.setCurrentSchemeName("桌面");
    ASSERT_EQ(core.language(), RecognitionLanguage::Chinese);
    ASSERT_EQ(core.currentOperatingMode(), OperatingMode::CommandMode);
    core.startControl();
    ASSERT_TRUE(core.state().started);
    ASSERT_TRUE(recognizer.isRunning());

    ASSERT_TRUE(processEventsUntil([&] { return ended; }, 120000))
        << "the audio was not heard to its end";
    // Events queued before the end of the file have been delivered by now.
    EXPECT_EQ(folder.journal(), (std::vector<std::string>{"Send\t{LWINDOWN}d{LWINUP}"}));
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(core.state().started);

    const auto& heard = core.history().records();
    ASSERT_EQ(heard.size(), 2u) << historyText(core.history());
    EXPECT_EQ(heard[0].text, "显示桌面");
    EXPECT_TRUE(heard[0].score.has_value()) << "the recognizer's confidence";
    EXPECT_EQ(heard[0].scheme, "桌面");
    EXPECT_EQ(heard[0].outcome, "key_{LWINDOWN}d{LWINUP}");
    EXPECT_TRUE(heard[0].rejectedBy.empty());
    EXPECT_FALSE(heard[1].rejectedBy.empty()) << "the talk was turned down by a rule";
    EXPECT_FALSE(heard[1].text.empty()) << "the phrase it sounded most like";
    // A score against the phone loop only where that loop decided: another rule may turn the
    // talk down first, and then the loop is not searched.
    const bool loopRule = heard[1].rejectedBy.find("（confidence）") != std::string::npos ||
                          heard[1].rejectedBy.find("（surround）") != std::string::npos;
    EXPECT_EQ(heard[1].score.has_value(), loopRule) << heard[1].rejectedBy;
    EXPECT_TRUE(heard[1].outcome.empty());
    core.stopControl();
    EXPECT_FALSE(recognizer.isRunning());
}

// Text mode loads the dictation model after the start: control says it is starting until the
// model is there, then that it has started, and what was said from the start on is typed.
TEST_F(SpeechToCore, TextModeSaysItIsStartingUntilTheDictationModelIsThere) {
    ensureCoreApplication();
    ASSERT_TRUE(hearFromFile({{"open the window", "en-us", 150}}));

    PocketSphinxRecognizer recognizer{settings};
    bool ended = false;
    recognizer.setAudioEndedHandler([&] { ended = true; });
    VoiceControl core{services(recognizer)};
    core.selectLanguage(RecognitionLanguage::English);
    core.selectOperatingMode(OperatingMode::TextMode);
    core.startControl();
    ASSERT_TRUE(core.state().started);
    EXPECT_EQ(view.controlState, "启动中");
    EXPECT_EQ(view.blinkPeriod, 300);

    ASSERT_TRUE(processEventsUntil([&] { return ended; }, 120000))
        << "the audio was not heard to its end";
    EXPECT_EQ(view.controlState, "已开始");
    ASSERT_EQ(clipboard.history().size(), 1u) << "the dictated words";
    EXPECT_FALSE(clipboard.history()[0].empty());
    EXPECT_EQ(folder.journal(), (std::vector<std::string>{"Send\t^v"}));
    EXPECT_TRUE(view.messages.empty());
    core.stopControl();
}

}  // namespace
}  // namespace orvoca::test
