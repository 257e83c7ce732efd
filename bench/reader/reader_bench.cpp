// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's voice over a 10 kB Chinese text: the time from "开始" (speakText) to the first
// samples handed to the audio output, against the baseline of synthesising the whole text first
// (what a voice without pieces would make the listener wait); the time until the sound is heard
// on the sound server's monitor of its default output (parec, an upper bound: parec's own latency
// comes on top); and the synthesis speed as a multiple of real time. Needs an audio output, e.g.
// beside the tests' private sound server:
//   tests/speech/microphone/run_with_sound_server.sh build/bench/bin/reader_bench

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/median_p95.h"
#include "reader/voice/espeak_text_to_speech.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ordinary prose with punctuation, repeated up to 10 kB (3 bytes a character in UTF-8).
std::string chineseText() {
    const std::string paragraph =
        "春天来了，小草从地下探出头来，树木长出了新的叶子。孩子们在公园里放风筝，老人们在湖边散步。"
        "太阳暖暖地照着大地，鸟儿在枝头唱歌。我们一起去田野里看花吧，那里有红的花，黄的花，还有白的"
        "花，美丽极了。傍晚的时候，天边的云彩变成了金色，人们带着笑容回到家里，吃一顿热乎乎的晚饭。"
        "\n";
    std::string text;
    while (text.size() + paragraph.size() <= 10 * 1024) text += paragraph;
    return text;
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

using orvoca::bench::MedianAndP95;
using orvoca::bench::medianAndP95;

// Waits until the monitor hears a sample well above silence; false after `limit`.
bool heardSpeech(QProcess& monitor, Clock::duration limit) {
    const auto start = Clock::now();
    while (Clock::now() - start < limit) {
        monitor.waitForReadyRead(1);
        const QByteArray bytes = monitor.readAllStandardOutput();
        const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size() / 2; ++i) {
            if (samples[i] > 1000 || samples[i] < -1000) return true;
        }
    }
    return false;
}

// Waits until the monitor delivers audio (silence too): parec takes a while to connect and
// start its stream, and speech played before that is heard only once it has.
bool monitorRecords(QProcess& monitor) {
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(5)) {
        if (monitor.waitForReadyRead(10) && !monitor.readAllStandardOutput().isEmpty()) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kRuns = 15;
    const std::string text = chineseText();
    orvoca::speech::EspeakTextToSpeech voice;

    std::vector<double> firstAudio;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        voice.speakText(text);
        while (!voice.hasStartedSound()) {
            if (Clock::now() - start > std::chrono::seconds(10)) {
                std::fprintf(stderr,
                             "no audio output took the speech (is there a sound server?)\n");
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        firstAudio.push_back(milliseconds(Clock::now() - start));
        voice.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    QProcess monitor;
    monitor.start(QStringLiteral("parec"),
                  {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                   QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                   QStringLiteral("--latency-msec=5")});
    std::vector<double> heard;
    if (monitor.waitForStarted(5000) && monitorRecords(monitor)) {
        for (int run = 0; run < kRuns; ++run) {
            heardSpeech(monitor, std::chrono::milliseconds(300));  // what was left of the last one
            const auto start = Clock::now();
            voice.speakText(text);
            if (heardSpeech(monitor, std::chrono::seconds(5)))
                heard.push_back(milliseconds(Clock::now() - start));
            voice.stop();
        }
        monitor.kill();
        monitor.waitForFinished(5000);
    }

    QTemporaryDir folder;
    const std::filesystem::path wave = folder.filePath("bench.wav").toStdString();
    std::vector<double> whole;
    double audioSeconds = 0;
    for (int run = 0; run < kRuns / 3; ++run) {
        const auto start = Clock::now();
        if (!voice.speakToWaveFile(text, wave)) {
            std::fprintf(stderr, "the WAV file could not be written\n");
            return 1;
        }
        whole.push_back(milliseconds(Clock::now() - start));
        audioSeconds = static_cast<double>(std::filesystem::file_size(wave) - 44) / 2 / 22050;
    }

    const MedianAndP95 first = medianAndP95(firstAudio);
    const MedianAndP95 all = medianAndP95(whole);
    std::printf("text: %zu bytes of Chinese, %.1f s of speech at the normal rate\n", text.size(),
                audioSeconds);
    std::printf("first audio after speakText: median %.1f ms, p95 %.1f ms (%d runs)\n",
                first.median, first.p95, kRuns);
    if (!heard.empty()) {
        const MedianAndP95 ear = medianAndP95(heard);
        std::printf(
            "heard on the monitor after speakText: median %.1f ms, p95 %.1f ms (%zu runs)\n",
            ear.median, ear.p95, heard.size());
    }
    std::printf("baseline, whole text synthesised first: median %.1f ms, p95 %.1f ms\n", all.median,
                all.p95);
    std::printf("first audio / baseline: %.3f\n", first.median / all.median);
    std::printf("synthesis speed: %.0f x real time\n", audioSeconds / (all.median / 1000));
    return 0;
}
