// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include "platform/widget_names.h"
#include "reader/reader_window.h"
#include "reader/voice_display_name.h"
#include "tests/gui/reader/reader_fixture.h"

namespace ui = orvoca::widget_names::reader;

namespace orvoca::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture for the full reader window. Widgets are found by object name and worked as a user would
// work them; the results are read from the journal, the settings and the scripted dialogs.
class ReaderWindowTest : public ReaderFixture {
protected:
    // The caller owns the window. Every call asks the factory for a new voice, while settings,
    // dialogs and journal are shared, so a later window sees what an earlier one stored.
    std::unique_ptr<ReaderWindow> open() {
        auto window = std::make_unique<ReaderWindow>(services());
        window->show();
        return window;
    }
    // A missing widget is recorded as a failure and returned as null; the test is not ended here,
    // so a caller that uses the result at once would crash on it.
    template <typename Widget>
    static Widget* find(QWidget& window, const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QPushButton* button(QWidget& window, const char* name) {
        return find<QPushButton>(window, name);
    }
    static std::string text(QWidget& window) {
        return find<QPlainTextEdit>(window, "文本识别编辑框")->toPlainText().toStdString();
    }
    static void setText(QWidget& window, const std::string& text) {
        find<QPlainTextEdit>(window, "文本识别编辑框")->setPlainText(QString::fromStdString(text));
    }
};

TEST_F(ReaderWindowTest, OpensWithTheStoredChoicesAndTheMandarinVoiceByItsChineseName) {
    struct Case {
        // Where anything is stored the voice has to come first, because the last check in the loop
        // takes the front entry for it.
        std::vector<std::pair<Setting, std::string>> stored;
        std::string voice;
        int volume;
        int speed;
    };
    const std::vector<Case> cases = {
        {{}, "普通话（女声）", 100, 10},
        // A platform name stored by an earlier version finds its voice under its Chinese name.
        {{{Setting::ReaderVoice, "English (America)"},
          {Setting::ReaderVolume, "37"},
          {Setting::ReaderSpeed, "3"}},
         "英语（美国）",
         37,
         3},
        {{{Setting::ReaderVoice, "英语（美国）"}}, "英语（美国）", 100, 10},
        {{{Setting::ReaderVoice, "普通话（女声）"}}, "普通话（女声）", 100, 10},
        // A voice that is gone selects the first; numbers that are no numbers are the defaults,
        // numbers out of range the nearest end.
        {{{Setting::ReaderVoice, "Klingon"},
          {Setting::ReaderVolume, "loud"},
          {Setting::ReaderSpeed, "99"}},
         "普通话（女声）",
         100,
         20},
    };
    for (const auto& c : cases) {
        // New settings for every row, so nothing stored for one row reaches the next. They are
        // declared before the window that uses them and so outlive it.
        MemorySettings fresh;
        for (const auto& [key, value] : c.stored) fresh.setValue(key, value);
        // The voice factory is the fixture's, but the settings are this row's own.
        ReaderWindow window({fresh, dialogs, menu, services().newVoice});
        auto* voices = find<QComboBox>(window, ui::kVoices);
        ASSERT_EQ(voices->count(), 3);
        // The box does not keep the platform's order: Afrikaans comes second there but last here,
        // since it has no Chinese name.
        EXPECT_EQ(voices->itemText(0).toStdString(), "普通话（女声）");
        EXPECT_EQ(voices->itemText(1).toStdString(), "英语（美国）");
        EXPECT_EQ(voices->itemText(2).toStdString(), "Afrikaans");
        EXPECT_EQ(voices->currentText().toStdString(), c.voice);
        EXPECT_EQ(find<QSlider>(window, "音量调节滑块条")->value(), c.volume);
        EXPECT_EQ(find<QSlider>(window, "语速调节滑块条")->value(), c.speed);
        EXPECT_FALSE(button(window, "暂停")->isEnabled());
        // Opening writes nothing.
        EXPECT_EQ(fresh.stored(Setting::ReaderVoice),
                  c.stored.empty() ? std::nullopt : std::optional(c.stored.front().second));
    }
}

// The voice list as espeak-ng gives it on this machine: Chinese names for the common languages,
// in the order a Chinese reader looks for them.
TEST(VoiceMenu, CommonLanguagesGoByTheirChineseNamesInPinyinOrder) {
    // No fixture creates the application for this test, so it does so itself.
    readerApplication();
    const std::vector<std::string> platform = {"Afrikaans",
                                               "Chinese (Cantonese)",
                                               std::string(kMandarinVoiceName),
                                               "English (America)",
                                               "German",
                                               "English (Great Britain)",
                                               "Japanese",
                                               "French (France)",
                                               "Klingon"};
    // Mandarin stands ahead of the order. Then come de, fa, ri, ying and yue, with the two kinds
    // of English ordered by mei and ying in the brackets. Names without a Chinese form follow,
    // unchanged.
    EXPECT_EQ(
        voiceMenu(platform),
        (std::vector<std::string>{"普通话（女声）", "德语", "法语（法国）", "日语", "英语（美国）",
                                  "英语（英国）", "粤语", "Afrikaans", "Klingon"}));
    // Each display name must lead back to its platform name, or a chosen voice could not be
    // selected. Klingon stands for itself in both directions.
    for (const auto& name : platform) EXPECT_EQ(platformVoiceName(voiceDisplayName(name)), name);
}

TEST_F(ReaderWindowTest, StartPauseContinueAndStop) {
    auto window = open();
    // Opening may itself write to the journal, so its length is noted and only later calls are
    // compared.
    const auto opened = journal->size();
    button(*window, "开始")->click();
    EXPECT_EQ(callsSince(opened), Lines{}) << "an empty text box reads nothing";
    EXPECT_FALSE(button(*window, "暂停")->isEnabled());

    settings.setValue(Setting::ReaderVoice, "English (America)");  // not read again while open
    setText(*window, "你好，world");
    find<QComboBox>(*window, ui::kVoices)->setCurrentIndex(1);
    const auto chosen = journal->size();
    button(*window, "开始")->click();
    // 开始 stops first, so a reading in progress would end before the new one. Voice, volume and
    // rate are sent afresh ahead of the text; the default speed 10 becomes rate 0.
    EXPECT_EQ(callsSince(chosen), (Lines{"stop", "select English (America)", "volume 100", "rate 0",
                                         "speak 你好，world"}));
    auto* pause = button(*window, "暂停");
    EXPECT_TRUE(pause->isEnabled());

    const auto started = journal->size();
    pause->click();
    // One button does both, and its caption names what the next click will do.
    EXPECT_EQ(pause->text().toStdString(), "继续");
    pause->click();
    EXPECT_EQ(pause->text().toStdString(), "暂停");
    pause->click();
    button(*window, "停止")->click();
    // The third click leaves the voice paused, and 停止 then sends its stop without a resume before
    // it.
    EXPECT_EQ(callsSince(started), (Lines{"pause", "resume", "pause", "stop"}));
    EXPECT_FALSE(pause->isEnabled());
    EXPECT_EQ(pause->text().toStdString(), "继续") << "stop leaves the caption";

    // The Mandarin voice goes to the platform under its own name.
    find<QComboBox>(*window, ui::kVoices)->setCurrentIndex(0);
    button(*window, "开始")->click();
    EXPECT_TRUE(pause->isEnabled());
    EXPECT_EQ(pause->text().toStdString(), "继续");
    EXPECT_NE(
        std::find(journal->begin(), journal->end(), "select " + std::string(kMandarinVoiceName)),
        journal->end());
}

TEST_F(ReaderWindowTest, SpeechThatCannotBeHeardEndsTheReadingAndSaysWhy) {
    auto window = open();
    setText(*window, "你好");
    button(*window, "开始")->click();
    auto* pause = button(*window, "暂停");
    ASSERT_TRUE(pause->isEnabled());
    // The voice of the window opened last; another open() would replace the pointer.
    ASSERT_NE(lastVoice, nullptr);
    const auto started = journal->size();
    lastVoice->failSound();
    EXPECT_FALSE(pause->isEnabled());
    // The voice is stopped but not released, which lets 开始 use it again below.
    EXPECT_EQ(callsSince(started), Lines{"stop"});
    ASSERT_EQ(dialogs.messages().size(), 1U);
    EXPECT_NE(dialogs.messages()[0].find("没有可用的声音输出设备"), std::string::npos);
    // 开始 tries again.
    button(*window, "开始")->click();
    EXPECT_TRUE(pause->isEnabled());
}

TEST_F(ReaderWindowTest, ChoicesActAtOnceAndAreStored) {
    auto window = open();
    setText(*window, "朗读");
    button(*window, "开始")->click();
    const auto speaking = journal->size();
    find<QSlider>(*window, "音量调节滑块条")->setValue(40);
    find<QSlider>(*window, "语速调节滑块条")->setValue(15);
    find<QComboBox>(*window, ui::kVoices)->setCurrentIndex(1);
    // Volume and rate reach the running voice at once, with 15 sent as rate 5. The new voice is
    // not sent: 开始 and the wave output select it when they run.
    EXPECT_EQ(callsSince(speaking), (Lines{"volume 40", "rate 5"}));
    EXPECT_EQ(settings.value(Setting::ReaderVolume), "40");
    EXPECT_EQ(settings.value(Setting::ReaderSpeed), "15");
    // The display name is stored, not the platform's. Opening understands both, so the choice is
    // found again either way.
    EXPECT_EQ(settings.value(Setting::ReaderVoice), "英语（美国）");
    find<QComboBox>(*window, ui::kVoices)->setCurrentIndex(0);
    EXPECT_EQ(settings.value(Setting::ReaderVoice), "普通话（女声）");
}

TEST_F(ReaderWindowTest, TextFilesAreReadLenientlyAndWhatIsNoTextIsSaid) {
    auto window = open();
    // The answers to the file dialogs, used up in order by the five clicks below; nullopt is a
    // cancelled dialog. The byte order mark of the first file must not appear in the text box.
    dialogs.texts = {writeFile("utf8.txt", "\xEF\xBB\xBF你好，世界").string(),
                     writeFile("gbk.txt", "\xC4\xE3\xBA\xC3").string(),
                     writeFile("picture.txt", std::string("\x89PNG\0\0\0", 8)).string(),
                     (folder() / "missing.txt").string(), std::nullopt};
    button(*window, "打开文本文件")->click();
    EXPECT_EQ(text(*window), "你好，世界");
    EXPECT_EQ(dialogs.shown.back().kind, "open");
    button(*window, "打开文本文件")->click();
    EXPECT_EQ(text(*window), "你好");
    button(*window, "打开文本文件")->click();
    EXPECT_EQ(text(*window), "你好") << "no garbage";
    // The whole list is compared, so the two files read before were opened without a message.
    EXPECT_EQ(dialogs.messages(), Lines{"“picture.txt”不是文本文件，无法朗读。"});
    button(*window, "打开文本文件")->click();
    EXPECT_EQ(text(*window), "你好") << "an unreadable file is said and changes nothing";
    EXPECT_EQ(dialogs.messages().back(),
              "“missing.txt”无法打开：文件不存在，或者没有读取它的权限。");
    // A text that came from no file, so that one left over from an earlier opening cannot pass for
    // an unchanged box.
    setText(*window, "留下");
    button(*window, "打开文本文件")->click();
    EXPECT_EQ(text(*window), "留下") << "cancel changes nothing";

    button(*window, "清空")->click();
    EXPECT_EQ(text(*window), "");
}

TEST_F(ReaderWindowTest, WaveFilesReportWhatTheVoiceAnswers) {
    auto window = open();
    setText(*window, "输出");
    find<QSlider>(*window, "语速调节滑块条")->setValue(12);
    // Noted after the slider was moved, so a rate call from the move is not taken for part of the
    // output.
    const auto before = journal->size();
    // Cancelled, a name without extension, and one with it. "声音" is written as "声音.wav", while
    // "b.wav" is kept and does not get a second ending.
    dialogs.texts = {std::nullopt, (folder() / "声音").string(), (folder() / "b.wav").string()};
    button(*window, "输出声音文件")->click();
    EXPECT_EQ(callsSince(before), Lines{}) << "cancelled";
    // The save dialog opens in the user's home folder.
    EXPECT_EQ(dialogs.shown.back().kind, "save");
    EXPECT_EQ(dialogs.shown.back().text, QDir::homePath().toStdString());
    button(*window, "输出声音文件")->click();
    // Still counted from before the cancelled dialog, which added nothing. Unlike 开始, the output
    // sends no stop first; speed 12 gives rate 2.
    EXPECT_EQ(callsSince(before),
              (Lines{"select " + std::string(kMandarinVoiceName), "volume 100", "rate 2",
                     "wave " + (folder() / "声音.wav").string() + " 输出"}));
    setText(*window, "");
    button(*window, "输出声音文件")->click();
    // The entry is the path, a blank and the text, so an empty text leaves the blank at the end.
    EXPECT_EQ(journal->back(), "wave " + (folder() / "b.wav").string() + " ")
        << "an empty text is written all the same";
    EXPECT_EQ(dialogs.messages(),
              (Lines{"声音文件生成完毕！！！！！", "声音文件生成完毕！！！！！"}));

    // The factory passes this flag to a voice when it makes one, so a new window is opened after
    // the change.
    wavesSucceed = false;
    auto failing = open();
    dialogs.texts = {(folder() / "c.wav").string()};
    button(*failing, "输出声音文件")->click();
    EXPECT_EQ(dialogs.messages().back(), "声音文件生成失败！！！！！");
}

TEST_F(ReaderWindowTest, TheMenuBoxInstallsAndRemovesTheDesktopEntryOfThisCopy) {
    {
        // Each block destroys its window, so the next one has to learn the state of the box from
        // the entry on disk.
        auto window = open();
        auto* box = find<QCheckBox>(*window, ui::kInFileMenu);
        EXPECT_FALSE(box->isChecked());
        box->setChecked(true);
    }
    const auto entry = menu.entryFile();
    ASSERT_TRUE(std::filesystem::exists(entry));
    {
        auto window = open();
        auto* box = find<QCheckBox>(*window, ui::kInFileMenu);
        EXPECT_TRUE(box->isChecked());
    }
    // An entry of another copy opens clear; ticking points it at this one.
    DesktopEntryMenu other("/usr/local/bin/voicecontrol", applications.path().toStdString());
    // Both menus use the same applications folder, and this puts the other copy's entry in the
    // place of ours.
    ASSERT_TRUE(other.install());
    {
        auto window = open();
        auto* box = find<QCheckBox>(*window, ui::kInFileMenu);
        // The file exists, yet the box is clear: a tick means that the entry starts this program,
        // not merely that there is one.
        EXPECT_FALSE(box->isChecked());
        box->setChecked(true);
        // Checked with the window still open, since ticking acts at once and does not wait for
        // closing. Clearing the box then removes the entry.
        EXPECT_TRUE(menu.pointsAtThisProgram());
        box->setChecked(false);
    }
    EXPECT_FALSE(std::filesystem::exists(entry));
}

TEST_F(ReaderWindowTest, ClosingInAnyWayReleasesTheVoice) {
    for (const bool byButton : {true, false}) {
        auto window = open();
        // Drops the calls made while opening, so that what remains comes from closing.
        journal->clear();
        if (byButton) {
            button(*window, ui::kClose)->click();
        } else {
            window->close();
        }
        // Exactly one release, and while the window object still exists: closing gives the voice
        // back, without waiting for the destructor.
        EXPECT_EQ(*journal, Lines{"release"});
        EXPECT_FALSE(window->isVisible());
    }
}

}  // namespace
}  // namespace orvoca::test
