// SPDX-License-Identifier: GPL-3.0-or-later
// The sound recorder from its library: the default input recorded into a WAVE file when the
// library is there, a message naming the missing file at each start when it is not.

#include "apps/desktop/late_sound_recorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/fake/scripted_dialogs.h"
#include "platform/recorder_library.h"
#include "platform/wav/wav_file.h"
#include "tests/support/qt_test_application.h"

namespace orvoca {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

TEST(LateSoundRecorder, WithoutItsLibraryEachStartSaysWhichFileIsMissing) {
    QTemporaryDir dir;
    const std::filesystem::path wave = dir.filePath(QStringLiteral("录音1.wav")).toStdString();
    for (const std::string& library :
         {"/nonexistent/orvoca/" + std::string(kRecorderLibraryFileName),
          std::string("libm.so.6")}) {
        ScriptedDialogs dialogs;
        LateSoundRecorder recorder(library, dialogs);
        recorder.stop();  // nothing to end, nothing said
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_FALSE(recorder.start(wave));
        EXPECT_FALSE(recorder.start(wave));
        EXPECT_FALSE(recorder.isRecording());
        recorder.stop();
        ASSERT_EQ(dialogs.messages().size(), 2u) << library;
        EXPECT_NE(dialogs.messages()[0].find("（" + library + "）"), std::string::npos)
            << dialogs.messages()[0];
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Warning);
        EXPECT_FALSE(std::filesystem::exists(wave));
    }
}

// A loud 1 kHz tone written to the test microphone's pipe at the pace of real sound (16 kHz
// mono 16-bit), from a thread of its own.
class Tone {
public:
    explicit Tone(double seconds) {
        thread_ = std::thread([seconds] {
            const char* path = std::getenv("ORVOCA_TEST_MICROPHONE_PIPE");
            const int pipe = path != nullptr ? ::open(path, O_WRONLY) : -1;
            if (pipe < 0) return;
            std::vector<int16_t> chunk(320);  // 20 ms
            for (int at = 0, n = 0; at < seconds * 16000; at += int(chunk.size())) {
                for (auto& sample : chunk)
                    sample = int16_t(12000 * std::sin(2 * M_PI * 1000 * n++ / 16000.0));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (::write(pipe, chunk.data(), chunk.size() * 2) <= 0) break;
            }
            ::close(pipe);
        });
    }
    ~Tone() { thread_.join(); }

private:
    std::thread thread_;
};

TEST(LateSoundRecorder, ItsLibraryRecordsTheDefaultInput) {
    if (std::getenv("ORVOCA_TEST_MICROPHONE_PIPE") == nullptr)
        GTEST_SKIP() << "no private sound server (run beside run_with_sound_server.sh)";
    ASSERT_EQ(QProcess::execute("pactl", {"set-default-source", "orvoca_test_microphone"}), 0);
    const char* folder = std::getenv("ORVOCA_PROGRAM_DIR");
    ASSERT_NE(folder, nullptr);
    ScriptedDialogs dialogs;
    LateSoundRecorder recorder(std::filesystem::path(folder) / kRecorderLibraryFileName, dialogs);
    QTemporaryDir dir;
    const std::filesystem::path wave = dir.filePath(QStringLiteral("录音1.wav")).toStdString();

    ASSERT_TRUE(recorder.start(wave));
    EXPECT_TRUE(recorder.isRecording());
    {
        Tone tone(2.0);
        processEventsUntil([] { return false; }, std::chrono::milliseconds(2500));
    }
    recorder.stop();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_TRUE(dialogs.shown.empty());

    const auto samples = readWavFile(wave);
    ASSERT_TRUE(samples) << "no PCM WAVE file";
    // Most of the tone arrived, loud: what the device heard, not silence.
    EXPECT_GT(samples->size(), 16000u);
    const auto loud = std::count_if(samples->begin(), samples->end(),
                                    [](int16_t s) { return std::abs(int(s)) > 6000; });
    EXPECT_GT(loud, 8000) << "of " << samples->size() << " samples";
}

}  // namespace
}  // namespace orvoca
