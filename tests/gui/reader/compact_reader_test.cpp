// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include "reader/compact_reader.h"
#include "reader/reader_message.h"
#include "tests/gui/reader/reader_fixture.h"

namespace orvoca::test {
namespace {

using Lines = std::vector<std::string>;

// Drives the small reader window and compares the exact list of calls that reach its voice. The
// services handed to a reader make a voice that writes into the fixture's shared journal, and
// constructing the reader already adds lines to it, so tests of later actions clear the journal
// first. Buttons are found by object name and clicked, while messages from another process are
// played by passing raw bytes to the reader.
class CompactReaderTest : public ReaderFixture {
protected:
    // ASSERT_NE cannot stand in a function that returns a value, so a missing name is reported
    // here and null is handed back.
    static QPushButton* button(QWidget& reader, const char* name) {
        auto* b = reader.findChild<QPushButton*>(QString::fromUtf8(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
};

TEST_F(CompactReaderTest, ASmallShapedWindowAtTheTopRightThatReadsTheFileAtOnce) {
    const std::string mandarin(kMandarinVoiceName);
    CompactReader reader(services(), "/tmp/a 文件.txt");
    // The voice is set up in full before the file is spoken; with nothing stored, that is the
    // Mandarin voice at volume 100 and rate 0.
    EXPECT_EQ(*journal,
              (Lines{"select " + mandarin, "volume 100", "rate 0", "speak file /tmp/a 文件.txt"}));
    EXPECT_EQ(reader.size(), QSize(283, 87));
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_EQ(reader.pos(), QPoint(screenWidth - 283, 0));
    EXPECT_TRUE(reader.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(reader.windowFlags() & Qt::FramelessWindowHint);
    // The shape is cut from the picture: the rounded corners are not part of the window.
    EXPECT_FALSE(reader.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(reader.mask().contains(QPoint(282, 86)));
    // The middle of the 283 by 87 picture, as (282, 86) above is its last pixel.
    EXPECT_TRUE(reader.mask().contains(QPoint(141, 43)));
    // Buttons are 25 wide and start 32 apart, at 148, 180, 212 and 244, which leaves 7 pixels
    // between neighbours.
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
    CompactReader reader(services(), "a.txt");
    // The stored speed has its middle at 10 and the voice's rate at 0, so 14 becomes rate 4.
    EXPECT_EQ(*journal,
              (Lines{"select English (America)", "volume 50", "rate 4", "speak file a.txt"}));
}

TEST_F(CompactReaderTest, SpeechThatCannotBeHeardIsSaidAndReplayTriesAgain) {
    CompactReader reader(services(), "a.txt");
    ASSERT_NE(lastVoice, nullptr);
    lastVoice->failSound();
    ASSERT_EQ(dialogs.messages().size(), 1U);
    EXPECT_NE(dialogs.messages()[0].find("没有可用的声音输出设备"), std::string::npos);
    journal->clear();
    button(reader, "重播")->click();
    // No select, volume or rate line: replay uses the voice that is already set up.
    EXPECT_EQ(*journal, (Lines{"resume", "stop", "speak file a.txt"}));
}

TEST_F(CompactReaderTest, ButtonsReplayPauseResumeAndClose) {
    CompactReader reader(services(), "a.txt");
    QSignalSpy closed(&reader, &CompactReader::closed);
    journal->clear();
    button(reader, "暂停")->click();
    button(reader, "继续")->click();
    button(reader, "重播")->click();
    // The second resume belongs to replay, which resumes, stops and speaks again, so it works on a
    // paused voice too.
    EXPECT_EQ(*journal, (Lines{"pause", "resume", "resume", "stop", "speak file a.txt"}));
    journal->clear();
    button(reader, "关闭")->click();
    EXPECT_EQ(*journal, Lines{"release"});
    EXPECT_EQ(closed.count(), 1);
    // The reader object outlives its closing here, so late clicks and messages can still arrive
    // and must add no line.
    button(reader, "暂停")->click();
    reader.receiveMessage("b.txt");
    EXPECT_EQ(*journal, Lines{"release"}) << "nothing acts on a released voice";
}

TEST_F(CompactReaderTest, ClosedByTheWindowManagerItEndsAsWell) {
    CompactReader reader(services(), "a.txt");
    reader.show();
    QSignalSpy closed(&reader, &CompactReader::closed);
    journal->clear();
    reader.close();
    EXPECT_EQ(*journal, Lines{"release"});
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(CompactReaderTest, AMessageReplacesTheFileAndWhatIsNoPathIsIgnored) {
    CompactReader reader(services(), "a.txt");
    journal->clear();
    reader.receiveMessage("/home/用户/b 文件.txt");
    EXPECT_EQ(*journal, (Lines{"stop", "resume", "speak file /home/用户/b 文件.txt"}));
    EXPECT_EQ(reader.currentFile(), "/home/用户/b 文件.txt");

    struct Case {
        std::string bytes;
        std::string path;  // empty: ignored
    };
    // The cases with a NUL give their length, as a plain literal would end there: seven bytes
    // starting with NUL leave an empty path, and the eleven bytes of the next one are cut to
    // "/c.txt".
    const std::vector<Case> cases = {
        {"", ""},
        {std::string("\0/x.txt", 7), ""},
        {std::string("/c.txt\0junk", 11), "/c.txt"},
        {"/\xCE\xC4\xBC\xFE.txt", "/文件.txt"},  // code page 936 from an older sender
        {"/\xFF\xFF", ""},
        {std::string(5000, 'a'), ""},
    };
    // Carried from case to case, so an ignored message has to leave the path of the last accepted
    // one: the two ignored cases at the end must still find "/文件.txt".
    std::filesystem::path current = reader.currentFile();
    for (const auto& c : cases) {
        journal->clear();
        reader.receiveMessage(c.bytes);
        if (c.path.empty()) {
            EXPECT_EQ(*journal, Lines{}) << c.bytes.size();
        } else {
            EXPECT_EQ(*journal, (Lines{"stop", "resume", "speak file " + c.path}));
            current = c.path;
        }
        EXPECT_EQ(reader.currentFile(), current) << c.bytes.size();
    }
    journal->clear();
    button(reader, "重播")->click();
    EXPECT_EQ(journal->back(), "speak file /文件.txt") << "replay reads the current file";
}

TEST(FileArgument, IsMadeAbsoluteForAReaderInAnotherFolder) {
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(absoluteFileArgument("b 文件.txt"), here + "/b 文件.txt");
    EXPECT_EQ(absoluteFileArgument("/tmp/a.txt"), "/tmp/a.txt");
    // An empty argument stays empty instead of turning into the current folder.
    EXPECT_EQ(absoluteFileArgument(""), "");
}

}  // namespace
}  // namespace orvoca::test
