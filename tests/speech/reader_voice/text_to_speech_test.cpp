// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/wav/wav_file.h"
#include "reader/voice/espeak_text_to_speech.h"
#include "tests/support/qt_test_application.h"

namespace orvoca {
namespace {

using Samples = std::vector<int16_t>;
using std::chrono::milliseconds;

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

// Must match the --rate given to parec in Listener, since durations and frame sizes are worked out
// from it.
constexpr int kRate = 16000;
constexpr int kFrame = kRate / 50;  // 20 ms
// A frame counts as speech only when its peak is above this; a peak of exactly 1000 does not.
constexpr int kLoud = 1000;         // speech peaks far above this, the null output's silence is 0

// Long enough to outlast the listening windows, so that silence during a test comes from a command
// and not from the text having ended.
const std::string kLongChinese =
    "春天来了，小草从地下探出头来，树木长出了新的叶子。孩子们在公园里放风筝，"
    "老人们在湖边散步。太阳暖暖地照着大地，鸟儿在枝头唱歌。我们一起去田野里看花吧，"
    "那里有红的花，黄的花，还有白的花，美丽极了。";

// What the private sound server's null output plays, heard on its monitor as 16 kHz mono.
class Listener {
public:
    // Made before the voice speaks wherever the beginning matters, because the constructor returns
    // only once samples arrive. Zero samples count as arrival; with none at all it gives up after
    // 50 tries of 100 ms, about 5 s.
    Listener() {
        recorder_.start("parec", {"--device=orvoca_test_speaker.monitor", "--raw", "--format=s16le",
                                  "--rate=16000", "--channels=1", "--latency-msec=20"});
        EXPECT_TRUE(recorder_.waitForStarted(5000));
        // The monitor streams continuously once it runs: wait for its first sound.
        for (int tries = 0; tries < 50 && listen(milliseconds(100)).empty(); ++tries) {
        }
    }
    // Waiting after the kill lets the process be gone before QProcess is destroyed.
    ~Listener() {
        recorder_.kill();
        recorder_.waitForFinished(5000);
    }
    // Everything heard during the next `span`.
    Samples listen(milliseconds span) {
        // The span is measured by the clock, not by the number of samples. Audio that piled up
        // since the previous call comes out first, which is why tests throw away a short listen
        // after a command.
        QElapsedTimer clock;
        clock.start();
        Samples heard;
        while (clock.elapsed() < span.count()) {
            recorder_.waitForReadyRead(20);
            const QByteArray bytes = recorder_.readAllStandardOutput();
            pending_.append(bytes);
            // A read may end in the middle of a sample: of 641 bytes, 320 samples are taken, 640
            // bytes removed, and the odd byte waits for its other half.
            const auto whole = pending_.size() / 2;
            // This pointer is valid only until pending_ changes, so the samples are copied out
            // before the remove.
            const auto* first = reinterpret_cast<const int16_t*>(pending_.constData());
            heard.insert(heard.end(), first, first + whole);
            pending_.remove(0, whole * 2);
        }
        return heard;
    }

private:
    QProcess recorder_;
    QByteArray pending_;
};

// Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits. No samples
// give 0, the same as silence.
int peak(const Samples& samples) {
    int high = 0;
    for (const int16_t s : samples) high = std::max(high, std::abs(static_cast<int>(s)));
    return high;
}

// 20 ms frames that hold speech.
int loudFrames(const Samples& samples) {
    int frames = 0;
    // Only whole frames count: 1000 samples give three frames of 320, and the last 40 are ignored.
    for (std::size_t at = 0; at + kFrame <= samples.size(); at += kFrame) {
        const Samples frame(samples.begin() + static_cast<std::ptrdiff_t>(at),
                            samples.begin() + static_cast<std::ptrdiff_t>(at + kFrame));
        if (peak(frame) > kLoud) ++frames;
    }
    return frames;
}

// How long the speech lasts: listened to until a whole second stays silent.
double spokenSeconds(Listener& listener, milliseconds limit) {
    // Silence before the first loud frame does not end the wait. The result adds up loud frames
    // only, so 150 of them make 3.0 s and pauses between words are left out. The limit is checked
    // between listens and may be passed by about a second.
    int frames = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < limit.count()) {
        const int loud = loudFrames(listener.listen(milliseconds(1000)));
        if (loud == 0 && frames > 0) break;
        frames += loud;
    }
    return frames * 0.02;
}

TEST(TextToSpeechPlayback, PauseHoldsTheSpeechResumeGoesOnAndStopEndsIt) {
    Listener listener;
    speech::EspeakTextToSpeech voice;
    voice.speakText(kLongChinese);
    // 1.5 s hold 75 frames; more than 10 loud ones mean over 0.2 s of speech, which leaves time
    // for synthesis and for the output to open.
    EXPECT_GT(loudFrames(listener.listen(milliseconds(1500))), 10) << "speech is heard";

    voice.pause();
    listener.listen(milliseconds(300));  // what the output held before the pause
    EXPECT_EQ(peak(listener.listen(milliseconds(1200))), 0) << "paused speech is silent";

    voice.resume();
    EXPECT_GT(loudFrames(listener.listen(milliseconds(1500))), 10) << "resumed speech goes on";

    voice.stop();
    listener.listen(milliseconds(300));
    EXPECT_EQ(peak(listener.listen(milliseconds(1500))), 0) << "stopped speech stays silent";

    // Paused before it starts: nothing is heard until it is resumed.
    voice.pause();
    // The pause belongs to the voice and not to one speech, so it also holds back a text given
    // afterwards.
    voice.speakText(kLongChinese);
    EXPECT_EQ(peak(listener.listen(milliseconds(1000))), 0);
    voice.resume();
    EXPECT_GT(loudFrames(listener.listen(milliseconds(1500))), 10);
    voice.stop();
}

TEST(TextToSpeechPlayback, FilesAreSpokenWhenTheyAreTextAndSilenceOtherwise) {
    QTemporaryDir folder;
    const auto write = [&](const char* name, const std::string& bytes) {
        // The temporary stream below closes at the end of its statement, so the bytes are on disk
        // before the path is returned.
        const std::filesystem::path file = folder.filePath(QString::fromUtf8(name)).toStdString();
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    };
    // Code page 936: "今天天气很好，我们去公园散步。" twice.
    const std::string gbk =
        "\xBD\xF1\xCC\xEC\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3\xA3\xAC\xCE\xD2\xC3\xC7\xC8\xA5"
        "\xB9\xAB\xD4\xB0\xC9\xA2\xB2\xBD\xA1\xA3";
    const auto text = write("文本 a.txt", gbk + gbk);
    // The length is given because the zero bytes would otherwise end the string: 4 bytes of
    // header, 4 zeros and 6 letters make 14. The literal is split after \x7F since E would be read
    // as another hex digit.
    const auto binary = write("b.txt", std::string("\x7F"
                                                   "ELF\0\0\0\0binary",
                                                   14));

    Listener listener;
    speech::EspeakTextToSpeech voice;
    voice.speakFile(text);
    EXPECT_GT(loudFrames(listener.listen(milliseconds(1500))), 10);
    // The compact reader's hand-over: stop, resume in case of a pause, the next file.
    voice.stop();
    // Nothing is paused here; the resume must leave the voice ready for the next file all the
    // same.
    voice.resume();
    voice.speakFile(text);
    EXPECT_GT(loudFrames(listener.listen(milliseconds(1500))), 10);
    voice.speakFile(binary);  // replaces the speech with nothing
    listener.listen(milliseconds(300));
    EXPECT_EQ(peak(listener.listen(milliseconds(1000))), 0);
    voice.speakFile(folder.filePath(QStringLiteral("missing.txt")).toStdString());
    EXPECT_EQ(peak(listener.listen(milliseconds(500))), 0);
}

bool pactl(const QStringList& arguments) {
    return QProcess::execute("pactl", arguments) == 0;
}

// The output device vanishes while speaking and comes back: no crash, nothing hangs, and the
// next speech is heard again.
TEST(TextToSpeechPlayback, AnOutputThatVanishesAndReturnsIsSurvived) {
    // No Listener yet: the monitor it records from disappears together with the sink.
    speech::EspeakTextToSpeech voice;
    voice.speakText(kLongChinese);
    QThread::msleep(500);
    ASSERT_TRUE(pactl({"unload-module", "module-null-sink"}));
    QThread::msleep(500);
    // These commands run while the sink is gone. The test asks only that they return and leave the
    // voice usable.
    voice.speakText(kLongChinese);
    voice.setVolume(50);
    voice.pause();
    voice.resume();
    QThread::msleep(500);
    ASSERT_TRUE(pactl({"load-module", "module-null-sink", "sink_name=orvoca_test_speaker"}));
    ASSERT_TRUE(pactl({"set-default-sink", "orvoca_test_speaker"}));
    Listener listener;
    // The reconnection may take a while, so each attempt speaks the text afresh and listens for
    // one second. More than 5 loud frames, over 0.1 s, end the loop.
    EXPECT_TRUE(processEventsUntil(
        [&] {
            voice.speakText(kLongChinese);
            return loudFrames(listener.listen(milliseconds(1000))) > 5;
        },
        std::chrono::seconds(20)))
        << "speech is heard again";
    voice.stop();
}

// Voices released at every stage of their commands (an output opening, playing, being
// stopped): the release never runs inside a command of the player, and afterwards a new voice
// is heard as ever.
TEST(TextToSpeechPlayback, VoicesReleasedWhileTheirCommandsRunGoCleanly) {
    // The remainders by 2, 3 and 5 combine differently for 30 rounds before repeating. Round 7,
    // for example, speaks, stops, speaks "hello" and releases the voice after 30 ms.
    for (int round = 0; round < 40; ++round) {
        speech::EspeakTextToSpeech voice;
        voice.speakText("你好");
        if (round % 2 == 1) voice.stop();
        if (round % 3 == 1) voice.speakText("hello");
        QThread::msleep(static_cast<unsigned long>(round % 5) * 15);
    }
    Listener listener;
    speech::EspeakTextToSpeech voice;
    voice.speakText(kLongChinese);
    EXPECT_GT(loudFrames(listener.listen(milliseconds(1500))), 10);
    voice.stop();
}

TEST(TextToSpeechPlayback, VolumeActsAtOnceOnPlayingSpeech) {
    Listener listener;
    speech::EspeakTextToSpeech voice;
    voice.speakText(kLongChinese);
    const int loud = peak(listener.listen(milliseconds(1500)));
    voice.setVolume(15);
    // Drops what was already on its way at the old volume, which would otherwise set the second
    // peak.
    listener.listen(milliseconds(300));
    const int quiet = peak(listener.listen(milliseconds(1500)));
    voice.stop();
    // A first peak above 4000 keeps the comparison meaningful: a third of it is still well over
    // silence.
    EXPECT_GT(loud, kLoud * 4);
    EXPECT_GT(quiet, 0) << "still speaking";
    EXPECT_LT(quiet, loud / 3);
}

TEST(TextToSpeechPlayback, ARateChangeWhileSpeakingShortensTheRest) {
    Listener listener;
    speech::EspeakTextToSpeech voice;
    const std::string text =
        "春天来了，小草从地下探出头来，树木长出了新的叶子。孩子们在公园里放风筝，"
        "老人们在湖边散步。";
    voice.speakText(text);
    const double normal = spokenSeconds(listener, milliseconds(60000));

    voice.speakText(text);
    listener.listen(milliseconds(500));
    voice.setRate(10);
    // The 0.5 stands for the half second listened to before the rate changed, counted as if it
    // were all speech. With a normal length of 10 s, the total must stay under 6 s.
    const double faster = 0.5 + spokenSeconds(listener, milliseconds(60000));
    EXPECT_GT(normal, 4.0);
    EXPECT_LT(faster, normal * 0.6) << "normal " << normal << " s, faster " << faster << " s";
}

// The folder is deleted on return, so the samples are read back first. A refused write and an
// unreadable file both end as nullopt.
std::optional<Samples> writtenWave(speech::EspeakTextToSpeech& voice, const std::string& text) {
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("朗读 输出.wav").toStdString();
    if (!voice.speakToWaveFile(text, file)) return std::nullopt;
    return readWavFile(file);
}

TEST(TextToSpeechWaveFile, ChineseEnglishAndMixedTextsBecomeSpeechLongFiles) {
    struct Case {
        std::string text;
        double shortest;  // seconds
        double longest;
    };
    const std::vector<Case> cases = {
        {"今天天气很好，我们去公园散步。", 1.5, 8.0},
        {"The weather is fine today, let us take a walk in the park.", 1.5, 8.0},
        {"我每天用Linux电脑写program，然后commit到GitHub上。", 2.0, 10.0},
    };
    speech::EspeakTextToSpeech voice;
    for (const auto& c : cases) {
        const auto samples = writtenWave(voice, c.text);
        ASSERT_TRUE(samples.has_value()) << c.text;
        const double seconds = static_cast<double>(samples->size()) / kRate;
        EXPECT_GE(seconds, c.shortest) << c.text;
        EXPECT_LE(seconds, c.longest) << c.text;
        // There are 50 frames in a second and more than a third must be loud: a 3 s file needs
        // over 50 of its 150, so a long but mostly silent file fails.
        EXPECT_GT(loudFrames(*samples), static_cast<int>(seconds * 50 / 3)) << c.text;
    }
}

TEST(TextToSpeechWaveFile, RateVolumeAndTheEdgesOfWriting) {
    speech::EspeakTextToSpeech voice;
    const std::string text = "这是一个测试句子，用来比较速度和音量。";
    // value() throws when nothing was written, which ends the test here as a failure.
    const auto normal = writtenWave(voice, text).value();
    voice.setRate(10);
    voice.setVolume(20);
    const auto changed = writtenWave(voice, text).value();
    // Both settings changed together but are told apart by what they affect: the rate by the
    // number of samples, the volume by the peak.
    EXPECT_LT(changed.size(), normal.size() * 6 / 10);
    EXPECT_LT(peak(changed), peak(normal) / 3);

    // An empty text is a file without sound, written all the same.
    const auto empty = writtenWave(voice, "");
    // Checked before the dereference: a missing file would be nullopt, while a file without sound
    // is a present but empty vector.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    // A folder that does not exist: a failure, and nothing left behind.
    QTemporaryDir folder;
    const std::filesystem::path missing = folder.filePath("无/out.wav").toStdString();
    EXPECT_FALSE(voice.speakToWaveFile(text, missing));

    // An existing file is replaced whole.
    const std::filesystem::path existing = folder.filePath("old.wav").toStdString();
    std::ofstream(existing) << "not a wave file";
    EXPECT_TRUE(voice.speakToWaveFile(text, existing));
    EXPECT_TRUE(readWavFile(existing).has_value());
    // The failed write used this same folder, so a single entry shows that neither it nor the
    // replacement left an extra file beside old.wav.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path().toStdString()),
                            std::filesystem::directory_iterator{}),
              1);
}

TEST(TextToSpeechVoices, EspeakVoicesWithTheMandarinVoiceFirst) {
    speech::EspeakTextToSpeech voice;
    const auto names = voice.voices();
    ASSERT_GT(names.size(), 10u);
    EXPECT_EQ(names.front(), kMandarinVoiceName);
    EXPECT_NE(std::find(names.begin(), names.end(), "English (America)"), names.end());
    // The Mandarin voice is moved to the front, not listed there and a second time in its usual
    // place.
    EXPECT_EQ(std::count(names.begin(), names.end(), names.front()), 1);
}

}  // namespace
}  // namespace orvoca
