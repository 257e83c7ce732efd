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

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/speech/phrase_figures.h"
#include "bench/speech/voicecontrol_run.h"

namespace {

using namespace orvoca;
using namespace orvoca::bench;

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

// One voicecontrol with its own program folder and home, started with control running in
// command mode.
std::unique_ptr<VoicecontrolRun> commandModeRun(const Language& language) {
    return std::make_unique<VoicecontrolRun>(std::map<std::string, std::string>{
        {"leixing", language.code}, {"moshi", "1"}, {"load", language.startup}, {"start", "真"}});
}

struct Counts {
    int missed = 0, wrong = 0;
    std::vector<double> latencies;
    long loadedKilobytes = -1, afterKilobytes = -1;
};

// A run that has handled its first commands: control runs and the recognizer is loaded. The
// first utterances after a start are decoded twice while the channel normalisation learns the
// microphone, so three commands are said first (each until it is heard), and not counted: three
// different ones, as the same one three times leaves the normalisation unlike a user's session.
std::unique_ptr<VoicecontrolRun> readyRun(const Language& language,
                                          const std::vector<KeyCommand>& commands,
                                          const char* voice, PipeMicrophone& microphone,
                                          Counts& counts) {
    auto run = commandModeRun(language);
    if (!run->started()) return nullptr;
    int heard = 0;
    for (int attempt = 0; attempt < 30 && heard < 3; ++attempt) {
        const auto [audio, end] =
            saidAfterPause(commands[size_t(heard) % commands.size()].phrase, voice);
        if (audio.empty()) return nullptr;
        microphone.play(audio, end);
        if (run->awaitJournalLine(&microphone, 2)) ++heard;
        if (heard == 1 && counts.loadedKilobytes < 0)
            counts.loadedKilobytes = residentOf(run->processId(), {}).total;
    }
    // An earlier attempt may have been heard late.
    while (run->awaitJournalLine(&microphone, 1)) {
    }
    return heard > 0 ? std::move(run) : nullptr;
}

bool measure(const Language& language, const char* voice, int rounds, PipeMicrophone& microphone,
             Counts& counts) {
    const std::vector<KeyCommand> commands = keyCommands(language.schemeFile);
    std::unique_ptr<VoicecontrolRun> run;
    for (int round = 0; round < rounds; ++round) {
        for (const KeyCommand& command : commands) {
            if (!run) run = readyRun(language, commands, voice, microphone, counts);
            if (!run) {
                std::fprintf(stderr, "%s: voicecontrol never ran a command\n", voice);
                return false;
            }
            const auto [audio, speechEnd] = saidAfterPause(command.phrase, voice);
            const auto end = microphone.play(audio, speechEnd);
            const auto heard = run->awaitJournalLine(&microphone, 5);
            const double latency =
                heard ? std::chrono::duration<double>(heard->second - end).count() : 0;
            // A control phrase heard by mistake may have switched to typing or mixed mode, which
            // runs no journal command.
            const bool switched = !heard && run->setting("moshi") != "1";
            std::fprintf(stderr, "%-18s %-12s heard %-12s %5.0f ms\n", voice,
                         command.phrase.c_str(),
                         heard      ? heard->first.c_str()
                         : switched ? "(mode switch)"
                                    : "nothing",
                         1000 * latency);
            if (!audio.empty() && heard && heard->first == command.journalLine) {
                counts.latencies.push_back(latency);
                continue;
            }
            ++(heard || switched ? counts.wrong : counts.missed);
            run.reset();
        }
    }
    if (run) counts.afterKilobytes = residentOf(run->processId(), {}).total;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 2;
    const std::string only = argc > 2 ? argv[2] : "";
    PipeMicrophone microphone;
    if (!microphone.isOpen()) {
        std::fprintf(stderr, "no microphone pipe: run beside run_with_sound_server.sh\n");
        return 1;
    }
    bool ok = true;
    for (const Language& language : kLanguages) {
        if (!only.empty() && only != (language.code == std::string("0") ? "zh" : "en")) continue;
        Counts counts;
        for (const char* voice : language.voices)
            ok = measure(language, voice, rounds, microphone, counts) && ok;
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
