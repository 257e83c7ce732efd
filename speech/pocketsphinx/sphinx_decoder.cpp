// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/sphinx_decoder.h"

#include <pocketsphinx.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "platform/wav/wav_file.h"
#include "speech/pocketsphinx/competing_words.h"
#include "speech/pocketsphinx/dmp_bigrams.h"
#include "speech/pocketsphinx/rejection_rules.h"
#include "speech/pronunciation/pronunciation.h"

namespace orvoca::speech {
namespace {

// Speech that goes on longer than this is cut into utterances of this length.
constexpr double kLongestUtteranceSeconds = 15;
// The audio held before speech is detected: the detector's lead-in (0.2 s) with room to spare.
constexpr double kKeptBeforeSpeechSeconds = 0.5;
// When other voices go on, the utterance ends once its level stays this far below its loudest
// for this long: longer than the detector's silence (0.22 s), since a phrase's unvoiced
// consonants ("next page") are that quiet too.
constexpr double kEndingQuietSeconds = 0.35;
constexpr double kFallenBelowPeakDb = 12;
// Held audio is heard in steps this long, by the phrase search and the phone loop side by side.
constexpr double kHeldStepSeconds = 0.1;
// The phone loop searches as it hears for this much of an utterance's speech, which covers a
// command, so that its verdict comes without delay; what comes after (talk) waits until the
// verdict needs it, and mostly it does not.
constexpr double kLoopSearchedAsHeardSeconds = 2.0;
// A phrase over a background is heard again with the background turned down this far, except
// for the quieter sounds at the edges of its loud stretch (a consonant before the first vowel, a
// fading last syllable), from a little before that stretch to just after it: the search's speech
// detector drops quiet frames from 0.22 s after speech on, and the phrase's place in the audio is
// counted back from the last frame the search heard.
constexpr double kKeptAroundPhraseSeconds = 0.15;
constexpr double kQuietenedBeforeSeconds = 0.3;
constexpr double kQuietenedAfterSeconds = 0.05;
constexpr double kQuietenedByDb = 30;
// Other people talking around a phrase: this much voiced sound outside its loud stretch.
constexpr double kLeastOtherVoicesSeconds = 0.1;
// Voice this soon after the stream began: the speaker was talking already when the audio began
// (a microphone opened, or the audio resumed, in the middle of a word). Its level is taken over
// the frames up to twice as far in.
constexpr double kVoiceAtOnceSeconds = 0.06;

// Beams and silence probability, read when a search is made. The phrase grammar is small, so
// it affords wide beams: with PocketSphinx's defaults the right phrase was often pruned early in
// mapped Mandarin speech. Cheap silence lets a pause between syllables be a pause rather than a
// stretched phone. Dictation keeps the defaults, which its large language model needs for speed.
struct SearchSettings {
    double beam, wordBeam, phoneBeam, silenceProbability;
};
constexpr SearchSettings kPhraseSearch{1e-80, 1e-60, 1e-80, 0.1};
constexpr SearchSettings kDictationSearch{1e-48, 7e-29, 1e-48, 0.005};

void useSearchSettings(ps_decoder_t* decoder, const SearchSettings& settings) {
    cmd_ln_t* config = ps_get_config(decoder);
    cmd_ln_set_float_r(config, "-beam", settings.beam);
    cmd_ln_set_float_r(config, "-wbeam", settings.wordBeam);
    cmd_ln_set_float_r(config, "-pbeam", settings.phoneBeam);
    cmd_ln_set_float_r(config, "-silprob", settings.silenceProbability);
}

std::string withoutAlternateMark(std::string word) {
    auto open = word.find('(');
    if (open != std::string::npos && open > 0 && word.back() == ')') word.erase(open);
    return word;
}

// Where the decoder placed a word in the last utterance.
struct WordSpan {
    int first = 0;
    int last = -1;
    int frames() const { return last - first + 1; }
};

std::optional<WordSpan> spanOf(ps_decoder_t* decoder, const std::string& word) {
    for (ps_seg_t* seg = ps_seg_iter(decoder); seg != nullptr; seg = ps_seg_next(seg)) {
        if (withoutAlternateMark(ps_seg_word(seg)) != word) continue;
        WordSpan span;
        ps_seg_frames(seg, &span.first, &span.last);
        ps_seg_free(seg);
        if (span.frames() > 0) return span;
        return std::nullopt;
    }
    return std::nullopt;
}

// A decoder's acoustic score over the last utterance: over a span of frames (words cut by the
// span count in proportion) and in all.
struct PathScore {
    double overSpan = 0;
    double total = 0;
    int frames = 0;
    int lastFrame = -1;
};

PathScore pathScore(ps_decoder_t* decoder, const WordSpan& span) {
    PathScore result;
    for (ps_seg_t* seg = ps_seg_iter(decoder); seg != nullptr; seg = ps_seg_next(seg)) {
        int first = 0, last = 0;
        int32 acoustic = 0, language = 0, backoff = 0;
        ps_seg_frames(seg, &first, &last);
        ps_seg_prob(seg, &acoustic, &language, &backoff);
        const int frames = last - first + 1;
        if (frames <= 0) continue;
        result.total += acoustic;
        result.frames += frames;
        result.lastFrame = std::max(result.lastFrame, last);
        const int overlap = std::min(last, span.last) - std::max(first, span.first) + 1;
        if (overlap > 0) result.overSpan += double(acoustic) * overlap / frames;
    }
    return result;
}

// Where a word's frames lie in the utterance, in seconds. The decoders' frames are numbered on
// across utterances and skip what the speech detector held back, but they end where the audio
// they heard ends: the word's place is counted back from there.
LevelStretch secondsOfSpan(const WordSpan& span, int lastFrame, double until) {
    auto secondsAt = [&](int frame) { return until - kSecondsPerFrame * (lastFrame + 1 - frame); };
    return {secondsAt(span.first), secondsAt(span.last + 1)};
}

// The least level of voice that counts as the speaker's, from the voice within a word's stretch.
double speakerLevelFor(const VoicingMeter& voicing, const LevelStretch& word,
                       std::optional<double> background) {
    const auto voiceLevel = voicing.voicedLevelWithin(word.start, word.end);
    return voiceLevel ? leastSpeakerLevel(*voiceLevel, background) : -1e9;
}

// The rule that turns a phrase down whatever the phone loop scores, so that the loop need not be
// searched: its measures turn a phrase down only when they are low, so with the best of them
// only the other rules speak.
std::string rejectingRuleWhateverTheLoop(PhraseJudgement j, int spanFrames, double lowestConfidence,
                                         double leastQuiet) {
    j.confidence = j.surround = std::numeric_limits<double>::infinity();
    j.syllablesHeard = std::numeric_limits<int>::max();
    return rejectingRule(j, spanFrames, lowestConfidence, leastQuiet);
}

// The model's filler words ("[NOISE]"), which its search puts around words as it does silence.
std::vector<std::string> fillerWords(const std::filesystem::path& model) {
    std::ifstream noises(model / "noisedict");
    std::vector<std::string> fillers;
    for (std::string line; std::getline(noises, line);) {
        std::istringstream fields(line);
        std::string word;
        if (fields >> word && word != "<s>" && word != "</s>" && word != "<sil>")
            fillers.push_back(word);
    }
    return fillers;
}

// sphinxbase opens and closes one process-wide log file whenever a decoder is made or freed.
std::mutex decoderLifetimeMutex;

// A decoder of the model, without a dictionary: phrase words are added one by one, dictation
// loads the words of its language model. `phoneLoop` for the free phone loop that phrases are
// checked against. Every senone is scored in every frame: PocketSphinx scores each frame
// relative to its best active senone, so without this the two decoders' scores (each with its
// own active set) could not be compared. A short end-of-speech window (0.22 s) keeps the latency
// low; much shorter ones split Chinese phrases at the pauses between syllables.
ps_decoder_t* newDecoder(const LanguageSetup& setup, bool phoneLoop) {
    const std::string hmm = setup.files.acousticModel.string();
    // Telephone-band models take 8 kHz audio with a 256-point transform.
    const bool narrow = setup.sampleRate == 8000;
    cmd_ln_t* config = cmd_ln_init(
        nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-logfn", "/dev/null", "-compallsen", "yes",
        "-vad_postspeech", "22", "-vad_prespeech", "20", "-allphone_ci", phoneLoop ? "yes" : "no",
        "-samprate", narrow ? "8000" : "16000", "-nfft", narrow ? "256" : "512", nullptr);
    if (config == nullptr) return nullptr;
    const std::string transform = setup.adaptation.string();
    if (!transform.empty()) cmd_ln_set_str_r(config, "-mllr", transform.c_str());
    const std::string means = setup.adaptedMeans.string();
    if (!means.empty()) cmd_ln_set_str_r(config, "-mean", means.c_str());
    ps_decoder_t* decoder = ps_init(config);
    cmd_ln_free_r(config);
    return decoder;
}

// A private temporary file, gone with this object; the path is empty when none could be made.
class TemporaryFile {
public:
    explicit TemporaryFile(const char* stem) {
        std::string name =
            (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
        const int fd = ::mkstemp(name.data());
        if (fd < 0) return;
        ::close(fd);
        path_ = name;
    }
    ~TemporaryFile() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove(path_, ignored);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The language model in the decoder's log base. Debian's loader refuses some DMP trigram tables
// (the Mandarin model's among them): such a model is read from its bigrams, rewritten as ARPA.
ngram_model_t* readLanguageModel(ps_decoder_t* decoder, const std::filesystem::path& model) {
    cmd_ln_t* config = ps_get_config(decoder);
    logmath_t* logBase = ps_get_logmath(decoder);
    if (ngram_model_t* lm = ngram_model_read(config, model.c_str(), NGRAM_AUTO, logBase)) return lm;
    if (model.extension() != ".DMP") return nullptr;
    TemporaryFile arpa("orvoca-bigrams");
    if (arpa.path().empty() || !writeBigramArpa(model, arpa.path())) return nullptr;
    return ngram_model_read(config, arpa.path().c_str(), NGRAM_AUTO, logBase);
}

// The language model as the "dictation" search, with the dictionary entries of its words only:
// the search knows no other word, and the model's dictionary may hold many more (README).
bool loadDictation(ps_decoder_t* decoder, const LanguageSetup& setup) {
    ngram_model_t* lm = readLanguageModel(decoder, setup.files.languageModel);
    if (lm == nullptr) return false;
    std::unordered_set<std::string> words;
    const uint32 unigrams = ngram_model_get_counts(lm)[0];
    for (uint32 id = 0; id < unigrams; ++id) words.insert(ngram_word(lm, int32(id)));
    TemporaryFile dictionary("orvoca-dictation");
    const bool loaded = !dictionary.path().empty() &&
                        writeEntriesOfWords(setup.files.dictionary, words, dictionary.path()) &&
                        ps_load_dict(decoder, dictionary.path().c_str(), nullptr, nullptr) == 0 &&
                        ps_set_lm(decoder, "dictation", lm) == 0;
    ngram_model_free(lm);
    return loaded;
}

}  // namespace

std::unique_ptr<SphinxDecoder> SphinxDecoder::open(const LanguageSetup& setup) {
    return open(setup, false);
}

std::unique_ptr<SphinxDecoder> SphinxDecoder::openForDictation(const LanguageSetup& setup) {
    if (!setup.dictation) return nullptr;
    auto decoder = open(setup, true);
    if (!decoder) return nullptr;
    useSearchSettings(decoder->decoder_, kDictationSearch);
    if (!loadDictation(decoder->decoder_, setup)) return nullptr;
    return decoder;
}

std::unique_ptr<SphinxDecoder> SphinxDecoder::open(const LanguageSetup& setup, bool dictation) {
    if (!setup.files.usable()) return nullptr;
    std::optional<PronunciationDictionary> dictionary;
    if (!dictation) {
        dictionary = PronunciationDictionary::open(setup.files.dictionary);
        if (!dictionary) return nullptr;
    }
    std::lock_guard lock(decoderLifetimeMutex);
    ps_decoder_t* decoder = newDecoder(setup, false);
    // The phone loop gets a decoder of its own: the phrase decoder changes its beams.
    ps_decoder_t* reference = decoder ? newDecoder(setup, true) : nullptr;
    auto mean = reference ? UtteranceMean::like(decoder) : nullptr;
    if (mean == nullptr || ps_set_allphone(reference, "phones", nullptr) != 0 ||
        ps_set_search(reference, "phones") != 0) {
        mean.reset();
        if (reference) ps_free(reference);
        if (decoder) ps_free(decoder);
        return nullptr;
    }
    return std::unique_ptr<SphinxDecoder>(
        new SphinxDecoder(decoder, reference, std::move(mean), setup, std::move(dictionary)));
}

SphinxDecoder::SphinxDecoder(ps_decoder_s* decoder, ps_decoder_s* reference,
                             std::unique_ptr<UtteranceMean> mean, LanguageSetup setup,
                             std::optional<PronunciationDictionary> dictionary)
    : decoder_(decoder),
      reference_(reference),
      loop_(reference, decoder),
      setup_(std::move(setup)),
      dictionary_(std::move(dictionary)),
      words_([this](const std::string& phrase) { return pronunciations(phrase); },
             [this](const std::string& name, const std::vector<std::string>& pronunciations) {
                 return addWord(name, pronunciations);
             }),
      searches_(decoder),
      fillers_(fillerWords(setup_.files.acousticModel)),
      mean_(std::move(mean)) {}

SphinxDecoder::~SphinxDecoder() {
    reset();
    std::lock_guard lock(decoderLifetimeMutex);
    mean_.reset();
    ps_free(reference_);
    ps_free(decoder_);
}

bool SphinxDecoder::listenForPhrases(const std::vector<std::string>& phrases, int strictness) {
    endUtterance();
    if (!dictionary_) {
        listenForNothing();
        return false;
    }
    // Each phrase is one word of the dictionary, so the decoder's result names it exactly.
    std::vector<PhraseWords::Number> list;
    std::vector<bool> listed;
    for (const std::string& phrase : phrases) {
        const auto word = words_.wordFor(phrase);
        if (!word) continue;
        listed.resize(words_.size());
        if (listed[*word]) continue;
        listed[*word] = true;
        list.push_back(*word);
    }
    useSearchSettings(decoder_, kPhraseSearch);
    const PhraseSearches::Searches searches =
        list.empty() ? PhraseSearches::Searches{}
                     : searches_.searchFor(list, {competingNamesFor(phrases),
                                                  kCompetingWordProbability, "<sil>", fillers_});
    if (searches.search.empty()) {
        listenForNothing();
        return false;
    }
    listed_ = std::move(listed);
    phrasesAlone_ = searches.phrasesAlone;
    lowestConfidence_ = lowestConfidenceFor(strictness);
    return activate(searches.search);
}

std::vector<std::string> SphinxDecoder::pronunciations(const std::string& phrase) const {
    DictionaryLookup lookup = [this](const std::string& name) { return dictionary_->phones(name); };
    return phrasePronunciations(phrase, lookup, setup_.mandarinModel);
}

std::vector<std::string> SphinxDecoder::competingNamesFor(const std::vector<std::string>& phrases) {
    // The words are English: a Mandarin model, or Chinese phrases on the English model, get none;
    // nor does a long list, which competes with itself.
    if (setup_.mandarinModel || phrases.size() > kMostPhrasesWithCompetingWords ||
        std::any_of(phrases.begin(), phrases.end(), isChinesePhrase))
        return {};
    DictionaryLookup lookup = [this](const std::string& name) { return dictionary_->phones(name); };
    std::vector<std::string> names;
    for (const CompetingWord& competing : competingWords(phrases, lookup)) {
        const std::string name = "orvoca_other_" + competing.word;
        if (competingWordOf_.count(name) == 0) {
            if (ps_add_word(decoder_, name.c_str(), competing.phones.c_str(), FALSE) < 0) continue;
            competingWordOf_[name] = competing.word;
        }
        names.push_back(name);
    }
    return names;
}

bool SphinxDecoder::addWord(const std::string& name,
                            const std::vector<std::string>& pronunciations) {
    if (ps_add_word(decoder_, name.c_str(), pronunciations.front().c_str(), FALSE) < 0)
        return false;
    // Other readings are the word's alternative pronunciations, name(2) and on, which the
    // grammar search tries as well.
    for (size_t i = 1; i < pronunciations.size(); ++i) {
        const std::string alternative = name + "(" + std::to_string(i + 1) + ")";
        ps_add_word(decoder_, alternative.c_str(), pronunciations[i].c_str(), FALSE);
    }
    return true;
}

bool SphinxDecoder::listenForDictation() {
    endUtterance();
    if (dictionary_) {
        listenForNothing();
        return false;
    }
    listed_.clear();
    phrasesAlone_.clear();
    return activate("dictation");
}

void SphinxDecoder::listenForNothing() {
    endUtterance();
    listed_.clear();
    phrasesAlone_.clear();
    activeSearch_.clear();
}

bool SphinxDecoder::activate(const std::string& search) {
    if (ps_set_search(decoder_, search.c_str()) != 0) {
        activeSearch_.clear();
        return false;
    }
    activeSearch_ = search;
    return true;
}

bool SphinxDecoder::hearingSpeech() const {
    return inSpeech_ || (!meanGiven_ && mean_->frames() > 0);
}

std::optional<std::string> SphinxDecoder::process(const int16_t* samples, size_t count) {
    if (activeSearch_.empty()) return std::nullopt;
    mean_->feed(atModelRate(aheadHalfRate_, samples, count));
    if (meanGiven_) {
        // The estimate goes on to take in the speech as it comes.
        if (inSpeech_) giveMean();
        auto text = decode(samples, count);
        // Speech the search did not take for an utterance: the next one gets its own mean.
        if (!text && !inSpeech_ && mean_->speechEnded()) holdForTheNextMean();
        return text;
    }
    held_.insert(held_.end(), samples, samples + count);
    if (mean_->known()) {
        giveMean();
        meanGiven_ = true;
        return decodeHeld();
    }
    // Before speech only the lead-in is held, so a long silence costs neither memory nor time.
    const auto kept = static_cast<size_t>(kKeptBeforeSpeechSeconds * kRecognizerSampleRate);
    if (mean_->frames() > 0 || held_.size() <= kept) return std::nullopt;
    const size_t older = held_.size() - kept;
    auto text = decode(held_.data(), older);
    held_.erase(held_.begin(), held_.begin() + static_cast<long>(older));
    return text;
}

std::vector<int16_t> SphinxDecoder::atModelRate(HalfRate& halfRate, const int16_t* samples,
                                                size_t count) const {
    if (setup_.sampleRate == kRecognizerSampleRate) return {samples, samples + count};
    std::vector<int16_t> halved;
    halfRate.feed(samples, count, halved);
    return halved;
}

std::optional<std::string> SphinxDecoder::decodeHeld() {
    std::vector<int16_t> audio;
    audio.swap(held_);
    // Steps shorter than the end-of-speech window: an utterance cannot begin and end in one.
    const auto step = static_cast<size_t>(kHeldStepSeconds * kRecognizerSampleRate);
    for (size_t at = 0; at < audio.size(); at += step) {
        const size_t count = std::min(step, audio.size() - at);
        if (auto text = decode(audio.data() + at, count)) {
            held_.assign(audio.begin() + static_cast<long>(at + count), audio.end());
            return text;
        }
    }
    return std::nullopt;
}

void SphinxDecoder::giveMean() {
    mean_->applyTo(decoder_);
    mean_->applyTo(reference_);
}

void SphinxDecoder::holdForTheNextMean() {
    meanGiven_ = false;
    utteranceAudio_.clear();
    mean_->nextUtterance();
}

std::optional<std::string> SphinxDecoder::decode(const int16_t* samples, size_t count) {
    if (!uttStarted_) {
        if (!startUtteranceWithEveryFrame(decoder_)) return std::nullopt;
        loop_.startUtterance();
        uttStarted_ = true;
        inSpeech_ = false;
        speechSamples_ = 0;
        levels_.reset();
    }
    heardSamples_ += count;
    voicing_.feed(samples, count);
    levels_.feed(samples, count);
    if (meanGiven_) utteranceAudio_.insert(utteranceAudio_.end(), samples, samples + count);
    const std::vector<int16_t> model = atModelRate(halfRate_, samples, count);
    // Dictation has no use for the loop's score.
    const bool searchLoop = measureEveryPhrase_ ||
                            (activeSearch_ != "dictation" &&
                             speechSamples_ < kLoopSearchedAsHeardSeconds * kRecognizerSampleRate);
    auto loop = [&] { loop_.hear(model.data(), model.size(), searchLoop); };
    // Held audio comes at once and waits to be heard: the two searches share the work.
    std::future<void> loopDone;
    if (searchLoop && count >= kHeldStepSeconds * kRecognizerSampleRate) {
        try {
            loopDone = std::async(std::launch::async, loop);
        } catch (const std::system_error&) {
        }
    }
    ps_process_raw(decoder_, model.data(), model.size(), FALSE, FALSE);
    if (loopDone.valid()) {
        loopDone.wait();
    } else {
        loop();
    }
    if (ps_get_in_speech(decoder_) != 0) {
        inSpeech_ = true;
        speechSamples_ += count;
        // Over other voices the detector hears speech on and on; the phrase has ended once its
        // own level has fallen away for as long as the detector's silence.
        const bool fallenAway = levels_.quietSeconds(kFallenBelowPeakDb) >= kEndingQuietSeconds;
        if (!fallenAway && speechSamples_ < kLongestUtteranceSeconds * kRecognizerSampleRate)
            return std::nullopt;
    } else if (!inSpeech_) {
        return std::nullopt;
    }
    return finishUtterance();
}

std::string SphinxDecoder::finishUtterance() {
    ps_end_utt(decoder_);
    uttStarted_ = false;
    inSpeech_ = false;
    const double voiced = voicing_.voicedSeconds();
    const double start = double(utteranceStart_) / kRecognizerSampleRate;
    const double length = double(heardSamples_ - utteranceStart_) / kRecognizerSampleRate;
    const bool fromStreamStart = utteranceStart_ == streamStart_;
    // The next utterance, and the voicing meter's count, start here.
    utteranceStart_ = heardSamples_;
    const auto firstVoiced = voicing_.firstVoiced();
    double quietBefore = firstVoiced && lastVoiceEnd_ ? start + *firstVoiced - *lastVoiceEnd_ : 1e9;
    const double leastQuiet = leastQuietBefore(lastVoiceWasCommand_);
    double previousVoiceLevel = lastVoiceLevel_;
    // Before voice heard from the stream's first moment there may have been talk, not the pause a
    // command needs: it is judged as voice right before, as loud as those first frames.
    if (fromStreamStart && firstVoiced && *firstVoiced < kVoiceAtOnceSeconds) {
        quietBefore = 0;
        previousVoiceLevel = voicing_.voicedLevelWithin(0, 2 * kVoiceAtOnceSeconds).value_or(-1e9);
    }
    if (voiced >= kLeastVoicedSeconds) {
        lastVoiceEnd_ = start + *voicing_.lastVoiced();
        lastVoiceLevel_ = voicing_.voicedLevelWithin(0, length).value_or(-1e9);
        lastVoiceWasCommand_ = false;
    }
    const VoicingMeter voicing = voicing_;
    voicing_.reset();
    auto judged = [&](const Hearing& hearing) {
        return judge(voicing, voiced, quietBefore, previousVoiceLevel, leastQuiet, hearing);
    };
    // The audio the searches heard since the mean was given: the end of the utterance.
    const double heardFrom = length - double(utteranceAudio_.size()) / kRecognizerSampleRate;
    std::string text;
    if (const auto phrase = phraseOverOtherVoices(voicing, heardFrom)) {
        loop_.endUtterance();
        // Over a background far quieter than the phrase (other people talking, a radio) the
        // grammar draws the phrase out into the voices around it. Heard again with the audio
        // around the phrase turned down, the phrase stands alone, as in a quiet room.
        const double from =
            std::max(heardFrom, phrase->start - kKeptAroundPhraseSeconds - kQuietenedBeforeSeconds);
        const double until =
            std::min(length, phrase->end + kKeptAroundPhraseSeconds + kQuietenedAfterSeconds);
        auto at = [&](double seconds) {
            const auto index = static_cast<size_t>((seconds - heardFrom) * kRecognizerSampleRate);
            return utteranceAudio_.begin() +
                   static_cast<long>(std::min(index, utteranceAudio_.size()));
        };
        const LevelStretch kept{phrase->start - kKeptAroundPhraseSeconds,
                                phrase->end + kKeptAroundPhraseSeconds};
        hearAgain(quietenedOutside({at(from), at(until)}, from, kept, kQuietenedByDb), true);
        text = judged({until, phrase});
        loop_.endUtterance();
    } else {
        text = judged({length, std::nullopt});
        loop_.endUtterance();
        auto judgedWhole = [&] { return judged({length, std::nullopt}); };
        auto otherWord = [&] { judged({length, std::nullopt, true}); };
        if (!utteranceAudio_.empty()) text = judgedOnTheWholeMean(text, judgedWhole, otherWord);
    }
    holdForTheNextMean();
    return text;
}

std::string SphinxDecoder::judgedOnTheWholeMean(std::string text,
                                                const std::function<std::string()>& judged,
                                                const std::function<void()>& judgedOtherWord) {
    // The utterance was heard with an early estimate of its mean. A phrase the rules turned down,
    // or a word that competes with the phrases, is heard again with the mean of the whole
    // utterance before it is given up.
    if (text.empty() && !judgement_.phrase.empty()) {
        hearAgain(utteranceAudio_, false);
        text = judged();
        loop_.endUtterance();
    } else if (!text.empty() && !phrasesAlone_.empty() &&
               judgement_.confidence < kLeastConfidenceUnchecked) {
        // With the early estimate, a short common word can pass for the phrase it sounds like:
        // heard with the whole mean, it is found as itself.
        const Judgement first = judgement_;
        hearAgain(utteranceAudio_, false);
        judgedOtherWord();
        loop_.endUtterance();
        if (otherWordAlone()) {
            text.clear();
            lastVoiceWasCommand_ = false;
        } else {
            judgement_ = first;
        }
    }
    // A competing word that leaves some voice beside it was not what was said: a phrase said word
    // by word, whose pause its one dictionary word cannot hold, fits the word and a filler best.
    // The phrases alone say which phrase it was, if any.
    const bool someVoiceBeside = judgement_.voicedOutside <= kMostVoiceBesideOtherWordOfAPhrase;
    if (judgement_.rejectedBy == "other word" && !otherWordAlone() && someVoiceBeside) {
        const std::string search = activeSearch_;
        if (activate(phrasesAlone_)) {
            hearAgain(utteranceAudio_, false);
            text = judged();
            loop_.endUtterance();
        }
        activate(search);
    }
    return text;
}

std::optional<LevelStretch> SphinxDecoder::phraseOverOtherVoices(const VoicingMeter& voicing,
                                                                 double heardFrom) const {
    if (activeSearch_ == "dictation" || utteranceAudio_.empty()) return std::nullopt;
    const auto stretch = levels_.loudStretch();
    if (!stretch || stretch->end <= heardFrom) return std::nullopt;
    const double around = levels_.levelOutside(stretch->start, stretch->end) -
                          levels_.levelWithin(stretch->start, stretch->end);
    if (!isBackground(around, levels_.spreadOutside(stretch->start, stretch->end)))
        return std::nullopt;
    // A room's steady hiss or hum needs no second hearing; other people's voices do.
    const double voicedAround = voicing.voicedSecondsOutside(
        stretch->start - kKeptAroundPhraseSeconds, stretch->end + kKeptAroundPhraseSeconds);
    if (voicedAround < kLeastOtherVoicesSeconds) return std::nullopt;
    return stretch;
}

void SphinxDecoder::hearAgain(const std::vector<int16_t>& audio, bool loopAtOnce) {
    giveMean();
    HalfRate halfRate;
    const std::vector<int16_t> model = atModelRate(halfRate, audio.data(), audio.size());
    startUtteranceWithEveryFrame(decoder_);
    loop_.startUtterance();
    auto loop = [&] {
        loop_.hearWhole(model.data(), model.size(), loopAtOnce || measureEveryPhrase_);
    };
    // The loop searching beside the phrase search: its score is wanted at once.
    std::future<void> loopDone;
    if (loopAtOnce) {
        try {
            loopDone = std::async(std::launch::async, loop);
        } catch (const std::system_error&) {
        }
    }
    ps_process_raw(decoder_, model.data(), model.size(), FALSE, TRUE);
    ps_end_utt(decoder_);
    if (loopDone.valid()) {
        loopDone.wait();
    } else {
        loop();
    }
}

std::string SphinxDecoder::judge(const VoicingMeter& voicing, double voiced, double quietBefore,
                                 double previousVoiceLevel, double leastQuiet,
                                 const Hearing& hearing) {
    judgement_ = {};
    int32 score = 0;
    const char* hyp = ps_get_hyp(decoder_, &score);
    if (hyp == nullptr) return {};
    std::istringstream split(hyp);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(withoutAlternateMark(word));
    if (activeSearch_ == "dictation") {
        std::string text;
        // Chinese is written without spaces between its words.
        const char* gap = setup_.mandarinModel ? "" : " ";
        for (const std::string& word : words) text += (text.empty() ? "" : gap) + word;
        return text;
    }
    if (words.size() != 1) return {};
    Judgement& j = judgement_;
    if (const auto other = competingWordOf_.find(words.front()); other != competingWordOf_.end()) {
        j.phrase = other->second;
        j.rejectedBy = "other word";
        // The voice the word leaves beside it, as for a phrase in a quiet room.
        const auto span = spanOf(decoder_, words.front());
        if (!span) return {};
        const LevelStretch said =
            secondsOfSpan(*span, pathScore(decoder_, *span).lastFrame, hearing.until);
        j.voicedOutside = voicing.voicedSecondsOutside(
            said.start, said.end, speakerLevelFor(voicing, said, std::nullopt));
        return {};
    }
    const auto word = PhraseWords::wordNamed(words.front());
    if (hearing.otherWordOnly || !word || *word >= listed_.size() || !listed_[*word]) return {};
    j.phrase = words_.phrase(*word);
    j.voicedSeconds = voiced;
    j.toneSeconds = voicing.toneSeconds();
    j.phones = words_.phones(*word);
    const auto span = spanOf(decoder_, words.front());
    if (!span) {
        j.rejectedBy = "no span";
        return {};
    }
    j.secondsPerPhone = span->frames() * kSecondsPerFrame / j.phones;
    j.quietBefore = quietBefore;
    // Judged on the phrase's own frames: a whole-utterance score would mix in the silence and
    // fillers around it, which fit both searches alike.
    const PathScore phrase = pathScore(decoder_, *span);
    const LevelStretch said = secondsOfSpan(*span, phrase.lastFrame, hearing.until);
    const double start = said.start, end = said.end;
    if (hearing.loud) {
        j.overOtherVoices = true;
        j.loudBefore = start - hearing.loud->start;
    }
    j.levelAround = levels_.levelOutside(start, end) - levels_.levelWithin(start, end);
    // Over other voices the room is what lies outside the phrase's loud stretch too: the quieter
    // edges of the phrase beside its span are not the room.
    const LevelStretch room = hearing.loud ? LevelStretch{std::min(start, hearing.loud->start),
                                                          std::max(end, hearing.loud->end)}
                                           : LevelStretch{start, end};
    j.spreadAround = levels_.spreadOutside(room.start, room.end);
    std::optional<double> background;
    if (isBackground(j.levelAround, j.spreadAround))
        background = levels_.typicalOutside(start, end);
    const double loudVoice = speakerLevelFor(voicing, said, background);
    j.voicedOutside = voicing.voicedSecondsOutside(start, end, loudVoice);
    if (previousVoiceLevel < loudVoice) j.quietBefore = 1e9;
    if (!measureEveryPhrase_) {
        j.rejectedBy =
            rejectingRuleWhateverTheLoop(j, span->frames(), lowestConfidence_, leastQuiet);
        if (!j.rejectedBy.empty()) return {};
    }
    ps_decoder_t* loopDecoder = loop_.result();
    if (loopDecoder == nullptr) {
        j.rejectedBy = "no loop";
        return {};
    }
    const PathScore loop = pathScore(loopDecoder, *span);
    j.measuredAgainstLoop = true;
    j.confidence = (phrase.overSpan - loop.overSpan) / span->frames();
    // The syllables heard are counted on the English model's phones (the mapped route).
    if (!setup_.mandarinModel) {
        j.syllables = chineseSyllables(j.phrase);
        j.syllablesHeard = syllablesOnPath(loopDecoder, span->first, span->last);
    }
    j.surroundFrames = loop.frames - span->frames();
    if (j.surroundFrames >= kFewestSurroundFrames)
        j.surround =
            ((phrase.total - phrase.overSpan) - (loop.total - loop.overSpan)) / j.surroundFrames;
    j.rejectedBy = rejectingRule(j, span->frames(), lowestConfidence_, leastQuiet);
    if (!j.rejectedBy.empty()) return {};
    lastVoiceWasCommand_ = true;
    return std::string(words_.phrase(*word));
}

bool SphinxDecoder::otherWordAlone() const {
    return judgement_.rejectedBy == "other word" &&
           judgement_.voicedOutside <= kMostVoiceBesideOtherWord;
}

void SphinxDecoder::reset() {
    endUtterance();
    // Nor does the front ends' noise estimate carry over: an utterance of the new stretch is
    // heard as it would be by a decoder just made.
    ps_start_stream(decoder_);
    ps_start_stream(reference_);
    mean_->newStream();
    streamStart_ = heardSamples_;
    lastVoiceEnd_.reset();
    lastVoiceLevel_ = -1e9;
    lastVoiceWasCommand_ = false;
}

void SphinxDecoder::endUtterance() {
    if (uttStarted_) ps_end_utt(decoder_);
    loop_.endUtterance();
    held_.clear();
    holdForTheNextMean();
    mean_->reset();
    voicing_.reset();
    halfRate_.reset();
    aheadHalfRate_.reset();
    utteranceStart_ = heardSamples_;
    uttStarted_ = false;
    inSpeech_ = false;
}

}  // namespace orvoca::speech
