// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include "core/voice_control.h"
#include "platform/fake/memory_settings.h"
#include "platform/linux/speech/espeak_voice.h"
#include "platform/linux/speech/microphone_check_dialog.h"
#include "platform/linux/speech/pocketsphinx_recognizer.h"
#include "platform/linux/speech/speech_settings_dialog.h"
#include "platform/linux/speech/wav_file.h"
#include "tests/support/qt_test_application.h"
#include "tests/unit/core/core_fixture.h"

namespace orvoca {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QApplication>);

template <typename T>
T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(SpeechSettingsDialog, ShowsWhatIsFoundAndSavesTheChoices) {
    MemorySettings settings;
    QTemporaryDir empty;
    speech::SpeechSettingsDialog dialog(settings);
    auto* found = child<QLabel>(dialog, "foundModels");
    EXPECT_TRUE(found->text().contains(QStringLiteral("中文命令短语：可用")));
    EXPECT_TRUE(found->text().contains(QStringLiteral("中文语音打字：未安装")));
    EXPECT_TRUE(found->text().contains(QStringLiteral("英文语音打字：可用")));

    child<QLineEdit>(dialog, "englishModel")->setText(empty.path());
    EXPECT_TRUE(found->text().contains(QStringLiteral("英文命令短语：未安装")));
    child<QLineEdit>(dialog, "mandarinModel")->setText("/opt/zh");
    child<QSlider>(dialog, "threshold")->setValue(70);
    child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.stored(Setting::EnglishModel), empty.path().toStdString());
    EXPECT_EQ(settings.stored(Setting::MandarinModel), "/opt/zh");
    EXPECT_EQ(settings.stored(Setting::Strictness), "70");
    EXPECT_EQ(settings.stored(Setting::Microphone), "");
}

TEST(SpeechSettingsDialog, CancelChangesNothing) {
    MemorySettings settings;
    speech::SpeechSettingsDialog dialog(settings);
    child<QSlider>(dialog, "threshold")->setValue(10);
    child<QPushButton>(dialog, "cancelButton")->click();
    EXPECT_FALSE(settings.stored(Setting::Strictness).has_value());
}

// The recognizer's settings are this dialog, modal, and its OK stores the choices.
TEST(SpeechSettingsDialog, IsWhatTheRecognizerShowsAsItsSettings) {
    MemorySettings settings;
    PocketSphinxRecognizer recognizer(settings);
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        child<QSlider>(*dialog, "threshold")->setValue(65);
        child<QPushButton>(*dialog, "okButton")->click();
    });
    recognizer.showSettingsDialog();
    EXPECT_EQ(title, QStringLiteral("语音设置"));
    EXPECT_EQ(settings.stored(Setting::Strictness), "65");
}

// The microphone check opens only while recognition runs, and shows the phrase heard.
TEST(MicrophoneCheckDialog, ShowsTheLastPhraseHeardWhileRecognitionRuns) {
    MemorySettings settings;
    PocketSphinxRecognizer recognizer(settings);
    EXPECT_FALSE(recognizer.showTrainingDialog());

    QTemporaryDir dir;
    auto audio = speech::espeakSpeech("显示桌面", "cmn-latn-pinyin", 160).value();
    audio.insert(audio.begin(), 8000, 0);
    const std::string path = dir.filePath("say.wav").toStdString();
    ASSERT_TRUE(speech::writeWavFile(path, audio));
    settings.setValue(Setting::AudioSource, "file:" + path);
    std::vector<std::string> heard;
    recognizer.setPhraseHandler([&](const std::string& p) { heard.push_back(p); });
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    recognizer.setPhraseList({"显示桌面", "复制"});

    QString shown;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        auto* phrase = dialog->findChild<QLabel*>("lastPhrase");
        if (!heard.empty() || clock.elapsed() > 60000) {
            shown = phrase ? phrase->text() : QString();
            dialog->findChild<QPushButton*>("closeButton")->click();
        }
    });
    poll.start(20);
    EXPECT_TRUE(recognizer.showTrainingDialog());
    EXPECT_EQ(heard, std::vector<std::string>{"显示桌面"});
    EXPECT_EQ(shown, QStringLiteral("显示桌面"));
    recognizer.stopRecognition();
}

// 语音训练 while control is stopped, in Chinese without a dictation model: the check opens with
// the phrases a start would give, so no "dictation not installed" message covers it, and a
// scheme phrase said into it shows there and runs nothing (training pauses control).
TEST(MicrophoneCheckDialog, TrainingWhileStoppedInChineseShowsOnlyTheCheck) {
    test::CoreRig rig;
    QTemporaryDir dir;
    auto audio = speech::espeakSpeech("显示桌面", "cmn-latn-pinyin", 160).value();
    audio.insert(audio.begin(), 8000, 0);
    audio.insert(audio.end(), 16000, 0);
    const std::string path = dir.filePath("say.wav").toStdString();
    ASSERT_TRUE(speech::writeWavFile(path, audio));
    rig.settings.setValue(Setting::AudioSource, "file:" + path);
    PocketSphinxRecognizer recognizer(rig.settings);
    bool ended = false;
    recognizer.setAudioEndedHandler([&] { ended = true; });
    std::vector<std::string> problems;
    recognizer.setProblemHandler([&](const std::string& p) { problems.push_back(p); });
    VoiceControl core{rig.services(recognizer)};
    ASSERT_TRUE(rig.store.createScheme("0", "桌面"));
    ASSERT_TRUE(rig.store.openScheme(rig.store.paths().schemeFile("0", "桌面")));
    ASSERT_TRUE(rig.store.appendEntry("显示桌面", "key_{LWINDOWN}d{LWINUP}"));
    core.setCurrentSchemeName("桌面");

    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !ended) return;
        shown = dialog->findChild<QLabel*>("lastPhrase")->text();
        dialog->findChild<QPushButton*>("closeButton")->click();
    });
    poll.start(20);
    core.voiceTraining();
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(shown, QStringLiteral("显示桌面"));
    EXPECT_TRUE(rig.folder.journal().empty());
    EXPECT_FALSE(core.state().started);
}

}  // namespace
}  // namespace orvoca
