// SPDX-License-Identifier: GPL-3.0-or-later
// A scheme of 10,000 Chinese phrases loaded into the recognizer: the time from the list to the
// recognizer listening for it and the memory it adds, the first time and for a list heard
// before; beside espeak-ng reading the same phrases as phonemes with the voice chosen once, the
// part of the work no recognizer can skip. The phrases are two to four characters of the
// bench's and the default schemes' phrases, drawn at random.
//
//   phrase_list_bench [runs] [phrases]

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/speech/phrase_figures.h"
#include "platform/fake/memory_settings.h"
#include "speech/espeak/espeak_engine.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"

namespace {

using namespace orvoca;
using namespace orvoca::bench;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A figure of /proc/self/status, in kilobytes: "VmRSS" all resident memory, "RssAnon" the
// process's own (its heap), "RssFile" pages of mapped files (the model's, the libraries' code).
long statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    }
    return -1;
}

// The Chinese characters of the phrase files, each as its UTF-8 bytes.
std::vector<std::string> characterPool(const std::vector<std::filesystem::path>& files) {
    std::set<std::string> pool;
    for (const auto& file : files) {
        for (const std::string& line : readLines(file)) {
            for (size_t at = 0; at + 3 <= line.size(); ++at) {
                const auto lead = static_cast<unsigned char>(line[at]);
                if (lead >= 0xe4 && lead <= 0xe9) {
                    pool.insert(line.substr(at, 3));
                    at += 2;
                }
            }
        }
    }
    return {pool.begin(), pool.end()};
}

std::vector<std::string> randomPhrases(const std::vector<std::string>& pool, size_t count) {
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> character(0, pool.size() - 1);
    std::uniform_int_distribution<int> length(2, 4);
    std::set<std::string> seen;
    std::vector<std::string> phrases;
    while (phrases.size() < count) {
        std::string phrase;
        for (int i = length(random); i > 0; --i) phrase += pool[character(random)];
        if (seen.insert(phrase).second) phrases.push_back(phrase);
    }
    return phrases;
}

// espeak-ng's phonemes of every phrase with the Mandarin voice chosen once: loaded afresh here,
// then kept by every phrase's call, as the recognizer's pronunciations ask for them.
double espeakPhonemesMilliseconds(const std::vector<std::string>& phrases) {
    constexpr const char* kVoice = "cmn-latn-pinyin";
    const auto start = Clock::now();
    if (!speech::EspeakSession().useVoice(kVoice)) return -1;
    for (const std::string& phrase : phrases) {
        if (!speech::espeakPhonemes(phrase, kVoice)) return -1;
    }
    return millisecondsSince(start);
}

void printRange(const char* what, const std::vector<double>& values, const char* unit,
                int decimals = 0) {
    std::printf("%s %.*f / %.*f / %.*f %s", what, decimals, percentile(values, 0), decimals,
                percentile(values, 0.5), decimals, percentile(values, 1), unit);
}

// One load of the list in a process of its own, so that no run reuses memory another freed:
// the first time, the time again after another list, and the resident memory it added: in all,
// of the process's own, and of mapped files.
struct Load {
    double first = -1, again = -1, addedMegabytes = -1, ownMegabytes = -1, fileMegabytes = -1;
};

Load loadInAChild(const speech::LanguageSetup& setup, const std::vector<std::string>& list,
                  bool espeakStarted) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        Load load;
        // A running program has read its start-up scheme: espeak-ng is started then.
        if (espeakStarted) speech::espeakPhonemes("你好", "cmn-latn-pinyin");
        if (auto decoder = speech::SphinxDecoder::open(setup)) {
            const long before = statusKilobytes("VmRSS");
            const long ownBefore = statusKilobytes("RssAnon");
            const long fileBefore = statusKilobytes("RssFile");
            auto start = Clock::now();
            if (decoder->listenForPhrases(list, 50)) {
                load.first = millisecondsSince(start);
                load.addedMegabytes = double(statusKilobytes("VmRSS") - before) / 1024;
                load.ownMegabytes = double(statusKilobytes("RssAnon") - ownBefore) / 1024;
                load.fileMegabytes = double(statusKilobytes("RssFile") - fileBefore) / 1024;
                decoder->listenForPhrases({list.front()}, 50);
                start = Clock::now();
                decoder->listenForPhrases(list, 50);
                load.again = millisecondsSince(start);
            }
        }
        const bool written = ::write(out[1], &load, sizeof load) == sizeof load;
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    Load load;
    if (pid < 0 || ::read(out[0], &load, sizeof load) != sizeof load) load = {};
    ::close(out[0]);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return load;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const size_t count = argc > 2 ? size_t(std::atol(argv[2])) : 10000;
    const std::filesystem::path phrases = ORVOCA_SPEECH_PHRASES;
    const auto list =
        randomPhrases(characterPool({phrases / "chinese.txt", phrases / "talk_chinese.txt",
                                     std::filesystem::path(ORVOCA_CHINESE_SCHEME)}),
                      count);
    MemorySettings settings;
    const auto setup = speech::languageSetup(RecognitionLanguage::Chinese, settings);
    if (!setup) {
        std::fprintf(stderr, "no Chinese recognizer\n");
        return 1;
    }
    std::vector<double> first, again, added, own, files, addedCold, reference;
    for (int run = 0; run < runs; ++run) {
        const Load load = loadInAChild(*setup, list, true);
        const Load cold = loadInAChild(*setup, list, false);
        if (load.first < 0 || cold.first < 0) return 1;
        first.push_back(load.first);
        again.push_back(load.again);
        added.push_back(load.addedMegabytes);
        own.push_back(load.ownMegabytes);
        files.push_back(load.fileMegabytes);
        addedCold.push_back(cold.addedMegabytes);
        reference.push_back(espeakPhonemesMilliseconds(list));
    }
    std::printf("%zu Chinese phrases -> recognizer ready (%d runs, min / median / max): ", count,
                runs);
    printRange("first", first, "ms");
    printRange(", heard before", again, "ms", 1);
    printRange(", resident memory +", added, "MB", 1);
    printRange(" (the process's own +", own, "MB,", 1);
    printRange(" mapped files' pages +", files, "MB;", 1);
    printRange(" +", addedCold, "MB with espeak-ng's own start)", 1);
    printRange("; espeak-ng phonemes with the voice chosen once", reference, "ms");
    std::printf("\n");
    return 0;
}
