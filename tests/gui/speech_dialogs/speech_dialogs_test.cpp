// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include "core/voice_control.h"
#include "platform/fake/memory_settings.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/wav/wav_file.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/installed_speech_setup.h"
#include "speech/pocketsphinx/pocketsphinx_recognizer.h"
#include "speech/users/speech_user_folders.h"
#include "speech/users/speech_user_settings.h"
#include "tests/support/core_fixture.h"
#include "tests/support/modal_dialog_watch.h"
#include "tests/support/qt_test_application.h"
#include "windows/qt_speech_windows.h"
#include "windows/speech_settings_dialog.h"
#include "windows/speech_users_dialog.h"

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

// The training dialog has taken its first prompt's reading and shows the second.
bool isReadingSecondPrompt(QDialog& dialog) {
    return dialog.findChild<QLabel*>("promptNumber")->text().startsWith(QStringLiteral("第 2 句"));
}

const speech::InstalledSpeechSetup check;

TEST(SpeechSettingsDialog, ShowsWhatIsFoundAndSavesTheChoices) {
    MemorySettings settings;
    QTemporaryDir empty;
    ScriptedDialogs dialogs;
    SpeechSettingsDialog dialog(settings, check, dialogs);
    auto* found = child<QLabel>(dialog, "foundModels");
    EXPECT_TRUE(found->text().contains(QStringLiteral("中文命令短语：可用")));
    EXPECT_TRUE(found->text().contains(QStringLiteral("中文语音打字：未安装")));
    EXPECT_TRUE(found->text().contains(QStringLiteral("英文语音打字：可用")));

    child<QLineEdit>(dialog, "englishModel")->setText(empty.path());
    EXPECT_TRUE(found->text().contains(QStringLiteral("英文命令短语：未安装")));
    QTemporaryDir mandarin;
    child<QLineEdit>(dialog, "mandarinModel")->setText(mandarin.path());
    child<QSlider>(dialog, "strictness")->setValue(70);
    child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.stored(Setting::EnglishModel), empty.path().toStdString());
    EXPECT_EQ(settings.stored(Setting::MandarinModel), mandarin.path().toStdString());
    EXPECT_EQ(settings.stored(Setting::Strictness), "70");
    EXPECT_TRUE(dialogs.shown.empty());
}

// A folder that is not there is said at OK, and nothing is saved until it is put right.
TEST(SpeechSettingsDialog, AModelFolderThatDoesNotExistIsRefused) {
    MemorySettings settings;
    ScriptedDialogs dialogs;
    QTemporaryDir real;
    SpeechSettingsDialog dialog(settings, check, dialogs);
    dialog.show();
    for (const auto& [field, message] :
         {std::pair{"englishModel",
                    "英文模型文件夹“/没有/这个”不存在，请重新选择（留空则使用默认位置）。"},
          std::pair{"mandarinModel",
                    "中文模型文件夹“/没有/这个”不存在，请重新选择（留空则使用默认位置）。"}}) {
        dialogs = ScriptedDialogs{};
        child<QLineEdit>(dialog, "englishModel")->setText(real.path());
        child<QLineEdit>(dialog, "mandarinModel")->setText("");
        child<QLineEdit>(dialog, field)->setText("/没有/这个");
        child<QPushButton>(dialog, "okButton")->click();
        ASSERT_EQ(dialogs.messages(), std::vector<std::string>{message});
        EXPECT_EQ(dialogs.shown.front().icon, MessageIcon::Warning);
        EXPECT_TRUE(dialog.isVisible()) << field;
        EXPECT_FALSE(settings.stored(Setting::EnglishModel).has_value()) << field;
    }
    child<QLineEdit>(dialog, "mandarinModel")->setText("");
    child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.stored(Setting::EnglishModel), real.path().toStdString());
}

// The input devices as the system names them, and what the list says without any.
class Devices final : public SpeechSetupCheck {
public:
    explicit Devices(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::string> microphones() const override { return names_; }
    SpeechAvailability modelsIn(const std::string&, const std::string&) const override {
        return {};
    }

private:
    std::vector<std::string> names_;
};

TEST(SpeechSettingsDialog, ListsTheInputDevicesOrSaysThereIsNone) {
    const auto items = [](QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    };
    ScriptedDialogs dialogs;
    MemorySettings settings;
    settings.setValue(Setting::Microphone, "USB 麦克风");
    {
        const Devices devices({"内置麦克风", "USB 麦克风"});
        SpeechSettingsDialog dialog(settings, devices, dialogs);
        auto* box = child<QComboBox>(dialog, "microphone");
        EXPECT_EQ(items(box),
                  (QStringList{QStringLiteral("（系统默认麦克风）"), QStringLiteral("内置麦克风"),
                               QStringLiteral("USB 麦克风")}));
        EXPECT_EQ(box->currentText(), QStringLiteral("USB 麦克风"));
        EXPECT_TRUE(box->isEnabled());
    }
    // None at all: no "system default" to pick, and the chosen device is kept for its return.
    const Devices none({});
    SpeechSettingsDialog dialog(settings, none, dialogs);
    auto* box = child<QComboBox>(dialog, "microphone");
    EXPECT_EQ(items(box), QStringList{QStringLiteral("未找到麦克风")});
    EXPECT_FALSE(box->isEnabled());
    child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.stored(Setting::Microphone), "USB 麦克风");
}

// A model folder such as the user's own Mandarin folder is seen whole, not cut at the field.
TEST(SpeechSettingsDialog, TheModelFolderFieldsShowAModelFolderWhole) {
    MemorySettings settings;
    ScriptedDialogs dialogs;
    SpeechSettingsDialog dialog(settings, check, dialogs);
    dialog.show();
    QApplication::processEvents();
    const QString folder = QStringLiteral("/home/wangxiaoming/.local/share/Orvoca/models/zh");
    for (const char* name : {"englishModel", "mandarinModel"}) {
        auto* edit = child<QLineEdit>(dialog, name);
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(folder) + 12) << name;
    }
}

TEST(SpeechSettingsDialog, CancelChangesNothing) {
    MemorySettings settings;
    ScriptedDialogs dialogs;
    SpeechSettingsDialog dialog(settings, check, dialogs);
    child<QSlider>(dialog, "strictness")->setValue(10);
    child<QPushButton>(dialog, "cancelButton")->click();
    EXPECT_FALSE(settings.stored(Setting::Strictness).has_value());
}

// The recognizer's settings are 用户管理: a new user "小王" is made current and gets speech
// settings of its own, in its own folder; the program's own values stay as they were.
TEST(SpeechUsersDialog, IsWhatTheRecognizerShowsAsItsSettings) {
    MemorySettings settings;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const std::filesystem::path users = dir.filePath("users").toStdString();
    QtSpeechWindows windows(dialogs);
    PocketSphinxRecognizer recognizer(settings, &windows, users);
    dialogs.texts = {std::string("小王")};
    QString title, current, settingsTitle;
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        child<QPushButton>(*dialog, "newUser")->click();
        child<QPushButton>(*dialog, "chooseUser")->click();
        current = child<QLabel>(*dialog, "currentUser")->text();
        auto* list = child<QListWidget>(*dialog, "userList");
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
        QTimer::singleShot(0, [&, dialog] {
            auto* speech = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(speech, nullptr);
            settingsTitle = speech->windowTitle();
            child<QSlider>(*speech, "strictness")->setValue(65);
            child<QPushButton>(*speech, "okButton")->click();
            child<QPushButton>(*dialog, "closeButton")->click();
        });
        child<QPushButton>(*dialog, "userSettings")->click();
    });
    recognizer.showSpeechUsersDialog();
    EXPECT_EQ(title, QStringLiteral("用户管理"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("默认用户"), QStringLiteral("小王")}));
    EXPECT_EQ(current, QStringLiteral("当前用户：小王"));
    EXPECT_EQ(settingsTitle, QStringLiteral("语音设置"));
    EXPECT_EQ(settings.stored(Setting::SpeechUser), "小王");
    EXPECT_FALSE(settings.stored(Setting::Strictness).has_value());
    speech::SpeechUserSettings wang(settings, users / std::filesystem::path(u8"小王"));
    EXPECT_EQ(wang.value(Setting::Strictness), "65");
}

// Renaming and deleting: the default user is kept, the current user follows a rename, and
// deleting the current user (after the question) makes the default one current.
TEST(SpeechUsersDialog, RenamesAndDeletesWithTheDefaultUserKept) {
    MemorySettings settings;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    speech::SpeechUsers users(dir.filePath("users").toStdString());
    ASSERT_EQ(users.create("小王"), speech::UserChange::Done);
    settings.setValue(Setting::SpeechUser, "小王");
    speech::SpeechUserFolders folders(settings, dir.filePath("users").toStdString());
    SpeechUsersDialog dialog(folders, check, dialogs);
    auto* list = child<QListWidget>(dialog, "userList");
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("小王"));

    dialogs.texts = {std::string("a/b"), std::string("小李")};
    child<QPushButton>(dialog, "renameUser")->click();  // refused: a path
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0], speech::userChangeMessage(speech::UserChange::BadName));
    child<QPushButton>(dialog, "renameUser")->click();
    EXPECT_EQ(settings.stored(Setting::SpeechUser), "小李");
    EXPECT_EQ(users.names(), (std::vector<std::string>{"默认用户", "小李"}));

    dialogs.answers = {MessageAnswer::Cancel};
    child<QPushButton>(dialog, "deleteUser")->click();
    EXPECT_TRUE(users.exists("小李"));
    child<QPushButton>(dialog, "deleteUser")->click();  // the question answered with OK
    EXPECT_FALSE(users.exists("小李"));
    EXPECT_FALSE(settings.stored(Setting::SpeechUser).has_value());
    EXPECT_EQ(child<QLabel>(dialog, "currentUser")->text(), QStringLiteral("当前用户：默认用户"));

    const size_t before = dialogs.messages().size();
    child<QPushButton>(dialog, "deleteUser")->click();  // the default user
    ASSERT_EQ(dialogs.messages().size(), before + 1);
    EXPECT_TRUE(users.exists(speech::kDefaultSpeechUser));
}

// Voice training opens only while recognition runs, prompts the scheme's phrases first, has the
// audio to itself while it is open, and recognition goes on with the same phrases afterwards.
TEST(VoiceTrainingDialog, OpensWhileRecognitionRunsAndHandsTheAudioBackAfterwards) {
    MemorySettings settings;
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QtSpeechWindows windows(dialogs);
    PocketSphinxRecognizer recognizer(settings, &windows, dir.filePath("users").toStdString());
    EXPECT_FALSE(recognizer.showTrainingDialog());

    auto audio = speech::espeakSpeech("显示桌面", "cmn-latn-pinyin", 160).value();
    audio.insert(audio.begin(), 8000, 0);
    audio.insert(audio.end(), 16000, 0);
    const std::string path = dir.filePath("say.wav").toStdString();
    ASSERT_TRUE(writeWavFile(path, audio));
    settings.setValue(Setting::AudioSource, "file:" + path);
    std::vector<std::string> heard;
    bool ended = false;
    recognizer.setPhraseHandler([&](const std::string& p) { heard.push_back(p); });
    recognizer.setAudioEndedHandler([&] { ended = true; });
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    recognizer.setPhraseList({"显示桌面", "复制", "语音训练"});

    // The file is heard at once; the dialog is looked at once its first prompt has been read.
    QString secondPrompt;
    test::ModalDialogWatch watch(
        QStringLiteral("voiceTrainingDialog"),
        [](QDialog& dialog) { return isReadingSecondPrompt(dialog); },
        [&](QDialog& dialog) {
            secondPrompt = dialog.findChild<QLabel*>("promptText")->text();
            dialog.findChild<QPushButton*>("cancelButton")->click();
        },
        60000);
    EXPECT_TRUE(recognizer.showTrainingDialog());
    // The scheme's phrases come first: 显示桌面 was read, 复制 is next.
    EXPECT_EQ(secondPrompt, QStringLiteral("复制"));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(recognizer.isRunning());
    QElapsedTimer clock;
    clock.start();
    while (!ended && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(heard, std::vector<std::string>{"显示桌面"});
    recognizer.stopRecognition();
    EXPECT_FALSE(std::filesystem::exists(
        dir.filePath("users/默认用户/adaptation/chinese-on-english/mllr_matrix").toStdString()));
}

// 语音训练 while control is stopped, in Chinese without a dictation model: training opens with
// the phrases a start would give (the scheme's phrase is the first prompt), so no "dictation not
// installed" message covers it, and the phrase said into it is taken as the reading and runs
// nothing (training pauses control).
TEST(VoiceTrainingDialog, TrainingWhileStoppedInChinesePromptsTheSchemeAndRunsNothing) {
    test::CoreRig rig;
    QTemporaryDir dir;
    auto audio = speech::espeakSpeech("显示桌面", "cmn-latn-pinyin", 160).value();
    audio.insert(audio.begin(), 8000, 0);
    audio.insert(audio.end(), 16000, 0);
    const std::string path = dir.filePath("say.wav").toStdString();
    ASSERT_TRUE(writeWavFile(path, audio));
    rig.settings.setValue(Setting::AudioSource, "file:" + path);
    ScriptedDialogs dialogs;
    QtSpeechWindows windows(dialogs);
    PocketSphinxRecognizer recognizer(rig.settings, &windows, dir.filePath("users").toStdString());
    std::vector<std::string> problems;
    recognizer.setProblemHandler([&](const std::string& p) { problems.push_back(p); });
    VoiceControl core{rig.services(recognizer)};
    ASSERT_TRUE(rig.store.createScheme("0", "桌面"));
    ASSERT_TRUE(rig.store.openScheme(rig.store.paths().schemeFile("0", "桌面")));
    ASSERT_TRUE(rig.store.appendEntry("显示桌面", "key_{LWINDOWN}d{LWINUP}"));
    core.setCurrentSchemeName("桌面");

    // The file is heard at once; the dialog is looked at once its first prompt has been read.
    QString nextPrompt;
    test::ModalDialogWatch watch(
        QStringLiteral("voiceTrainingDialog"),
        [](QDialog& dialog) { return isReadingSecondPrompt(dialog); },
        [&](QDialog& dialog) {
            nextPrompt = dialog.findChild<QLabel*>("promptText")->text();
            dialog.findChild<QPushButton*>("cancelButton")->click();
        },
        60000);
    core.voiceTraining();
    EXPECT_TRUE(problems.empty()) << problems.front();
    // The scheme's phrase was the first prompt, then the control phrases in the list's order.
    EXPECT_EQ(nextPrompt, QStringLiteral("语音控制"));
    EXPECT_TRUE(rig.folder.journal().empty());
    EXPECT_FALSE(core.state().started);
}

}  // namespace
}  // namespace orvoca
