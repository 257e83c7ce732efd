// SPDX-License-Identifier: GPL-3.0-or-later
// The text back end of the recognizer: lines on a per-user local channel are phrases.

#include "speech/text/text_recognizer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QByteArray>
#include <QEventLoop>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/memory_settings.h"
#include "tests/support/qt_event_loop.h"
#include "tests/support/raw_local_connection.h"
#include "tests/support/test_program_folder.h"

// Freed memory is overwritten, so that Qt's own code, which the sanitizer does not watch, fails
// at once when it reads an object freed under it.
extern "C" const char* __asan_default_options() {
    // AddressSanitizer's runtime calls this function at its start to get default options. Up to 1
    // MiB of each freed block is filled with 0xFF bytes, so a pointer read from it is not a usable
    // address.
    return "max_free_fill_size=1048576:free_fill_byte=255";
}

namespace orvoca::test {
namespace {

using Texts = std::vector<std::string>;

// Qt objects need the application before they are made.
struct WithCoreApplication {
    WithCoreApplication() { ensureCoreApplication(); }
};

// The base WithCoreApplication is constructed before the members below, which is what gives the
// recognizer its application in time.
class TextRecognizerTest : public ::testing::Test, private WithCoreApplication {
protected:
    TextRecognizerTest() {
        // Runs after all members are made, so heard exists before the first phrase can arrive.
        // Tests that need another handler replace this one.
        recognizer.setPhraseHandler([this](const std::string& p) { heard.push_back(p); });
    }

    // Writes raw bytes in one go, as another program would, and waits until they are sent.
    void sendRaw(const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(channel));
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(2000));
        // Hanging up also ends a last line that has no line break.
        socket.disconnectFromServer();
    }
    // Waits for at least this many phrases. More may follow, so tests that expect silence run the
    // loop a little longer and then compare the whole list.
    bool hears(std::size_t count) {
        return processEventsUntil([&] { return heard.size() >= count; });
    }

    TestProgramFolder folder;
    std::string channel = (folder.path() / "say.sock").string();
    MemorySettings settings;
    // Uses settings and channel, so it must stay declared after both.
    TextRecognizer recognizer{settings, channel};
    Texts heard;
};

struct LanguageCase {
    const char* setting;  // nullptr: not set
    bool chinese;
    bool english;
};

class TextRecognizerLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(TextRecognizerLanguages, OffersTheLanguagesOfTheSetting) {
    ensureCoreApplication();
    TestProgramFolder folder;
    MemorySettings settings;
    // nullptr leaves the setting unset, which is not the same as setting it to "": unset offers
    // both languages, empty offers none.
    if (GetParam().setting) settings.setValue(Setting::TextRecognizerLanguages, GetParam().setting);
    TextRecognizer recognizer(settings, (folder.path() / "say.sock").string());

    EXPECT_EQ(recognizer.startRecognition(RecognitionLanguage::Chinese), GetParam().chinese);
    // The two starts are separate trials; without the stop, the second would be made on a
    // recognizer that may still be running.
    recognizer.stopRecognition();
    EXPECT_EQ(recognizer.startRecognition(RecognitionLanguage::English), GetParam().english);
}

// Order and blanks around a number do not matter. "2,01" offers nothing, so "01" must not be read
// as 1.
INSTANTIATE_TEST_SUITE_P(
    Settings, TextRecognizerLanguages,
    ::testing::Values(LanguageCase{nullptr, true, true}, LanguageCase{"0,1", true, true},
                      LanguageCase{"1,0", true, true}, LanguageCase{" 0 , 1 ", true, true},
                      LanguageCase{"0", true, false}, LanguageCase{"1", false, true},
                      LanguageCase{"", false, false}, LanguageCase{"2,01", false, false}));

TEST_F(TextRecognizerTest, ReportsEachLineExactlyAndInOrder) {
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));

    ASSERT_TRUE(sendPhraseToTextRecognizer("我的电脑", 2000, channel));
    ASSERT_TRUE(sendPhraseToTextRecognizer("Open ", 2000, channel));
    // Blanks belong to the phrase, at its start as at its end, while a carriage return before the
    // line break does not. The last line counts although only the hang-up ends it, which makes
    // five phrases with the two above.
    sendRaw(QByteArray("第一\r\n 第二\nlast without break"));

    ASSERT_TRUE(hears(5));
    EXPECT_EQ(heard, (Texts{"我的电脑", "Open ", "第一", " 第二", "last without break"}));
}

TEST_F(TextRecognizerTest, DropsEmptyLinesAndTextThatIsNotUtf8) {
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));

    // An empty line, a line that is empty once its carriage return is gone, two bytes that cannot
    // occur in UTF-8, and one good line. A bad line costs only itself, not the connection.
    sendRaw(QByteArray("\n\r\n\xff\xfe\nok\n"));

    ASSERT_TRUE(hears(1));
    processEventsFor(100);
    EXPECT_EQ(heard, (Texts{"ok"}));
}

TEST_F(TextRecognizerTest, DropsAConnectionThatSendsNoLineBreak) {
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));

    // Over the 4096 bytes allowed for a line. Unlike a short last line without a break, this text
    // must not be reported at the hang-up either.
    sendRaw(QByteArray(10000, 'x'));
    ASSERT_TRUE(sendPhraseToTextRecognizer("after", 2000, channel));

    ASSERT_TRUE(hears(1));
    processEventsFor(100);
    EXPECT_EQ(heard, (Texts{"after"}));
}

TEST_F(TextRecognizerTest, ALineOfAtMost4096BytesArrivesAndALongerOneEndsItsConnection) {
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    const std::string longest(4096, 'a');

    // The carriage return is not counted: 4096 letters with "\r\n" still arrive.
    sendRaw(QByteArray::fromStdString(longest + "\n" + longest + "\r\n"));
    // One byte too many. The good line behind it is lost too, because the whole connection is
    // given up rather than the one line.
    sendRaw(QByteArray::fromStdString(std::string(4097, 'b') + "\nnot after it\n"));
    // A line break at the end does not save a line that passed the bound long before it.
    sendRaw(QByteArray::fromStdString(std::string(150000, 'c') + "\n"));
    ASSERT_TRUE(sendPhraseToTextRecognizer("after", 2000, channel));

    ASSERT_TRUE(hears(3));
    processEventsFor(100);
    EXPECT_EQ(heard, (Texts{longest, longest, "after"}));
}

TEST_F(TextRecognizerTest, SurplusConnectionsAreHungUpOnAndPhrasesStillArrive) {
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    std::vector<int> silent;
    for (int i = 0; i < 100; ++i) {
        silent.push_back(rawConnection(channel));
        ASSERT_GE(silent.back(), 0);
        // Lets the recognizer take each connection as it comes, so that they do not just pile up
        // unaccepted.
        processEventsFor(2);
    }
    ASSERT_TRUE(sendPhraseToTextRecognizer("still heard", 2000, channel));
    ASSERT_TRUE(hears(1));
    EXPECT_EQ(heard, (Texts{"still heard"}));
    // At most 32 silent connections may be kept, so at least 100 - 32 = 68 must have been hung up
    // on. The count comes after the phrase, which had to get through while all 100 descriptors
    // were still open on this side.
    EXPECT_GE(std::count_if(silent.begin(), silent.end(), hungUp), 100 - 32);
    for (int descriptor : silent) ::close(descriptor);
}

// While one phrase is handled (a modal window), lines that pile up are kept only up to a bound.
TEST_F(TextRecognizerTest, PhrasesWaitingWhileOneIsHandledAreBounded) {
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    recognizer.setPhraseHandler([this](const std::string& p) {
        heard.push_back(p);
        // Only the first phrase causes the flood; the lines of the flood are just recorded.
        if (p != "modal") return;
        QByteArray many;
        for (int i = 0; i < 5000; ++i) many += QByteArray::number(i) + '\n';
        sendRaw(many);
        // Runs the loop inside the handler, so the 5000 lines are read while "modal" is still
        // being handled and have to wait.
        processEventsFor(500);
    });
    ASSERT_TRUE(sendPhraseToTextRecognizer("modal", 2000, channel));
    ASSERT_TRUE(hears(2));
    processEventsFor(300);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[1], "0");  // the first ones, in order
    // "modal" itself and at most 256 waiting lines, so no more than 257 of the 5001 phrases.
    EXPECT_LE(heard.size(), 1u + 256u);
}

TEST_F(TextRecognizerTest, ReportsNothingWhileStoppedAndNothingAfterStop) {
    // Lines are read as soon as the event loop runs; one that is read while stopped is lost.
    ASSERT_TRUE(sendPhraseToTextRecognizer("before start", 2000, channel));
    processEventsFor(300);
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    // The handler stops on the first line; the lines after it in the same read are not reported.
    recognizer.setPhraseHandler([this](const std::string& p) {
        heard.push_back(p);
        // Stops from within the handler, while "b" and "c" have already been sent with "a". The
        // recognizer has to look at its state again before each line.
        recognizer.stopRecognition();
    });

    sendRaw(QByteArray("a\nb\nc\n"));
    ASSERT_TRUE(hears(1));
    processEventsFor(100);
    // Sending succeeds although nobody will hear it: the channel stays open while recognition is
    // stopped.
    ASSERT_TRUE(sendPhraseToTextRecognizer("while stopped", 2000, channel));
    processEventsFor(300);
    // Put back to plain recording, so that "d" does not stop the recognizer again.
    recognizer.setPhraseHandler([this](const std::string& p) { heard.push_back(p); });
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    ASSERT_TRUE(sendPhraseToTextRecognizer("d", 2000, channel));

    ASSERT_TRUE(hears(2));
    EXPECT_EQ(heard, (Texts{"a", "d"}));
}

TEST_F(TextRecognizerTest, HandlesOnePhraseAtATimeEvenWhenItsHandlingRunsTheEventLoop) {
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    recognizer.setPhraseHandler([this](const std::string& p) {
        heard.push_back(p);
        if (p == "modal") {
            // As a modal window would: more phrases arrive while its event loop runs.
            EXPECT_TRUE(sendPhraseToTextRecognizer("next", 2000, channel));
            // "next" is read in this inner loop but must wait. Handled at once, it would stand
            // before "modal closed" in the list.
            processEventsFor(200);
            heard.push_back("modal closed");
        }
    });

    ASSERT_TRUE(sendPhraseToTextRecognizer("modal", 2000, channel));

    ASSERT_TRUE(hears(3));
    EXPECT_EQ(heard, (Texts{"modal", "modal closed", "next"}));
}

// A command that opens a modal box runs its own event loop; the sender hangs up meanwhile, and
// its connection must not be freed under the handler that is still reading from it.
TEST_F(TextRecognizerTest, SurvivesTheSenderLeavingWhileAPhraseRunsAModalLoop) {
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    // Owned by the test and captured by reference, so the handler can hang up at a moment of its
    // choosing.
    std::unique_ptr<QLocalSocket> sender;
    recognizer.setPhraseHandler([&](const std::string& p) {
        heard.push_back(p);
        if (p != "鼠标坐标") return;
        // The box is open; the sender hangs up before it closes.
        sender.reset();
        QEventLoop modal;
        QTimer::singleShot(200, &modal, &QEventLoop::quit);
        modal.exec();
    });
    // Whether freed memory is touched can depend on timing, so the same course is run 20 times on
    // one recognizer.
    for (int round = 0; round < 20; ++round) {
        heard.clear();
        // Connected first, so that the line arrives as the connection's own read event.
        sender = std::make_unique<QLocalSocket>();
        sender->connectToServer(QString::fromStdString(channel));
        ASSERT_TRUE(sender->waitForConnected(2000));
        // Gives the recognizer time to accept the connection before a byte is written.
        processEventsFor(20);
        sender->write("鼠标坐标\n");
        ASSERT_TRUE(sender->waitForBytesWritten(2000));
        ASSERT_TRUE(hears(1)) << round;
        // Comes over a new connection: the recognizer must still listen and must not be stuck in
        // the phrase whose sender left.
        ASSERT_TRUE(sendPhraseToTextRecognizer("下一句", 2000, channel));
        ASSERT_TRUE(hears(2)) << round;
        EXPECT_EQ(heard, (Texts{"鼠标坐标", "下一句"})) << round;
    }
}

TEST_F(TextRecognizerTest, KeepsThePhraseListButReportsEveryLine) {
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    // Set after the start, because a start empties the list. The phrase sent below is not in it
    // and must be reported all the same.
    recognizer.setPhraseList({"打开", "停止控制"});

    ASSERT_TRUE(sendPhraseToTextRecognizer("不在列表里", 2000, channel));

    ASSERT_TRUE(hears(1));
    EXPECT_EQ(recognizer.phraseList(), (Texts{"打开", "停止控制"}));
    EXPECT_EQ(heard, (Texts{"不在列表里"}));

    recognizer.stopRecognition();
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    EXPECT_TRUE(recognizer.phraseList().empty()) << "a new start is free dictation";
}

TEST_F(TextRecognizerTest, TrainingHasNothingToShowSaysSoAndNeedsAStartedRecognizer) {
    Texts problems;
    recognizer.setProblemHandler([&](const std::string& problem) { problems.push_back(problem); });
    // Before a start the call fails without a message. The count of 1 at the end shows that the
    // same holds after a stop.
    EXPECT_FALSE(recognizer.showTrainingDialog());
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::English));
    EXPECT_TRUE(recognizer.showTrainingDialog());
    EXPECT_EQ(problems, (Texts{"当前使用的是文本识别器：它把 orvoca-say 发来的文字当作听到的话，"
                               "不使用麦克风，所以不需要语音训练。"}));
    recognizer.stopRecognition();
    EXPECT_FALSE(recognizer.showTrainingDialog());
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(TextRecognizerTest, ChannelIsForThisUserOnly) {
    // The socket file is there without a start, since the recognizer opens its channel when it is
    // made. No permission bit for the group or for others may be set.
    const auto permissions = std::filesystem::status(channel).permissions();
    EXPECT_EQ(
        permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
        std::filesystem::perms::none);
}

TEST_F(TextRecognizerTest, SendingFailsWithoutListenerOrWithALineBreak) {
    EXPECT_FALSE(sendPhraseToTextRecognizer("x", 500, (folder.path() / "nobody.sock").string()));
    // A phrase is one line on the channel, so this one would arrive as two. The carriage return
    // below would be lost at the other end; both are refused before they are sent.
    EXPECT_FALSE(sendPhraseToTextRecognizer("two\nlines", 500, channel));
    EXPECT_FALSE(sendPhraseToTextRecognizer("cr\r", 500, channel));
}

// Runs orvoca-say against the given channel; its exit code.
int runSay(const QStringList& arguments, const std::string& channel) {
    const char* programFolder = std::getenv("ORVOCA_PROGRAM_DIR");
    if (programFolder == nullptr) {
        ADD_FAILURE() << "ORVOCA_PROGRAM_DIR names the folder of orvoca-say";
        return -1;
    }
    QProcess say;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the child only; this process keeps its own environment.
    environment.insert("ORVOCA_TEXT_RECOGNIZER_CHANNEL", QString::fromStdString(channel));
    say.setProcessEnvironment(environment);
    say.start(QString::fromUtf8(programFolder) + "/orvoca-say", arguments);
    // -1 covers a tool that did not start, hung or crashed, apart from its own codes 0, 1 and 2.
    if (!say.waitForFinished(30000)) return -1;
    return say.exitStatus() == QProcess::NormalExit ? say.exitCode() : -1;
}

TEST_F(TextRecognizerTest, SayToolSpeaksEachArgumentInOrder) {
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));

    // runSay blocks without running this thread's event loop, so the tool must finish before the
    // recognizer has read anything. The phrases are picked up in hears().
    EXPECT_EQ(runSay({"语音打字", "Hello world "}, channel), 0);

    ASSERT_TRUE(hears(2));
    EXPECT_EQ(heard, (Texts{"语音打字", "Hello world "}));
}

TEST_F(TextRecognizerTest, SayToolFailsWithoutListenerOrPhrase) {
    EXPECT_EQ(runSay({"x"}, (folder.path() / "nobody.sock").string()), 1);
    // No phrase at all is wrong use and gives 2, even with a listener there; a phrase that could
    // not be delivered gives 1.
    EXPECT_EQ(runSay({}, channel), 2);
}

TEST(TextRecognizerChannel, ReplacesAStaleSocketFileButNotALiveChannel) {
    ensureCoreApplication();
    TestProgramFolder folder;
    const std::string channel = (folder.path() / "say.sock").string();
    // An ordinary file in the place of the socket; the recognizer must clear it away to be able to
    // listen.
    std::ofstream(channel) << "left behind";
    MemorySettings settings;
    TextRecognizer first(settings, channel);
    Texts heard;
    first.setPhraseHandler([&](const std::string& p) { heard.push_back(p); });
    ASSERT_TRUE(first.startRecognition(RecognitionLanguage::Chinese));

    TextRecognizer second(settings, channel);
    std::string problem;
    // Set only after the second recognizer was made, so a channel that could not be opened has to
    // be reported at the start and not just on construction.
    second.setProblemHandler([&](const std::string& m) { problem = m; });
    EXPECT_FALSE(second.startRecognition(RecognitionLanguage::Chinese));
    EXPECT_EQ(problem, "文本识别通道无法打开，收不到识别的文字。");

    // The failed second one must not have taken the socket file from the first.
    ASSERT_TRUE(sendPhraseToTextRecognizer("still here", 2000, channel));
    ASSERT_TRUE(processEventsUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, (Texts{"still here"}));
}

}  // namespace
}  // namespace orvoca::test
