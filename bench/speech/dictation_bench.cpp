// SPDX-License-Identifier: GPL-3.0-or-later
// Dictation: word errors of English on real recordings (Debian's pocketsphinx-testdata, read
// speech from LibriVox) and character errors of Chinese on the transcribed real Mandarin clips
// of ../shared/speech/real-zh, through each Mandarin model of ../shared/models/zh.
//
//   dictation_bench [--english FOLDER] [--chinese FOLDER] [--models FOLDER] [--show]
//
// FOLDER for English holds `fileids`, `transcription` (Sphinx's "<s> words </s> (id)" lines)
// and <id>.wav; for Chinese `transcripts.tsv` (file, transcript or "-") and the WAV files. Each
// recording is heard after 0.3 s of silence and followed by 1 s, as the phrase bench does; the
// text of every utterance the decoder ends is joined. The talk lines of the phrase bench, said
// by espeak-ng, make a larger synthesised line for each language. Errors are the edit distance over
// the reference's words (English) or characters without punctuation (Chinese). --models names the
// Mandarin model folder (default ../shared/models/zh); --show prints what each recording gave.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fake/memory_settings.h"
#include "platform/wav/wav_file.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"

namespace {

using namespace orvoca;
namespace fs = std::filesystem;
using Samples = std::vector<int16_t>;

// A recording, or a line synthesised by a voice when `voice` is set.
struct Recording {
    fs::path wav;
    std::string transcript;
    std::string voice = {};
};

// The text the decoder dictates over one recording; `gap` joins its utterances.
std::string dictated(speech::SphinxDecoder& decoder, const Samples& speech, const char* gap) {
    Samples audio(4800, 0);
    audio.insert(audio.end(), speech.begin(), speech.end());
    audio.insert(audio.end(), 16000, 0);
    std::string text;
    for (size_t at = 0; at < audio.size(); at += 512) {
        auto piece = decoder.process(audio.data() + at, std::min<size_t>(512, audio.size() - at));
        if (piece && !piece->empty()) text += (text.empty() ? "" : gap) + *piece;
    }
    decoder.reset();
    return text;
}

// Substitutions, deletions and insertions that turn `reference` into `heard`, counted apart.
struct Errors {
    size_t substitutions = 0, deletions = 0, insertions = 0, reference = 0;
    size_t total() const { return substitutions + deletions + insertions; }
    void add(const Errors& other) {
        substitutions += other.substitutions;
        deletions += other.deletions;
        insertions += other.insertions;
        reference += other.reference;
    }
};

Errors editErrors(const std::vector<std::string>& reference,
                  const std::vector<std::string>& heard) {
    struct Cell {
        size_t cost = 0, substitutions = 0, deletions = 0, insertions = 0;
    };
    std::vector<std::vector<Cell>> table(reference.size() + 1, std::vector<Cell>(heard.size() + 1));
    for (size_t i = 1; i <= reference.size(); ++i) table[i][0] = {i, 0, i, 0};
    for (size_t j = 1; j <= heard.size(); ++j) table[0][j] = {j, 0, 0, j};
    for (size_t i = 1; i <= reference.size(); ++i) {
        for (size_t j = 1; j <= heard.size(); ++j) {
            Cell same = table[i - 1][j - 1];
            if (reference[i - 1] != heard[j - 1]) {
                ++same.cost;
                ++same.substitutions;
            }
            Cell deleted = table[i - 1][j];
            ++deleted.cost;
            ++deleted.deletions;
            Cell inserted = table[i][j - 1];
            ++inserted.cost;
            ++inserted.insertions;
            table[i][j] = std::min({same, deleted, inserted},
                                   [](const Cell& a, const Cell& b) { return a.cost < b.cost; });
        }
    }
    const Cell& last = table[reference.size()][heard.size()];
    return {last.substitutions, last.deletions, last.insertions, reference.size()};
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream split(text);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    return words;
}

// The characters of a UTF-8 text, without spaces and the punctuation a transcript may hold.
std::vector<std::string> charactersOf(const std::string& text) {
    static const std::vector<std::string> kPunctuation = {"，", "。", "？", "！", "、", "：", "；"};
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        const std::string character = text.substr(at, length);
        at += length;
        if (length == 1 && (std::isspace(lead) || std::ispunct(lead))) continue;
        if (std::find(kPunctuation.begin(), kPunctuation.end(), character) != kPunctuation.end())
            continue;
        characters.push_back(character);
    }
    return characters;
}

std::vector<Recording> englishRecordings(const fs::path& folder) {
    std::ifstream transcription(folder / "transcription");
    std::vector<Recording> recordings;
    for (std::string line; std::getline(transcription, line);) {
        const size_t open = line.rfind('(');
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::string words;
        for (const std::string& word : wordsOf(line.substr(0, open))) {
            if (word != "<s>" && word != "</s>") words += (words.empty() ? "" : " ") + word;
        }
        recordings.push_back({folder / (line.substr(open + 1, close - open - 1) + ".wav"), words});
    }
    return recordings;
}

std::vector<Recording> chineseRecordings(const fs::path& folder) {
    std::ifstream table(folder / "transcripts.tsv");
    std::vector<Recording> recordings;
    std::string line;
    std::getline(table, line);  // the header
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string file, transcript;
        std::getline(fields, file, '\t');
        std::getline(fields, transcript, '\t');
        if (!transcript.empty() && transcript != "-")
            recordings.push_back({folder / file, transcript});
    }
    return recordings;
}

// One line of figures, and each recording's text when asked.
void dictationLine(const std::string& name, const std::optional<speech::LanguageSetup>& setup,
                   const std::vector<Recording>& recordings, bool chinese, bool show) {
    auto decoder = setup ? speech::SphinxDecoder::openForDictation(*setup) : nullptr;
    if (!decoder || !decoder->listenForDictation()) {
        std::printf("%-44s no model\n", name.c_str());
        return;
    }
    Errors all;
    size_t heardRecordings = 0;
    for (const Recording& recording : recordings) {
        const auto audio = recording.voice.empty()
                               ? readWavFile(recording.wav)
                               : speech::espeakSpeech(recording.transcript, recording.voice, 160);
        if (!audio) continue;
        ++heardRecordings;
        const std::string text = dictated(*decoder, *audio, chinese ? "" : " ");
        const Errors errors =
            chinese ? editErrors(charactersOf(recording.transcript), charactersOf(text))
                    : editErrors(wordsOf(recording.transcript), wordsOf(text));
        all.add(errors);
        if (show)
            std::printf("    %s: \"%s\" heard as \"%s\"\n",
                        recording.voice.empty() ? recording.wav.filename().c_str()
                                                : recording.voice.c_str(),
                        recording.transcript.c_str(), text.c_str());
    }
    std::printf(
        "%-44s %s errors %5.1f %% (%zu of %zu: %zu substituted, %zu deleted, %zu "
        "inserted) over %zu recordings\n",
        name.c_str(), chinese ? "character" : "word",
        100.0 * double(all.total()) / double(std::max<size_t>(1, all.reference)), all.total(),
        all.reference, all.substitutions, all.deletions, all.insertions, heardRecordings);
}

// The talk lines of the phrase bench, said by a voice the rejection rules were not tuned on.
std::vector<Recording> synthesised(const fs::path& lines, const char* voice) {
    std::vector<Recording> recordings;
    std::ifstream file(lines);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) recordings.push_back({lines, line, voice});
    }
    return recordings;
}

std::optional<speech::LanguageSetup> mandarinDictation(const fs::path& models, const char* model) {
    speech::LanguageSetup setup;
    setup.files = {models / model, models / "mandarin_notone.dic", models / "gigatdt.5000.DMP"};
    setup.mandarinModel = true;
    setup.dictation = true;
    std::error_code error;
    if (!fs::is_directory(setup.files.acousticModel, error)) return std::nullopt;
    setup.sampleRate = speech::modelSampleRate(setup.files.acousticModel);
    return setup;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    fs::path english = "/usr/share/pocketsphinx/test/data/librivox";
    fs::path chinese = ORVOCA_REAL_ZH;
    fs::path models = ORVOCA_MANDARIN_MODELS;
    bool show = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--show") show = true;
        if (i + 1 == argc) break;
        if (option == "--english") english = argv[++i];
        if (option == "--chinese") chinese = argv[++i];
        if (option == "--models") models = argv[++i];
    }
    const fs::path talk = ORVOCA_SPEECH_PHRASES;
    const auto englishSet = englishRecordings(english);
    if (englishSet.empty())
        std::printf(
            "English dictation: no recordings in %s (Debian package pocketsphinx-testdata)\n",
            english.c_str());
    else
        dictationLine("English dictation (" + english.filename().string() + ")",
                      speech::dictationSetup(RecognitionLanguage::English, MemorySettings{}),
                      englishSet, false, show);
    dictationLine("English dictation (talk_english.txt, en-us+m3)",
                  speech::dictationSetup(RecognitionLanguage::English, MemorySettings{}),
                  synthesised(talk / "talk_english.txt", "en-us+m3"), false, show);
    const auto chineseSet = chineseRecordings(chinese);
    if (chineseSet.empty())
        std::printf("Chinese dictation: no transcribed recordings in %s\n", chinese.c_str());
    const auto chineseTalk = synthesised(talk / "talk_chinese.txt", "cmn-latn-pinyin+m3");
    for (const char* model : {"tdt_sc_8k", "mandarin_ptm3_notone_3s_8k.cd_ptm_5000"}) {
        const auto setup = mandarinDictation(models, model);
        if (!chineseSet.empty())
            dictationLine(std::string("Chinese dictation (") + chinese.filename().string() + ", " +
                              model + ")",
                          setup, chineseSet, true, show);
        dictationLine(
            std::string("Chinese dictation (talk_chinese.txt, cmn-latn-pinyin+m3, ") + model + ")",
            setup, chineseTalk, true, show);
    }
    return 0;
}
