// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end accuracy, latency and memory of the built voicecontrol: it starts control at
// start-up with a language's default scheme, listening to a pipe-fed microphone, and the key
// commands of that scheme are said into the pipe at the pace of real audio. Latency is the time
// from the moment the last speech sample is said (its place in the real-time stream) to the
// command's line in the journal automation library's journal.
//
//   run_with_sound_server.sh run_with_x_server.sh speech_e2e_bench [rounds] [en|zh]
//
// A phrase heard as another command can leave the program in another state (a control phrase
// switches to typing or stops control, a message box waits for an answer), so voicecontrol is
// started afresh after every phrase that was not heard right: each phrase is measured from a
// running command mode, as a user would say it.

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
#include <memory>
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

constexpr size_t kSampleRate = 16000;
constexpr size_t kChunk = 320;  // 20 ms
constexpr auto kChunkTime = std::chrono::milliseconds(20);

struct Command {
    std::string phrase, journalLine;
};

struct Language {
    const char* name;
    const char* code;     // setting "leixing"
    const char* startup;  // setting "load": the scheme control starts with
    const char* schemeFile;
    // Voices the recognizer's thresholds were never tuned on.
    std::vector<const char*> voices;
};

const std::vector<Language> kLanguages = {
    {"English", "1", "英文:desktop", ORVOCA_SCHEMES "/1/desktop.txt", {"en-us+m3", "en-us+f2"}},
    {"Chinese",
     "0",
     "中文:常用命令",
     ORVOCA_SCHEMES "/0/常用命令.txt",
     {"cmn-latn-pinyin+m3", "cmn-latn-pinyin+f2"}},
};

// The key commands of a scheme ("phrase<TAB>key_keys").
std::vector<Command> keyCommands(const Language& language) {
    std::vector<Command> commands;
    for (const std::string& line : readLines(language.schemeFile)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && line.compare(tab + 1, 4, "key_") == 0)
            commands.push_back({line.substr(0, tab), "Send\t" + line.substr(tab + 5)});
    }
    return commands;
}

struct Utterance {
    Samples audio;     // empty when espeak-ng could not say it
    size_t speechEnd;  // where its speech ends
};

// A phrase after a pause.
Utterance said(const std::string& phrase, const char* voice) {
    Samples audio(8000, 0);
    const Samples speech = speech::espeakSpeech(phrase, voice, 160).value_or(Samples{});
    if (speech.empty()) return {};
    audio.insert(audio.end(), speech.begin(), speech.end());
    return {audio, audio.size() - speech.size() + speechEnd(speech)};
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

    // Plays the audio and returns when its sample `end` was due. A piece is written once its
    // last sample is due, as a sound card hands over what it has recorded; the sample `end` was
    // said that much earlier than its piece was written.
    Clock::time_point play(const Samples& audio, size_t end) {
        Clock::time_point endSaid{};
        for (size_t at = 0; at < audio.size(); at += kChunk) {
            next_ = std::max(next_, Clock::now()) + kChunkTime;
            std::this_thread::sleep_until(next_);
            const size_t count = std::min(kChunk, audio.size() - at);
            if (::write(pipe_, audio.data() + at, count * 2) <= 0) break;
            if (at < end && end <= at + count)
                endSaid = Clock::now() -
                          std::chrono::microseconds((at + count - end) * 1000000 / kSampleRate);
        }
        return endSaid;
    }
    // Writes the silence that is due by now, as a live microphone goes on delivering audio.
    void keepUp() {
        const Samples silence(kChunk, 0);
        const auto now = Clock::now();
        next_ = std::max(next_, now - 2 * kChunkTime);
        while (next_ + kChunkTime <= now) {
            next_ += kChunkTime;
            if (::write(pipe_, silence.data(), kChunk * 2) <= 0) break;
        }
    }

private:
    int pipe_;
    Clock::time_point next_ = Clock::now();
};

// One voicecontrol with its own program folder and home, started with control running in
// command mode.
class Session {
public:
    explicit Session(const Language& language) {
        const std::filesystem::path program = ORVOCA_PROGRAM_FOLDER;
        std::filesystem::copy(program / "fangan", folder_.path() / "fangan",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(program / "voicecontrol", folder_.path() / "voicecontrol");
        {
            QSettings ini(iniFile(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("leixing"), QString::fromUtf8(language.code));
            ini.setValue(QStringLiteral("moshi"), QStringLiteral("1"));
            ini.setValue(QStringLiteral("load"), QString::fromUtf8(language.startup));
            ini.setValue(QStringLiteral("start"), QStringLiteral("真"));
            ini.setValue(QStringLiteral("xiangdao"), QStringLiteral("假"));
            ini.setValue(QStringLiteral("speech/microphone"),
                         QStringLiteral("OrvocaTestMicrophone"));
        }
        QFile::setPermissions(home_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(QString::fromStdString((folder_.path() / "voicecontrol").string()), {});
    }
    ~Session() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() { return process_.waitForStarted(10000); }
    long residentKilobytes() const { return ::residentKilobytes(process_.processId()); }

    // The next journal line, if one was written since the last call.
    std::optional<std::string> journalLine() {
        const std::vector<std::string> lines = folder_.journal();
        if (lines.size() > seen_) return lines[seen_++];
        return std::nullopt;
    }

    // Whether control is still in command mode: a control phrase heard by mistake may have
    // switched it to typing or mixed mode, which runs no journal command.
    bool inCommandMode() const {
        std::ifstream ini(iniFile().toStdString());
        for (std::string line; std::getline(ini, line);) {
            if (line.rfind("moshi=", 0) == 0) return line == "moshi=1";
        }
        return true;
    }

private:
    QString iniFile() const { return home_.filePath(QStringLiteral("Tavro软件系列/Orvoca.ini")); }

    test::TestProgramFolder folder_;
    QTemporaryDir home_;
    QProcess process_;
    size_t seen_ = 0;
};

// The next journal line within `seconds` while the microphone hears silence, and when it was
// seen (looked for every 2 ms).
std::optional<std::pair<std::string, Clock::time_point>> awaitLine(Microphone& microphone,
                                                                   Session& session,
                                                                   double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        if (auto line = session.journalLine()) return std::pair{*line, Clock::now()};
        microphone.keepUp();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

struct Counts {
    int missed = 0, wrong = 0;
    std::vector<double> latencies;
    long loadedKilobytes = -1, afterKilobytes = -1;
};

// A session that has run its first commands: control runs and the recognizer is loaded. The
// first utterances after a start are decoded twice while the channel normalisation learns the
// microphone, so three commands are said first (each until it is heard), and not counted: three
// different ones, as the same one three times leaves the normalisation unlike a user's session.
std::unique_ptr<Session> readySession(const Language& language,
                                      const std::vector<Command>& commands, const char* voice,
                                      Microphone& microphone, Counts& counts) {
    auto session = std::make_unique<Session>(language);
    if (!session->started()) return nullptr;
    int heard = 0;
    for (int attempt = 0; attempt < 30 && heard < 3; ++attempt) {
        const Utterance utterance = said(commands[size_t(heard) % commands.size()].phrase, voice);
        if (utterance.audio.empty()) return nullptr;
        microphone.play(utterance.audio, utterance.speechEnd);
        if (awaitLine(microphone, *session, 2)) ++heard;
        if (heard == 1 && counts.loadedKilobytes < 0)
            counts.loadedKilobytes = session->residentKilobytes();
    }
    // An earlier attempt may have been heard late.
    while (awaitLine(microphone, *session, 1)) {
    }
    return heard > 0 ? std::move(session) : nullptr;
}

bool run(const Language& language, const char* voice, int rounds, Microphone& microphone,
         Counts& counts) {
    const std::vector<Command> commands = keyCommands(language);
    std::unique_ptr<Session> session;
    for (int round = 0; round < rounds; ++round) {
        for (const Command& command : commands) {
            if (!session) session = readySession(language, commands, voice, microphone, counts);
            if (!session) {
                std::fprintf(stderr, "%s: voicecontrol never ran a command\n", voice);
                return false;
            }
            const Utterance utterance = said(command.phrase, voice);
            const auto end = microphone.play(utterance.audio, utterance.speechEnd);
            const auto heard = awaitLine(microphone, *session, 5);
            const double latency =
                heard ? std::chrono::duration<double>(heard->second - end).count() : 0;
            const bool switched = !heard && !session->inCommandMode();
            std::fprintf(stderr, "%-18s %-12s heard %-12s %5.0f ms\n", voice,
                         command.phrase.c_str(),
                         heard      ? heard->first.c_str()
                         : switched ? "(mode switch)"
                                    : "nothing",
                         1000 * latency);
            if (!utterance.audio.empty() && heard && heard->first == command.journalLine) {
                counts.latencies.push_back(latency);
                continue;
            }
            ++(heard || switched ? counts.wrong : counts.missed);
            session.reset();
        }
    }
    if (session) counts.afterKilobytes = session->residentKilobytes();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 2;
    const std::string only = argc > 2 ? argv[2] : "";
    Microphone microphone;
    if (!microphone.isOpen()) {
        std::fprintf(stderr, "no microphone pipe: run beside run_with_sound_server.sh\n");
        return 1;
    }
    bool ok = true;
    for (const Language& language : kLanguages) {
        if (!only.empty() && only != (language.code == std::string("0") ? "zh" : "en")) continue;
        Counts counts;
        for (const char* voice : language.voices)
            ok = run(language, voice, rounds, microphone, counts) && ok;
        std::printf(
            "voicecontrol, %s (voices %s, %s): %zu heard, %d missed, %d wrong: latency median "
            "%.0f ms p95 %.0f ms; VmRSS %ld MB once loaded, %ld MB after the phrases\n",
            language.name, language.voices[0], language.voices[1], counts.latencies.size(),
            counts.missed, counts.wrong, 1000 * percentile(counts.latencies, 0.5),
            1000 * percentile(counts.latencies, 0.95), counts.loadedKilobytes / 1024,
            counts.afterKilobytes / 1024);
    }
    return ok ? 0 : 1;
}
