// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory of the built voicecontrol with each recognizer loaded: English phrases,
// English dictation (text mode), Chinese phrases on the route mapped onto the English model and
// on the Mandarin model, Chinese dictation, and the text recognizer as the baseline. Each starts
// control at start-up and is said phrases into the pipe-fed microphone (the text recognizer gets
// them as lines); the resident set is read once the first phrase was handled and again after
// the others, with what makes it up: shared libraries, model files, other mapped files, and
// heap and anonymous memory.
//
//   run_with_sound_server.sh run_with_x_server.sh speech_memory_bench [phrases]

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/speech/phrase_figures.h"
#include "bench/speech/voicecontrol_run.h"
#include "speech/text/text_recognizer.h"

namespace {

using namespace orvoca;
using namespace orvoca::bench;

const std::filesystem::path kPhrases = ORVOCA_SPEECH_PHRASES;
const std::string kMandarinModels = ORVOCA_MANDARIN_MODELS;
const std::string kEnglishModels = "/usr/share/pocketsphinx/";

// The phrases of a scheme's key commands: commands that only send keys.
std::vector<std::string> keyCommandPhrases(const std::filesystem::path& scheme) {
    std::vector<std::string> phrases;
    for (const KeyCommand& command : keyCommands(scheme)) phrases.push_back(command.phrase);
    return phrases;
}

Resident residentMemory(qint64 pid) {
    return bench::residentOf(pid, {kEnglishModels, kMandarinModels});
}

struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    std::vector<std::string> phrases;
    const char* voice;  // nullptr: the phrases go to the text recognizer as lines
};

void run(const Case& test, int count) {
    QTemporaryDir channelFolder;
    const std::string channel = channelFolder.filePath(QStringLiteral("channel")).toStdString();
    ::setenv("ORVOCA_TEXT_RECOGNIZER_CHANNEL", channel.c_str(), 1);
    PipeMicrophone microphone;
    VoicecontrolRun voicecontrol(test.settings);
    if (!voicecontrol.started() || test.phrases.empty()) {
        std::printf("%-31s did not start\n", test.name);
        return;
    }
    PipeMicrophone* heard = test.voice ? &microphone : nullptr;
    auto say = [&](const std::string& phrase) {
        if (test.voice == nullptr) {
            sendPhraseToTextRecognizer(phrase, 2000, channel);
            return;
        }
        const auto [audio, end] = saidAfterPause(phrase, test.voice);
        microphone.play(audio, end);
    };
    // The first phrase is said until it is handled: control then runs with the recognizer
    // loaded.
    Resident loaded;
    for (int attempt = 0; attempt < 30 && loaded.total < 0; ++attempt) {
        say(test.phrases.front());
        if (voicecontrol.awaitJournalLine(heard, 3))
            loaded = residentMemory(voicecontrol.processId());
    }
    if (loaded.total < 0) {
        std::printf("%-31s never handled a phrase\n", test.name);
        return;
    }
    while (voicecontrol.awaitJournalLine(heard, 2)) {
    }
    // A phrase misheard as a control phrase may change the mode, and with it the models: the
    // phrases stop there, and the figures are those from before.
    int said = 0, handled = 0;
    Resident after = residentMemory(voicecontrol.processId());
    std::string modeChangedBy;
    for (; said < count && modeChangedBy.empty(); ++said) {
        const std::string& phrase = test.phrases[size_t(said) % test.phrases.size()];
        say(phrase);
        if (voicecontrol.awaitJournalLine(heard, 4)) ++handled;
        if (voicecontrol.setting("moshi") != test.settings.at("moshi"))
            modeChangedBy = phrase;
        else
            after = residentMemory(voicecontrol.processId());
    }
    std::printf(
        "%-31s VmRSS %4ld MB loaded, %4ld MB after %d phrases (%d handled): libraries %ld, "
        "model files %ld, other files %ld, heap and anonymous %ld MB%s\n",
        test.name, loaded.total / 1024, after.total / 1024, said - !modeChangedBy.empty(), handled,
        after.libraries / 1024, after.models / 1024, after.otherFiles / 1024,
        after.anonymous / 1024,
        modeChangedBy.empty() ? "" : ("; then \"" + modeChangedBy + "\" changed the mode").c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 20;
    if (!PipeMicrophone().isOpen()) {
        std::fprintf(stderr, "no microphone pipe: run beside run_with_sound_server.sh\n");
        return 1;
    }
    const auto english = keyCommandPhrases(ORVOCA_ENGLISH_SCHEME);
    const auto chinese = keyCommandPhrases(ORVOCA_CHINESE_SCHEME);
    const auto englishTalk = readLines(kPhrases / "outside_english.txt");
    const auto chineseTalk = readLines(kPhrases / "outside_chinese.txt");
    const std::map<std::string, std::string> englishStart = {
        {"leixing", "1"}, {"load", "英文:desktop"}, {"start", "真"}};
    auto withSettings = [](std::map<std::string, std::string> settings,
                           const std::map<std::string, std::string>& more) {
        settings.insert(more.begin(), more.end());
        return settings;
    };
    const auto chineseStart =
        std::map<std::string, std::string>{{"leixing", "0"},
                                           {"load", "中文:常用命令"},
                                           {"start", "真"},
                                           {"speech/mandarinModel", kMandarinModels}};
    const std::vector<Case> cases = {
        {"English phrases", withSettings(englishStart, {{"moshi", "1"}}), english, "en-us"},
        {"English dictation", withSettings(englishStart, {{"moshi", "2"}}), englishTalk, "en-us"},
        {"Chinese phrases, mapped",
         withSettings(chineseStart, {{"moshi", "1"}, {"speech/chineseRoute", "mapped"}}), chinese,
         "cmn-latn-pinyin"},
        {"Chinese phrases, Mandarin model",
         withSettings(chineseStart, {{"moshi", "1"}, {"speech/chineseRoute", "model"}}), chinese,
         "cmn-latn-pinyin"},
        {"Chinese dictation", withSettings(chineseStart, {{"moshi", "2"}}), chineseTalk,
         "cmn-latn-pinyin"},
        {"text recognizer", withSettings(englishStart, {{"moshi", "1"}, {"recognizer", "text"}}),
         english, nullptr},
    };
    for (const Case& test : cases) {
        if (kMandarinModels.empty() && test.settings.count("speech/mandarinModel") > 0) {
            std::printf("%-31s no Mandarin model in ../shared/models/zh\n", test.name);
            continue;
        }
        run(test, count);
    }
    return 0;
}
