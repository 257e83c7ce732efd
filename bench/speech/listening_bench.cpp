// SPDX-License-Identifier: GPL-3.0-or-later
// The processor time the recognizer takes while it listens, beside stock PocketSphinx on the
// same audio: continuous speech (each language's talk, said by espeak-ng) and quiet noise, heard
// while listening for that language's phrase list. Our decoder hears the audio in 32 ms steps as
// the program does; its processor time over the audio's length is the share of a core it takes.
// Stock pocketsphinx_continuous decodes the same audio from a WAV file with a JSGF grammar of the
// same phrases and pronunciations, once as it comes and once scoring every senone as ours does;
// what it takes for a file of a tenth of a second (loading the model) is left out.
//
//   listening_bench [runs]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench/speech/phrase_figures.h"
#include "platform/fake/memory_settings.h"
#include "platform/wav/wav_file.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"
#include "speech/pronunciation/pronunciation.h"
#include "speech/pronunciation/pronunciation_dictionary.h"

namespace {

using namespace orvoca;
using namespace orvoca::bench;

constexpr int kSampleRate = 16000;

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double seconds(const Samples& audio) {
    return double(audio.size()) / kSampleRate;
}

// Our decoder's share of a core over the audio.
double oursShare(speech::SphinxDecoder& decoder, const Samples& audio) {
    decoder.reset();
    const double start = processSeconds();
    for (size_t at = 0; at < audio.size(); at += 512)
        decoder.process(audio.data() + at, std::min<size_t>(512, audio.size() - at));
    return 100 * (processSeconds() - start) / seconds(audio);
}

// The processor seconds of a finished child command.
double childSeconds(const std::vector<std::string>& command) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    auto secondsOf = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

// Stock PocketSphinx listening for the phrases, with their pronunciations as words.
struct Stock {
    std::vector<std::string> command;
    QTemporaryDir folder;
    std::string wav(const char* name, const Samples& audio) {
        const std::string path = folder.filePath(QString::fromUtf8(name)).toStdString();
        writeWavFile(path, audio);
        return path;
    }
    // Its share of a core over the audio, model loading left out.
    double share(const Samples& audio, bool everySenone) {
        std::vector<std::string> run = command;
        if (everySenone) run.insert(run.end(), {"-compallsen", "yes"});
        auto timed = [&](const char* name, const Samples& samples) {
            std::vector<std::string> withFile = run;
            withFile.insert(withFile.end(), {"-infile", wav(name, samples)});
            return childSeconds(withFile);
        };
        const double loading = timed("short.wav", Samples(kSampleRate / 10, 0));
        const double all = timed("audio.wav", audio);
        if (loading < 0 || all < 0) return -1;
        return 100 * (all - loading) / seconds(audio);
    }
};

std::unique_ptr<Stock> stockFor(const speech::LanguageSetup& setup,
                                const std::vector<std::string>& phrases) {
    auto stock = std::make_unique<Stock>();
    auto dictionary = speech::PronunciationDictionary::open(setup.files.dictionary);
    if (!dictionary || !stock->folder.isValid()) return nullptr;
    const std::string dic = stock->folder.filePath(QStringLiteral("phrases.dic")).toStdString();
    const std::string jsgf = stock->folder.filePath(QStringLiteral("phrases.gram")).toStdString();
    std::ofstream dicFile(dic), jsgfFile(jsgf);
    std::string alternatives;
    int words = 0;
    for (const std::string& phrase : phrases) {
        auto phones = speech::phrasePhones(
            phrase, [&](const std::string& word) { return dictionary->phones(word); },
            setup.mandarinModel);
        if (!phones) continue;
        const std::string word = "phrase" + std::to_string(words++);
        dicFile << word << ' ' << *phones << '\n';
        alternatives += (alternatives.empty() ? "" : " | ") + word;
    }
    jsgfFile << "#JSGF V1.0;\ngrammar phrases;\npublic <phrase> = " << alternatives << ";\n";
    stock->command = {"pocketsphinx_continuous",
                      "-hmm",
                      setup.files.acousticModel.string(),
                      "-dict",
                      dic,
                      "-jsgf",
                      jsgf,
                      "-logfn",
                      "/dev/null"};
    return stock;
}

struct Range {
    std::vector<double> values;
    void print() const {
        if (values.empty() || values.front() < 0) {
            std::printf("n/a");
            return;
        }
        std::printf("%.1f / %.1f / %.1f %%", percentile(values, 0), percentile(values, 0.5),
                    percentile(values, 1));
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::filesystem::path folder = ORVOCA_SPEECH_PHRASES;
    struct Language {
        const char* name;
        RecognitionLanguage language;
        const char* phrases;
        const char* talk;
        const char* voice;
    };
    const std::vector<Language> languages = {
        {"Chinese (mapped)", RecognitionLanguage::Chinese, "chinese.txt", "talk_chinese.txt",
         "cmn-latn-pinyin"},
        {"English", RecognitionLanguage::English, "english.txt", "talk_english.txt", "en-us"},
    };
    std::printf("Share of a core while listening (%d runs, min / median / max)\n", runs);
    for (const Language& language : languages) {
        MemorySettings settings;
        const auto setup = speech::languageSetup(language.language, settings);
        auto decoder = setup ? speech::SphinxDecoder::open(*setup) : nullptr;
        const auto phrases = readLines(folder / language.phrases);
        if (!decoder || !decoder->listenForPhrases(phrases, 50)) {
            std::fprintf(stderr, "%s: no recognizer\n", language.name);
            return 1;
        }
        auto stock = stockFor(*setup, phrases);
        std::string paragraph;
        for (const std::string& sentence : readLines(folder / language.talk))
            paragraph += sentence + " ";
        struct Audio {
            const char* name;
            Samples samples;
        };
        const std::vector<Audio> audios = {
            {"speech", speech::espeakSpeech(paragraph, language.voice, 160).value_or(Samples{})},
            {"quiet noise", withNoise(Samples(20 * kSampleRate, 0), 30, 1)},
        };
        for (const Audio& audio : audios) {
            Range ours, plain, everySenone;
            for (int run = 0; run < runs; ++run) {
                ours.values.push_back(oursShare(*decoder, audio.samples));
                if (!stock) continue;
                plain.values.push_back(stock->share(audio.samples, false));
                everySenone.values.push_back(stock->share(audio.samples, true));
            }
            std::printf("%s, %s (%.0f s): ours ", language.name, audio.name,
                        seconds(audio.samples));
            ours.print();
            std::printf("; stock PocketSphinx ");
            plain.print();
            std::printf(", scoring every senone ");
            everySenone.print();
            std::printf("\n");
        }
    }
    return 0;
}
