// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/fake/memory_settings.h"
#include "platform/linux/speech/espeak_voice.h"
#include "platform/linux/speech/microphone_source.h"
#include "platform/linux/speech/pocketsphinx_recognizer.h"
#include "tests/support/qt_test_application.h"

namespace orvoca {
namespace {

using Samples = std::vector<int16_t>;

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

const char* const kMicrophone = "OrvocaTestMicrophone";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool waitFor(const std::function<bool()>& done, int seconds) {
    return processEventsUntil(done, std::chrono::seconds(seconds));
}

bool pactl(const QStringList& arguments) {
    return QProcess::execute("pactl", arguments) == 0;
}

// A phrase "said into the microphone": written to the device's pipe from a thread of its own,
// with a pause before and after, as a person speaks one command.
class Speaker {
public:
    explicit Speaker(const std::string& phrase) {
        const auto speech = speech::espeakSpeech(phrase, "en-us", 160);
        EXPECT_TRUE(speech.has_value());
        audio_ = Samples(8000, 0);
        const Samples said = speech.value_or(Samples{});
        audio_.insert(audio_.end(), said.begin(), said.end());
        audio_.insert(audio_.end(), 24000, 0);
        thread_ = std::thread([this] {
            const int pipe = ::open(environment("ORVOCA_TEST_MICROPHONE_PIPE").c_str(), O_WRONLY);
            if (pipe < 0) return;
            const char* bytes = reinterpret_cast<const char*>(audio_.data());
            size_t left = audio_.size() * 2;
            while (left > 0) {
                const ssize_t written = ::write(pipe, bytes, left);
                if (written <= 0) break;
                bytes += written;
                left -= static_cast<size_t>(written);
            }
            ::close(pipe);
        });
    }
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
    ~Microphone() override { recognizer.stopRecognition(); }

    bool listening() {
        if (!recognizer.startRecognition(RecognitionLanguage::English)) return false;
        recognizer.setPhraseList({"open notepad", "show desktop", "close window"});
        return true;
    }

    MemorySettings settings;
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

// The device is unplugged while recognition runs (it has just heard a phrase): recognition stops
// and says why, and once the device is back it starts again and hears.
TEST_F(Microphone, VanishingStopsRecognitionWhichStartsAgainOnceItIsBack) {
    ASSERT_TRUE(listening());
    {
        Speaker speaker("open notepad");
        ASSERT_TRUE(waitFor([&] { return !phrases.empty(); }, 60));
    }
    phrases.clear();
    ASSERT_TRUE(pactl({"unload-module", "module-pipe-source"}));
    ASSERT_TRUE(waitFor([&] { return !problems.empty(); }, 30)) << "nothing told the user";
    EXPECT_EQ(problems.front(), "麦克风已断开，语音识别已停止。请检查麦克风后重新开始。");
    EXPECT_FALSE(recognizer.isRunning());

    ASSERT_TRUE(pactl({"load-module", "module-pipe-source",
                       QString::fromStdString(environment("ORVOCA_TEST_MICROPHONE_MODULE"))}));
    ASSERT_TRUE(waitFor([] { return speech::microphoneNames().contains(kMicrophone); }, 30));
    problems.clear();
    ASSERT_TRUE(listening()) << (problems.empty() ? "" : problems.front());
    Speaker speaker("close window");
    EXPECT_TRUE(waitFor([&] { return !phrases.empty(); }, 60));
    EXPECT_EQ(phrases, std::vector<std::string>{"close window"});
}

}  // namespace
}  // namespace orvoca
