/*
 * Runs two PocketSphinx decoders over the same audio, one searching for the listed phrases or for
 * dictation, the other for a free string of phones that shows how well the audio could score at
 * best. A listenFor call picks the search and process() then feeds both decoders block by block.
 * When speech gives way to silence or lasts too long, finishUtterance() compares the two scores
 * and returns the text, or "" for a rejection. An empty activeSearch_ means that audio is ignored.
 * Changing the search first ends the utterance under way, because PocketSphinx does not switch
 * searches in the middle of one.
 */
#include "platform/linux/speech/sphinx_decoder.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <sstream>

#include "platform/linux/speech/pronunciation.h"

namespace orvoca::speech {
namespace {

// Samples per second, the unit of the limit below: 15 seconds are 240000 samples.
constexpr size_t kSampleRate = 16000;
// Speech that goes on longer than this is cut into utterances of this length.
constexpr size_t kLongestUtterance = 15 * kSampleRate;
// Utterances decoded twice while the channel normalisation is still cold.
constexpr int kColdUtterances = 3;

// A phrase said slower than this per phone is a longer sentence that the grammar forced onto it.
constexpr double kSlowestSecondsPerPhone = 0.35;

// The lowest score per frame against the phone loop that a phrase may have: strictness 0
// accepts nearly anything, 50 is the tuned default, 100 takes only clear phrases.
double lowestConfidence(int strictness) {
    // Strictness 0 gives -55, 50 gives -30 and 100 gives -5.
    return -55.0 + 0.5 * strictness;
}

// The decoder reports a second pronunciation as "read(2)"; this gives back "read". A word that
// begins with "(" is left alone.
std::string withoutAlternateMark(std::string word) {
    auto open = word.find('(');
    if (open != std::string::npos && open > 0 && word.back() == ')') word.erase(open);
    return word;
}

}  // namespace

std::unique_ptr<SphinxDecoder> SphinxDecoder::open(const LanguageSetup& setup) {
    if (!setup.files.usable()) return nullptr;
    const std::string hmm = setup.files.acousticModel.string();
    const std::string dict = setup.files.dictionary.string();
    // A short end-of-speech window keeps the latency low; shorter ones split Chinese phrases.
    cmd_ln_t* config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(), "-logfn",
                    "/dev/null", "-vad_postspeech", "30", "-vad_prespeech", "20", nullptr);
    if (config == nullptr) return nullptr;
    // A decoder keeps its own reference to the configuration, so ours can be released below
    // whether or not loading succeeds.
    ps_decoder_t* decoder = ps_init(config);
    cmd_ln_set_str_r(config, "-allphone_ci", "yes");
    ps_decoder_t* reference = decoder ? ps_init(config) : nullptr;
    cmd_ln_free_r(config);
    // reference is also null when the first decoder failed, so this one test covers both;
    // whichever decoder exists is freed.
    if (reference == nullptr || ps_set_allphone(reference, "phones", nullptr) != 0 ||
        ps_set_search(reference, "phones") != 0) {
        if (reference) ps_free(reference);
        if (decoder) ps_free(decoder);
        return nullptr;
    }
    return std::unique_ptr<SphinxDecoder>(new SphinxDecoder(decoder, reference, setup));
}

// Takes ownership of both decoders; the destructor frees them.
SphinxDecoder::SphinxDecoder(ps_decoder_s* decoder, ps_decoder_s* reference, LanguageSetup setup)
    : decoder_(decoder), reference_(reference), setup_(std::move(setup)) {}

SphinxDecoder::~SphinxDecoder() {
    reset();
    ps_free(reference_);
    ps_free(decoder_);
}

bool SphinxDecoder::listenForPhrases(const std::vector<std::string>& phrases, int strictness) {
    reset();
    // PocketSphinx hands over an allocated string, which is copied and then freed with its own
    // ckd_free.
    DictionaryLookup lookup = [this](const std::string& word) -> std::optional<std::string> {
        char* phones = ps_lookup_word(decoder_, word.c_str());
        if (phones == nullptr) return std::nullopt;
        std::string result(phones);
        ckd_free(phones);
        return result;
    };
    // Each phrase is one word of the dictionary, so the decoder's result names it exactly.
    const std::string prefix = "orvoca_" + std::to_string(++grammarCount_) + "_";
    // Filled in locals, so the members change only once the grammar has been accepted.
    std::map<std::string, std::string> phraseOfWord;
    std::map<std::string, int> phoneCount;
    std::string alternatives;
    for (size_t i = 0; i < phrases.size(); ++i) {
        auto phones = phrasePhones(phrases[i], lookup, setup_.mandarinModel);
        if (!phones) continue;
        const std::string word = prefix + std::to_string(i);
        // A word already in the dictionary cannot be added again, hence the grammar number in the
        // prefix: the first phrase of the second call is "orvoca_2_0". FALSE leaves the existing
        // searches as they are; the grammar built below sees the new words.
        if (ps_add_word(decoder_, word.c_str(), phones->c_str(), FALSE) < 0) continue;
        phraseOfWord[word] = phrases[i];
        // Phones are separated by single spaces: "HH AH L OW" has three, so four phones.
        phoneCount[word] = static_cast<int>(std::count(phones->begin(), phones->end(), ' ') + 1);
        alternatives += (alternatives.empty() ? "" : " | ") + word;
    }
    if (phraseOfWord.empty()) {
        listenForNothing();
        return false;
    }
    std::ostringstream jsgf;
    jsgf << "#JSGF V1.0;\ngrammar orvoca;\npublic <phrase> = " << alternatives << ";\n";
    const std::string search = "phrases" + std::to_string(grammarCount_);
    if (ps_set_jsgf_string(decoder_, search.c_str(), jsgf.str().c_str()) != 0) {
        listenForNothing();
        return false;
    }
    phraseOfWord_ = std::move(phraseOfWord);
    phoneCount_ = std::move(phoneCount);
    lowestConfidence_ = lowestConfidence(strictness);
    return activate(search);
}

bool SphinxDecoder::listenForDictation() {
    reset();
    if (!setup_.dictation) {
        listenForNothing();
        return false;
    }
    // The language model is loaded on first use only; activate() never unsets "dictation", so
    // later calls find it here.
    if (ps_get_lm(decoder_, "dictation") == nullptr &&
        ps_set_lm_file(decoder_, "dictation", setup_.files.languageModel.string().c_str()) != 0) {
        listenForNothing();
        return false;
    }
    phraseOfWord_.clear();
    return activate("dictation");
}

void SphinxDecoder::listenForNothing() {
    reset();
    phraseOfWord_.clear();
    activeSearch_.clear();
}

bool SphinxDecoder::activate(const std::string& search) {
    // On failure the name is cleared, so process() takes no audio for a search that is not set.
    if (ps_set_search(decoder_, search.c_str()) != 0) {
        activeSearch_.clear();
        return false;
    }
    // The grammar before this one is not needed again.
    if (!activeSearch_.empty() && activeSearch_ != search && activeSearch_ != "dictation")
        ps_unset_search(decoder_, activeSearch_.c_str());
    activeSearch_ = search;
    return true;
}

std::optional<std::string> SphinxDecoder::process(const int16_t* samples, size_t count) {
    if (activeSearch_.empty()) return std::nullopt;
    // An utterance starts with the first block after a reset or a result, not with the first
    // speech.
    if (!uttStarted_) {
        if (ps_start_utt(decoder_) != 0) return std::nullopt;
        ps_start_utt(reference_);
        uttStarted_ = true;
        inSpeech_ = false;
        speechSamples_ = 0;
    }
    ps_process_raw(decoder_, samples, count, FALSE, FALSE);
    ps_process_raw(reference_, samples, count, FALSE, FALSE);
    if (warmUtterances_ < kColdUtterances)
        utterance_.insert(utterance_.end(), samples, samples + count);
    const bool speech = ps_get_in_speech(decoder_) != 0;
    if (speech) {
        inSpeech_ = true;
        // Only blocks heard as speech count towards the limit; with blocks of 1600 samples the
        // 150th one reaches it.
        speechSamples_ += count;
        if (speechSamples_ < kLongestUtterance) return std::nullopt;
    } else if (!inSpeech_) {
        // Silence before any speech keeps the utterance open.
        return std::nullopt;
    }
    return finishUtterance();
}

std::string SphinxDecoder::finishUtterance() {
    ps_end_utt(decoder_);
    ps_end_utt(reference_);
    if (warmUtterances_ < kColdUtterances) {
        // The channel normalisation starts from a generic guess and learns this audio with
        // each utterance: the first ones are heard a second time with what it has learnt.
        ++warmUtterances_;
        // The whole utterance is at hand, so it goes in as one full utterance. The results read
        // below are those of this second hearing.
        for (ps_decoder_t* d : {decoder_, reference_}) {
            ps_start_utt(d);
            ps_process_raw(d, utterance_.data(), utterance_.size(), FALSE, TRUE);
            ps_end_utt(d);
        }
    }
    utterance_.clear();
    uttStarted_ = false;
    inSpeech_ = false;
    int32 score = 0;
    int32 referenceScore = 0;
    const char* hyp = ps_get_hyp(decoder_, &score);
    ps_get_hyp(reference_, &referenceScore);
    const int frames = std::max(1, ps_get_n_frames(decoder_));
    // Dividing by the frames makes long and short phrases comparable: 3000 below the phone loop
    // over 100 frames is -30, just enough at strictness 50.
    const double confidence = static_cast<double>(score - referenceScore) / frames;
    // An empty text, unlike nullopt from process(), tells the caller that an utterance ended and
    // was rejected.
    if (hyp == nullptr) return {};
    std::istringstream split(hyp);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(withoutAlternateMark(word));
    if (activeSearch_ == "dictation") {
        std::string text;
        for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
        return text;
    }
    if (words.size() != 1) return {};
    auto it = phraseOfWord_.find(words.front());
    if (it == phraseOfWord_.end()) return {};
    double speech = 0, cpu = 0, wall = 0;
    ps_get_utt_time(decoder_, &speech, &cpu, &wall);
    // Four phones in 1.2 seconds give 0.3 and pass; in 1.6 seconds they give 0.4 and are rejected.
    const double secondsPerPhone = speech / phoneCount_[words.front()];
    if (confidence < lowestConfidence_ || secondsPerPhone > kSlowestSecondsPerPhone) return {};
    return it->second;
}

// Keeps activeSearch_, so the next process() call starts a new utterance with the same search.
void SphinxDecoder::reset() {
    if (uttStarted_) {
        ps_end_utt(decoder_);
        ps_end_utt(reference_);
    }
    utterance_.clear();
    uttStarted_ = false;
    inSpeech_ = false;
}

}  // namespace orvoca::speech
