// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end latency and memory of the built voicecontrol: it starts control at start-up with the
// default English scheme, listening to a pipe-fed microphone, and the key commands of that scheme
// are said into the pipe at the pace of real audio. Latency is the time from writing the last
// speech sample to the command's line in the journal automation library's journal.
//
//   run_with_sound_server.sh run_with_x_server.sh speech_e2e_bench [rounds]

#include <fcntl.h>
#include <unistd.h>

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/speech/phrase_figures.h"
#include "platform/linux/speech/espeak_voice.h"
#include "tests/support/test_program_folder.h"

namespace {

using namespace orvoca;
using namespace orvoca::bench;
using Clock = std::chrono::steady_clock;

constexpr size_t kChunk = 320;  // 20 ms of 16 kHz audio

struct Command {
    std::string phrase, journalLine;
};

// The key commands of the default English scheme ("phrase<TAB>key_keys").
std::vector<Command> keyCommands() {
    std::vector<Command> commands;
    for (const std::string& line : readLines(ORVOCA_ENGLISH_SCHEME)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && line.compare(tab + 1, 4, "key_") == 0)
            commands.push_back({line.substr(0, tab), "Send\t" + line.substr(tab + 5)});
    }
    return commands;
}

// A phrase after a pause, and where its speech ends; empty when espeak-ng could not say it.
std::pair<Samples, size_t> said(const std::string& phrase) {
    Samples audio(8000, 0);
    const Samples speech = speech::espeakSpeech(phrase, "en-us", 160).value_or(Samples{});
    audio.insert(audio.end(), speech.begin(), speech.end());
    return {speech.empty() ? Samples{} : audio, audio.size() - speech.size() + speechEnd(speech)};
}

long residentKilobytes(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// The microphone: kept open and fed at real pace, silence unless a phrase is being said.
class Microphone {
public:
    Microphone() : pipe_(::open(std::getenv("ORVOCA_TEST_MICROPHONE_PIPE"), O_WRONLY)) {}
    ~Microphone() { ::close(pipe_); }
    bool isOpen() const { return pipe_ >= 0; }

    // Plays the audio and returns when its sample `end` was written.
    Clock::time_point play(const Samples& audio, size_t end) {
        Clock::time_point endWritten{};
        for (size_t at = 0; at < audio.size(); at += kChunk) {
            next_ = std::max(next_, Clock::now()) + std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next_);
            const size_t count = std::min(kChunk, audio.size() - at);
            if (::write(pipe_, audio.data() + at, count * 2) <= 0) break;
            if (at < end && end <= at + count) endWritten = Clock::now();
        }
        return endWritten;
    }

private:
    int pipe_;
    Clock::time_point next_ = Clock::now();
};

class Journal {
public:
    explicit Journal(std::filesystem::path file) : file_(std::move(file)) {}
    // The next line, if one was written since the last call.
    std::optional<std::string> poll() {
        std::ifstream in(file_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.size() > seen_) return lines[seen_++];
        return std::nullopt;
    }

private:
    std::filesystem::path file_;
    size_t seen_ = 0;
};

// The next journal line within `seconds` while the microphone hears silence, as a live one
// goes on delivering audio, and when it was seen (at 20 ms steps).
std::optional<std::pair<std::string, Clock::time_point>> awaitLine(Microphone& microphone,
                                                                   Journal& journal,
                                                                   double seconds) {
    const Samples silence(kChunk, 0);
    for (int step = 0; step < seconds * 50; ++step) {
        if (auto line = journal.poll()) return std::pair{*line, Clock::now()};
        microphone.play(silence, 0);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 2;
    test::TestProgramFolder folder;
    QTemporaryDir home;
    const std::filesystem::path program = ORVOCA_PROGRAM_FOLDER;
    std::filesystem::copy(program / "fangan", folder.path() / "fangan",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(program / "voicecontrol", folder.path() / "voicecontrol");
    {
        QSettings ini(home.filePath(QStringLiteral("Tavro软件系列/Orvoca.ini")),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("leixing"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("moshi"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("load"), QStringLiteral("英文:desktop"));
        ini.setValue(QStringLiteral("start"), QStringLiteral("真"));
        ini.setValue(QStringLiteral("xiangdao"), QStringLiteral("假"));
        ini.setValue(QStringLiteral("speech/microphone"), QStringLiteral("OrvocaTestMicrophone"));
    }
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Microphone microphone;
    if (!microphone.isOpen()) {
        std::fprintf(stderr, "no microphone pipe: run beside run_with_sound_server.sh\n");
        return 1;
    }
    QProcess voicecontrol;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    voicecontrol.setProcessEnvironment(env);
    voicecontrol.setProcessChannelMode(QProcess::ForwardedChannels);
    voicecontrol.start(QString::fromStdString((folder.path() / "voicecontrol").string()), {});
    if (!voicecontrol.waitForStarted(10000)) return 1;

    const std::vector<Command> commands = keyCommands();
    Journal journal(folder.journalFile());
    std::vector<double> latencies;
    int missed = 0;
    long loadedKilobytes = -1;
    // The first command is said until it is heard: then control runs and the recognizer is
    // loaded. Its latency does not count.
    for (int attempt = 0; attempt < 30 && loadedKilobytes < 0; ++attempt) {
        const auto [audio, end] = said(commands.front().phrase);
        if (audio.empty()) return 1;
        microphone.play(audio, end);
        if (awaitLine(microphone, journal, 2))
            loadedKilobytes = residentKilobytes(voicecontrol.processId());
    }
    // An earlier attempt may have been heard late.
    while (awaitLine(microphone, journal, 2)) {
    }
    if (loadedKilobytes < 0) {
        std::fprintf(stderr, "voicecontrol never ran a command\n");
        return 1;
    }
    for (int round = 0; round < rounds; ++round) {
        for (const Command& command : commands) {
            const auto [audio, speechEnds] = said(command.phrase);
            const auto end = microphone.play(audio, speechEnds);
            const auto heard = awaitLine(microphone, journal, 5);
            const double latency =
                heard ? std::chrono::duration<double>(heard->second - end).count() : 0;
            std::fprintf(stderr, "%-12s heard %-12s %5.0f ms\n", command.phrase.c_str(),
                         heard ? heard->first.c_str() : "nothing", 1000 * latency);
            if (!audio.empty() && heard && heard->first == command.journalLine)
                latencies.push_back(latency);
            else
                ++missed;
        }
    }
    const long afterKilobytes = residentKilobytes(voicecontrol.processId());
    voicecontrol.kill();
    voicecontrol.waitForFinished(5000);

    std::printf(
        "voicecontrol, English, %zu phrases heard, %d missed: latency median %.0f ms p95 "
        "%.0f ms; VmRSS %ld MB once loaded, %ld MB after the phrases\n",
        latencies.size(), missed, 1000 * percentile(latencies, 0.5),
        1000 * percentile(latencies, 0.95), loadedKilobytes / 1024, afterKilobytes / 1024);
    return 0;
}
