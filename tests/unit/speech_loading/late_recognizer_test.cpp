// SPDX-License-Identifier: GPL-3.0-or-later
// The speech back end's library loaded when first needed: missing, it answers "not offered" and
// says which file once; present, the program's handlers hear what its recognizer reports.

#include "apps/speech_loading/late_recognizer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/fake/fake_recognizer.h"
#include "platform/fake/memory_settings.h"
#include "platform/speech_library.h"
#include "tests/support/qt_event_loop.h"

namespace orvoca {
namespace {

// Drives a LateRecognizer with a library that is missing or unsuitable, with a test library that
// hands out a FakeRecognizer, and with the program's own. The fixture's handlers write what they
// hear into its members, so a test acts on the recognizer or on the fake and then reads those
// records. Where recognition is wanted, prepare() comes first, and its answer arrives only through
// the Qt event loop. The windows passed in do nothing, as no test here looks at what they show.
struct NoSpeechWindows final : SpeechWindows {
    void showTraining(VoiceTraining&) override {}
    void showUsers(SpeechUserList&, const SpeechSetupCheck&) override {}
};

// An unset variable leaves the bare file name, because a path must not be built from a null
// pointer.
std::filesystem::path inFolder(const char* variable, const char* file) {
    const char* folder = std::getenv(variable);
    return folder ? std::filesystem::path(folder) / file : std::filesystem::path(file);
}

class LateRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureCoreApplication(); }

    std::unique_ptr<LateRecognizer> recognizerOf(const std::filesystem::path& library) {
        auto late = std::make_unique<LateRecognizer>(library, settings, windows);
        late->setProblemHandler([this](const std::string& text) { problems.push_back(text); });
        // The handler keeps a reference to the recognizer itself. It stays valid after the return,
        // since moving the unique_ptr does not move the object it owns.
        late->setPhraseHandler([this, &l = *late](const std::string& phrase) {
            // The score is read while the phrase is being handled and written with six decimals:
            // 3.0 gives "复制 3.000000", and a phrase without a score ends in -1.000000.
            phrases.push_back(phrase + " " +
                              std::to_string(l.currentPhraseDetails().score.value_or(-1)));
        });
        late->setMicrophoneHandler([this] { ++microphoneChanges; });
        return late;
    }
    // The answer of prepare(), once the event loop has given it.
    std::optional<bool> prepared(LateRecognizer& late, RecognitionLanguage language) {
        // Empty means no answer came, which compares unequal to both true and false, so a callback
        // that never ran fails the caller's check.
        std::optional<bool> answer;
        late.prepare(language, [&](bool offered) { answer = offered; });
        EXPECT_FALSE(answer) << "answered before the event loop ran";
        test::processEventsUntil([&] { return answer.has_value(); });
        return answer;
    }

    MemorySettings settings;
    NoSpeechWindows windows;
    std::vector<std::string> problems, phrases;
    int microphoneChanges = 0;
};

TEST_F(LateRecognizerTest, WithoutItsLibraryNothingIsOfferedAndTheFileIsNamedOnce) {
    const std::filesystem::path missing =
        "/nonexistent/orvoca/" + std::string(kSpeechLibraryFileName);
    // A library that is there but is no speech back end fails the same way.
    const std::filesystem::path other = "libm.so.6";
    for (const auto& library : {missing, other}) {
        // Both rounds share the fixture, so the count below must start from nothing for each
        // library.
        problems.clear();
        auto late = recognizerOf(library);
        late->setPhraseList({"复制"});
        EXPECT_EQ(prepared(*late, RecognitionLanguage::Chinese), false);
        EXPECT_FALSE(late->offers(RecognitionLanguage::English));
        EXPECT_FALSE(late->startRecognition(RecognitionLanguage::Chinese));
        EXPECT_FALSE(late->showTrainingDialog());
        late->showSpeechUsersDialog();
        late->stopRecognition();
        EXPECT_FALSE(late->availability().englishPhrases);
        EXPECT_EQ(late->microphoneState(), "");
        // Several calls above needed the library, yet one message is expected. The assertion ends
        // the test before front() could be read from an empty vector.
        ASSERT_EQ(problems.size(), 1u) << library;
        EXPECT_NE(problems.front().find(library.string()), std::string::npos) << problems.front();
    }
}

TEST_F(LateRecognizerTest, ItsRecognizerComesWhenFirstNeededAndReportsToTheProgram) {
    auto late = recognizerOf(inFolder("ORVOCA_TEST_BIN_DIR", "liborvoca_test_speech_library.so"));
    // Asking for the microphone or giving the list does not load the library.
    EXPECT_EQ(late->microphoneState(), "");
    late->setPhraseList({"复制", "粘贴"});
    EXPECT_FALSE(late->libraryLookedFor());

    EXPECT_EQ(prepared(*late, RecognitionLanguage::English), true);
    ASSERT_TRUE(late->libraryLookedFor());
    EXPECT_TRUE(problems.empty());
    // The loader keeps one copy of a file in a process, so this second opening sees the same
    // `made` pointer that was set when `late` got its recognizer.
    SharedLibrary library(inFolder("ORVOCA_TEST_BIN_DIR", "liborvoca_test_speech_library.so"));
    const auto made =
        reinterpret_cast<FakeRecognizer* (*)()>(library.symbol("orvoca_test_recognizer"));
    ASSERT_TRUE(made && made());
    FakeRecognizer& fake = *made();
    // The list given before loading was kept and passed on once: the outer vector holds a single
    // list.
    EXPECT_EQ(fake.phraseLists, (std::vector<std::vector<std::string>>{{"复制", "粘贴"}}));
    // The recognizer's arrival counts as a microphone change, since the state could only be empty
    // before.
    EXPECT_EQ(microphoneChanges, 1);

    fake.microphone = "麦克风：已连接";
    EXPECT_EQ(late->microphoneState(), "麦克风：已连接");
    fake.audioProblem = "没有麦克风";
    EXPECT_FALSE(late->startRecognition(RecognitionLanguage::Chinese));
    EXPECT_EQ(problems, std::vector<std::string>{"没有麦克风"});
    fake.audioProblem.clear();
    fake.startsSlowly = true;
    int readies = 0;
    late->setReadyHandler([&] { ++readies; });
    // True means the start was accepted, not that listening has begun; isStarting() covers the
    // time until the ready handler is called.
    EXPECT_TRUE(late->startRecognition(RecognitionLanguage::Chinese));
    EXPECT_TRUE(late->isStarting());
    fake.finishStarting();
    EXPECT_FALSE(late->isStarting());
    EXPECT_EQ(readies, 1);
    std::vector<std::string> interrupted;
    // This handler hears a phrase before the phrase handler does, and returning true keeps the
    // phrase from it: "取消" ends up only in `interrupted`, "复制" in both lists.
    late->setInterruptHandler([&](const std::string& phrase) {
        interrupted.push_back(phrase);
        return phrase == "取消";
    });
    fake.deliver("复制", {3.0});
    fake.deliver("取消", {1.0});
    EXPECT_EQ(phrases, std::vector<std::string>{"复制 3.000000"});
    EXPECT_EQ(interrupted, (std::vector<std::string>{"复制", "取消"}));
    bool stopped = false;
    late->setStoppedHandler([&] { stopped = true; });
    fake.endByItself("麦克风已断开");
    EXPECT_TRUE(stopped);
    EXPECT_EQ(problems.back(), "麦克风已断开");
    late->setPhraseList({"关闭"});
    EXPECT_EQ(fake.phraseLists.back(), std::vector<std::string>{"关闭"});
    EXPECT_EQ(fake.calls.back(), "setPhraseList");
}

// The program's own library with PocketSphinx behind it: the English model of the Debian package.
TEST_F(LateRecognizerTest, TheProgramsSpeechLibraryLoadsAndListens) {
    auto late = recognizerOf(inFolder("ORVOCA_PROGRAM_DIR", kSpeechLibraryFileName));
    EXPECT_EQ(prepared(*late, RecognitionLanguage::English), true);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(late->offers(RecognitionLanguage::English));
}

}  // namespace
}  // namespace orvoca
