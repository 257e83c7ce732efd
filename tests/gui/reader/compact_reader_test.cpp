// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <algorithm>

#include "reader/compact_reader.h"
#include "reader/reader_message.h"
#include "tests/gui/reader/reader_fixture.h"

namespace orvoca::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture for the small reader window. The tests judge it by the journal that its recording voice
// fills, so they compare which calls reach the voice and in what order.
class CompactReaderTest : public ReaderFixture {
protected:
    // Finds a button by its object name anywhere below the window. A missing one is recorded as a
    // failure but does not end the test, so the caller still gets the null pointer.
    static QPushButton* button(QWidget& reader, const char* name) {
        auto* b = reader.findChild<QPushButton*>(QString::fromUtf8(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // A text file of the test's folder, as the path a start hands over.
    std::string textFile(const std::string& name) const {
        // The content has to pass as text, otherwise the reader would report the file in a dialog
        // instead of speaking it.
        return writeFile(name, "text to read").string();
    }
};

TEST_F(CompactReaderTest, ASmallShapedWindowAtTheTopRightThatReadsTheFileAtOnce) {
    const std::string mandarin(kMandarinVoiceName);
    const std::string file = textFile("a 文件.txt");
    CompactReader reader(services(), file);
    // The constructor alone starts the reading, without show() or a click. Voice, volume and rate
    // reach the voice before the text does, so the first words are already spoken with them.
    EXPECT_EQ(*journal,
              (Lines{"select " + mandarin, "volume 100", "rate 0", "speak file " + file}));
    EXPECT_TRUE(reader.animating());
    EXPECT_EQ(reader.size(), QSize(283, 87));
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // The right edges meet: on a screen 1920 wide, x is 1920 - 283 = 1637.
    EXPECT_EQ(reader.pos(), QPoint(screenWidth - 283, 0));
    EXPECT_TRUE(reader.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(reader.windowFlags() & Qt::FramelessWindowHint);
    // The shape is cut from the picture: the rounded corners are not part of the window.
    EXPECT_FALSE(reader.mask().contains(QPoint(0, 0)));
    // Pixels count from 0, so (282, 86) is the last corner of a window of 283 by 87, and (141, 43)
    // is its middle.
    EXPECT_FALSE(reader.mask().contains(QPoint(282, 86)));
    EXPECT_TRUE(reader.mask().contains(QPoint(141, 43)));
    // The buttons start at 148, 180, 212 and 244. With a width of 25 that leaves gaps of 7, and
    // the last one ends at 269, inside the window.
    int left = 148;
    for (const char* name : {"重播", "暂停", "继续", "关闭"}) {
        EXPECT_EQ(button(reader, name)->geometry(), QRect(left, 56, 25, 24)) << name;
        left += 32;
    }
}

TEST_F(CompactReaderTest, TakesItsVoiceChoicesFromTheSettings) {
    settings.setValue(Setting::ReaderVoice, "English (America)");
    settings.setValue(Setting::ReaderVolume, "50");
    settings.setValue(Setting::ReaderSpeed, "14");
    const std::string file = textFile("a.txt");
    CompactReader reader(services(), file);
    // The rate is the stored speed less 10: 14 becomes 4, and the default seen in the test above
    // is rate 0.
    EXPECT_EQ(*journal,
              (Lines{"select English (America)", "volume 50", "rate 4", "speak file " + file}));
}

TEST_F(CompactReaderTest, SpeechThatCannotBeHeardIsSaidAndReplayTriesAgain) {
    const std::string file = textFile("a.txt");
    CompactReader reader(services(), file);
    // The fixture keeps a plain pointer to the voice while the reader owns it, so it may be used
    // only as long as the reader lives.
    ASSERT_NE(lastVoice, nullptr);
    lastVoice->failSound();
    ASSERT_EQ(dialogs.messages().size(), 1U);
    EXPECT_NE(dialogs.messages()[0].find("没有可用的声音输出设备"), std::string::npos);
    journal->clear();
    button(reader, "重播")->click();
    // Replay resumes before it stops, even with nothing paused, and does not send voice, volume or
    // rate again.
    EXPECT_EQ(*journal, (Lines{"resume", "stop", "speak file " + file}));
}

TEST_F(CompactReaderTest, ButtonsReplayPauseResumeAndClose) {
    const std::string file = textFile("a.txt");
    CompactReader reader(services(), file);
    QSignalSpy closed(&reader, &CompactReader::closed);
    journal->clear();
    button(reader, "暂停")->click();
    button(reader, "继续")->click();
    button(reader, "重播")->click();
    // One pause, one resume from 继续, and then the three calls of 重播, whose own resume is the
    // second one.
    EXPECT_EQ(*journal, (Lines{"pause", "resume", "resume", "stop", "speak file " + file}));
    journal->clear();
    button(reader, "关闭")->click();
    // The reader object is still alive here, so the release comes from closing and not from the
    // destructor.
    EXPECT_EQ(*journal, Lines{"release"});
    EXPECT_EQ(closed.count(), 1);
    button(reader, "暂停")->click();
    reader.receiveMessage(textFile("b.txt"));
    EXPECT_EQ(*journal, Lines{"release"}) << "nothing acts on a released voice";
}

TEST_F(CompactReaderTest, ClosedByTheWindowManagerItEndsAsWell) {
    CompactReader reader(services(), textFile("a.txt"));
    reader.show();
    QSignalSpy closed(&reader, &CompactReader::closed);
    journal->clear();
    // close() sends the widget a close event, as a window manager's request does. It must end in
    // the same single release and single signal as the 关闭 button.
    reader.close();
    EXPECT_EQ(*journal, Lines{"release"});
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(CompactReaderTest, AMessageReplacesTheFileAndWhatIsNoPathIsIgnored) {
    CompactReader reader(services(), textFile("a.txt"));
    journal->clear();
    const std::string second = textFile("b 文件.txt");
    reader.receiveMessage(second);
    // A message stops first and then resumes, the other way round from replay. The resume lets a
    // new file be heard even if the old one was paused.
    EXPECT_EQ(*journal, (Lines{"stop", "resume", "speak file " + second}));
    EXPECT_EQ(reader.currentFile(), second);

    const std::string third = textFile("文件.txt");
    // The same name as the third file, but in the bytes of code page 936. The file was written
    // under the other spelling, so the reader has to convert the name to arrive at that path.
    const std::string inCodePage936 = folder().string() + "/\xCE\xC4\xBC\xFE.txt";
    struct Case {
        std::string bytes;
        std::string path;  // empty: ignored
    };
    // Lengths are given where a bare literal would end at its first NUL. The path in a message
    // ends there too: the second path followed by NUL and junk is still the second path, while a
    // message that begins with NUL holds no path.
    const std::vector<Case> cases = {
        {"", ""},
        {std::string("\0/x.txt", 7), ""},
        {second + std::string("\0junk", 5), second},
        {inCodePage936, third},  // code page 936 from an older sender
        {"/\xFF\xFF", ""},
        {std::string(5000, 'a'), ""},
    };
    // The last accepted path, carried from row to row: an ignored message must leave it as it was,
    // and the code page row moves it to the third file.
    std::filesystem::path current = reader.currentFile();
    for (const auto& c : cases) {
        journal->clear();
        reader.receiveMessage(c.bytes);
        if (c.path.empty()) {
            // Not even a stop is allowed, so an ignored message does not disturb the reading in
            // progress.
            EXPECT_EQ(*journal, Lines{}) << c.bytes.size();
        } else {
            EXPECT_EQ(*journal, (Lines{"stop", "resume", "speak file " + c.path}));
            current = c.path;
        }
        EXPECT_EQ(reader.currentFile(), current) << c.bytes.size();
    }
    // Two ignored messages came after the third file, so replay must go by the last accepted path
    // and not by the last message.
    journal->clear();
    button(reader, "重播")->click();
    EXPECT_EQ(journal->back(), "speak file " + third) << "replay reads the current file";
}

// A file that is missing or no text is said, and the speaker keeps still: nothing is read.
TEST_F(CompactReaderTest, AFileThatCannotBeReadAloudIsSaidAndTheSpeakerKeepsStill) {
    const std::string missing = (folder() / "没有这个.txt").string();
    // The bytes contain NULs, so the length of 16 is given; without it the content would be cut at
    // the first one.
    const std::string binary =
        writeFile("图片.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)).string();
    const std::string readable = textFile("可读.txt");
    {
        CompactReader reader(services(), missing);
        EXPECT_FALSE(reader.animating());
        EXPECT_EQ(dialogs.messages(),
                  Lines{"“没有这个.txt”无法打开：文件不存在，或者没有读取它的权限。"});
        EXPECT_EQ(std::count(journal->begin(), journal->end(), "speak file " + missing), 0);

        // A later start's file that is no text: the same, and the replay button says it again.
        reader.receiveMessage(readable);
        EXPECT_TRUE(reader.animating());
        // Assigned in place, because the reader keeps using this very object. It drops the message
        // about the missing file, so the counts below start at zero.
        dialogs = ScriptedDialogs{};
        reader.receiveMessage(binary);
        EXPECT_FALSE(reader.animating());
        EXPECT_EQ(dialogs.messages(), Lines{"“图片.png”不是文本文件，无法朗读。"});
        button(reader, "重播")->click();
        EXPECT_EQ(dialogs.messages().size(), 2u);
        // Replay got as far as its stop, and no speak followed.
        EXPECT_EQ(journal->back(), "stop");
    }
}

// A reader that is already running may have another working folder, so a relative name is joined
// to the sender's. An empty argument stays empty instead of turning into the folder itself.
TEST(FileArgument, IsMadeAbsoluteForAReaderInAnotherFolder) {
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(absoluteFileArgument("b 文件.txt"), here + "/b 文件.txt");
    EXPECT_EQ(absoluteFileArgument("/tmp/a.txt"), "/tmp/a.txt");
    EXPECT_EQ(absoluteFileArgument(""), "");
}

}  // namespace
}  // namespace orvoca::test
