// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdlib>
#include <functional>
#include <thread>

#include "core/voice_control.h"
#include "platform/fake/memory_settings.h"
#include "speech/audio/microphone_source.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/pocketsphinx_recognizer.h"
#include "tests/support/core_fixture.h"
#include "tests/support/qt_test_application.h"

namespace orvoca {
namespace {

using Samples = std::vector<int16_t>;

// GoogleTest takes ownership of the environment passed to AddGlobalTestEnvironment, so the plain
// new has no matching delete. The pointer exists only to make the registration run during static
// initialisation.
[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

const char* const kMicrophone = "OrvocaTestMicrophone";

// getenv gives null for an unset variable, which a std::string must not be built from, so unset
// and empty both come back as "".
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool waitFor(const std::function<bool()>& done, int seconds) {
    return processEventsUntil(done, std::chrono::seconds(seconds));
}

// QProcess::execute blocks until pactl ends and gives a negative number when it cannot be started
// or crashes, so only exit code 0 counts as success.
bool pactl(const QStringList& arguments) {
    return QProcess::execute("pactl", arguments) == 0;
}

// A phrase "said into the microphone": written to the device's pipe at the pace of real audio
// from a thread of its own, with a pause before and after, as a person speaks one command.
class Speaker {
public:
    // The speech is synthesised on the caller's thread before the writing thread exists. If
    // synthesis fails the test is marked failed, but the object is still complete: it then writes
    // silence only.
    explicit Speaker(const std::string& phrase, const char* voice = "en-us",
                     double leadSeconds = 0.5) {
        const auto speech = speech::espeakSpeech(phrase, voice, 160);
        EXPECT_TRUE(speech.has_value());
        audio_ = Samples(static_cast<size_t>(leadSeconds * 16000), 0);
        const Samples said = speech.value_or(Samples{});
        audio_.insert(audio_.end(), said.begin(), said.end());
        // 24000 zero samples are 1.5 s at 16 kHz, the quiet after the phrase that lets the
        // recognizer see its end.
        audio_.insert(audio_.end(), 24000, 0);
        // Started last, once audio_ is complete: the thread reads it through this without a lock,
        // so nothing may change or move the object until the join.
        thread_ = std::thread([this] {
            // Opening a FIFO for writing blocks until something has it open for reading. If the
            // open fails the thread just ends, and the test notices by its wait for a phrase
            // running out.
            const int pipe = ::open(environment("ORVOCA_TEST_MICROPHONE_PIPE").c_str(), O_WRONLY);
            if (pipe < 0) return;
            const char* bytes = reinterpret_cast<const char*>(audio_.data());
            size_t left = audio_.size() * 2;
            while (left > 0) {
                // 640 bytes are 320 samples, 20 ms at 16 kHz, so one sleep before each write keeps
                // the audio from running faster than real speech.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                const ssize_t written = ::write(pipe, bytes, std::min<size_t>(left, 640));
                if (written <= 0) break;
                // A pipe may take fewer bytes than offered, so the position moves by what was
                // really written.
                bytes += written;
                left -= static_cast<size_t>(written);
            }
            ::close(pipe);
        });
    }
    // Destroying a joinable std::thread ends the program. The join also means that leaving a
    // Speaker's scope waits until the whole audio, closing silence included, has been written.
    ~Speaker() { thread_.join(); }

private:
    Samples audio_;
    std::thread thread_;
};

class Microphone : public ::testing::Test {
protected:
    Microphone() {
        settings.setValue(Setting::AudioSource, "microphone");
        settings.setValue(Setting::Microphone, kMicrophone);
        recognizer.setPhraseHandler([this](const std::string& p) { phrases.push_back(p); });
        recognizer.setProblemHandler([this](const std::string& p) { problems.push_back(p); });
    }
    // Stopped here because phrases and problems are declared after the recognizer and so are
    // destroyed before it, while its handlers write to both.
    ~Microphone() override { recognizer.stopRecognition(); }

    // Returns void because the ASSERT macros require it. A failed one leaves only this helper, and
    // the calling test goes on, marked as failed.
    static void plugInAgain() {
        ASSERT_TRUE(pactl({"load-module", "module-pipe-source",
                           QString::fromStdString(environment("ORVOCA_TEST_MICROPHONE_MODULE"))}));
        ASSERT_TRUE(waitFor([] { return speech::microphoneNames().contains(kMicrophone); }, 30));
    }

    // The phrase list is given only after a successful start. On false no list has been set, and
    // the callers print the first entry of problems as the reason.
    bool listening() {
        if (!recognizer.startRecognition(RecognitionLanguage::English)) return false;
        recognizer.setPhraseList({"open notepad", "show desktop", "close window"});
        return true;
    }

    MemorySettings settings;
    // Declared after settings, which it is built with. The constructor body stores the
    // microphone's name only after this member exists.
    PocketSphinxRecognizer recognizer{settings};
    std::vector<std::string> phrases;
    std::vector<std::string> problems;
};

TEST_F(Microphone, APhraseSaidIntoItIsRecognised) {
    ASSERT_TRUE(speech::microphoneNames().contains(kMicrophone));
    ASSERT_TRUE(listening()) << (problems.empty() ? "" : problems.front());
    Speaker speaker("show desktop");
    EXPECT_TRUE(waitFor([&] { return !phrases.empty(); }, 60));
    EXPECT_EQ(phrases, std::vector<std::string>{"show desktop"});
    EXPECT_TRUE(problems.empty());
}

// The device is unplugged while control runs (it has just heard a phrase): recognition stops and
// says why, the core hears that it stopped, and once the device is back a start starts again
// and hears.
TEST_F(Microphone, VanishingStopsControlWhichStartsAgainOnceItIsBack) {
    // This test drives a recognizer of its own, built on the rig's settings; of the fixture it
    // uses only problems, and the fixture's recognizer is never started.
    test::CoreRig rig;
    rig.settings.setValue(Setting::AudioSource, "microphone");
    rig.settings.setValue(Setting::Microphone, kMicrophone);
    PocketSphinxRecognizer spoken{rig.settings};
    spoken.setProblemHandler([this](const std::string& p) { problems.push_back(p); });
    VoiceControl core{rig.services(spoken)};
    core.selectLanguage(RecognitionLanguage::English);
    ASSERT_TRUE(rig.store.createScheme("1", "desk"));
    ASSERT_TRUE(rig.store.openScheme(rig.store.paths().schemeFile("1", "desk")));
    ASSERT_TRUE(rig.store.appendEntry("open notepad", "key_^n"));
    ASSERT_TRUE(rig.store.appendEntry("close window", "key_!{F4}"));
    core.setCurrentSchemeName("desk");
    int microphoneChanges = 0;
    spoken.setMicrophoneHandler([&] { ++microphoneChanges; });
    EXPECT_EQ(spoken.microphoneState(), "麦克风：已连接（" + std::string(kMicrophone) + "）");
    core.startControl();
    ASSERT_TRUE(core.state().started) << (problems.empty() ? "" : problems.front());
    EXPECT_EQ(spoken.microphoneState(), "麦克风：使用中（" + std::string(kMicrophone) + "）");
    EXPECT_GE(microphoneChanges, 1);
    {
        // The inner scope makes the Speaker join before the module is unloaded, so its thread is
        // no longer writing when the device goes.
        Speaker speaker("open notepad");
        ASSERT_TRUE(waitFor([&] { return rig.folder.journal().size() == 1; }, 60));
    }
    const int changesBeforeUnplugging = microphoneChanges;
    // Given a name instead of an index, pactl unloads every loaded instance of that module.
    ASSERT_TRUE(pactl({"unload-module", "module-pipe-source"}));
    ASSERT_TRUE(waitFor([&] { return !problems.empty(); }, 30)) << "nothing told the user";
    EXPECT_EQ(problems.front(), "麦克风已断开，语音识别已停止。请检查麦克风后重新开始。");
    // What the main window shows after that message: the device is gone.
    const std::string gone = "麦克风：未找到“" + std::string(kMicrophone) + "”";
    // The state text is waited for separately, since it may change only after the problem message
    // has arrived.
    EXPECT_TRUE(waitFor([&] { return spoken.microphoneState() == gone; }, 30))
        << spoken.microphoneState();
    EXPECT_GT(microphoneChanges, changesBeforeUnplugging);
    EXPECT_FALSE(spoken.isRunning());
    EXPECT_FALSE(core.state().started);
    EXPECT_EQ(rig.view.controlState, "未开始");

    plugInAgain();
    problems.clear();
    core.startControl();
    ASSERT_TRUE(core.state().started) << (problems.empty() ? "" : problems.front());
    EXPECT_TRUE(rig.view.messages.empty());
    Speaker speaker("close window");
    // The journal still holds the line from before the unplugging, so the second command makes it
    // two.
    EXPECT_TRUE(waitFor([&] { return rig.folder.journal().size() == 2; }, 60));
    EXPECT_EQ(rig.folder.journal(), (std::vector<std::string>{"Send\t^n", "Send\t!{F4}"}));
    core.stopControl();
}

// No microphone when recognition starts: the start fails with the microphone's message, and the
// microphone plugged in afterwards is heard at the next start, in the same process.
TEST_F(Microphone, PluggedInAfterAFailedStartItIsHeardWithoutARestart) {
    ASSERT_TRUE(pactl({"unload-module", "module-pipe-source"}));
    // The start below must not find the old device, so the test goes on only when the name has
    // left the list.
    ASSERT_TRUE(waitFor([] { return !speech::microphoneNames().contains(kMicrophone); }, 30));
    EXPECT_TRUE(recognizer.offers(RecognitionLanguage::English)) << "the engine is there";
    EXPECT_FALSE(listening());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("没有找到麦克风"), std::string::npos) << problems.front();

    plugInAgain();
    // Cleared so that a failure of the second start prints its own message and not the expected
    // one from the first.
    problems.clear();
    ASSERT_TRUE(listening()) << (problems.empty() ? "" : problems.front());
    Speaker speaker("show desktop");
    EXPECT_TRUE(waitFor([&] { return !phrases.empty(); }, 60));
    EXPECT_EQ(phrases, std::vector<std::string>{"show desktop"});
}

// A Chinese command said half a second after the start, into the microphone at its real pace.
TEST_F(Microphone, ACommandSaidRightAfterTheStartIsHeard) {
    // Started directly because listening() always chooses English and its own three phrases.
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    recognizer.setPhraseList({"我的电脑", "显示桌面", "复制", "粘贴", "抓屏", "关闭窗口", "最大化",
                              "语音控制", "语音打字", "混合模式", "暂停控制", "继续控制",
                              "停止控制", "语音训练"});
    Speaker speaker("显示桌面", "cmn-latn-pinyin", 0.5);
    EXPECT_TRUE(waitFor([&] { return !phrases.empty(); }, 60));
    EXPECT_EQ(phrases, std::vector<std::string>{"显示桌面"});
}

}  // namespace
}  // namespace orvoca
