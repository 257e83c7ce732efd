// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One PocketSphinx decoder: a phrase grammar checked against a free phone loop, or dictation, over
// 16 kHz mono 16-bit audio (brought to 8 kHz for telephone-band models), with end-of-utterance
// detection. Used by one thread at a time. A decoder is made for phrases or for dictation: only
// dictation needs a dictionary (of its language model's words) and the language model in memory.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "speech/audio/half_rate.h"
#include "speech/audio/utterance_levels.h"
#include "speech/audio/voicing_meter.h"
#include "speech/pocketsphinx/phone_loop.h"
#include "speech/pocketsphinx/phrase_searches.h"
#include "speech/pocketsphinx/phrase_words.h"
#include "speech/pocketsphinx/rejection_rules.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/utterance_mean.h"
#include "speech/pronunciation/pronunciation_dictionary.h"

struct ps_decoder_s;

namespace orvoca::speech {

class SphinxDecoder {
public:
    // A decoder for phrase lists; nothing when the model cannot be loaded.
    static std::unique_ptr<SphinxDecoder> open(const LanguageSetup& setup);
    // A decoder for dictation; nothing when the model or its language model cannot be loaded.
    static std::unique_ptr<SphinxDecoder> openForDictation(const LanguageSetup& setup);
    ~SphinxDecoder();
    SphinxDecoder(const SphinxDecoder&) = delete;
    SphinxDecoder& operator=(const SphinxDecoder&) = delete;

    // Listens for exactly these phrases. A result is rejected when, over the frames the phrase
    // takes, it scores too far below a free phone loop (`strictness` 0..100 sets how far; short
    // phrases get more room, long ones less), when the audio around it fits silence much worse
    // than the phone loop or is voiced (more speech than the phrase), when it follows other
    // voice without a pause (talk, not a command), when it is said far too slowly for its
    // phones, or when nothing in it is voiced.
    // False when not one phrase can be pronounced or this is a dictation decoder (then nothing
    // is listened for).
    bool listenForPhrases(const std::vector<std::string>& phrases, int strictness);
    // Free dictation with the language model; false for a phrase decoder.
    bool listenForDictation();
    // Drops any search: audio is taken and nothing is reported.
    void listenForNothing();

    // Feeds audio. When an utterance ends, gives its text: a listed phrase exactly as listed,
    // dictated words, or "" when it was rejected as out of grammar or noise.
    std::optional<std::string> process(const int16_t* samples, size_t count);
    // True while an utterance is being heard (a search change then waits for its end).
    bool hearingSpeech() const;
    // Ends any utterance without a result; what follows is a new stretch of audio.
    void reset();

    // How the last utterance of a phrase list was judged (rejection_rules.h).
    using Judgement = PhraseJudgement;
    const Judgement& lastJudgement() const { return judgement_; }
    // The phone loop searches what it hears at once only for the first seconds of an utterance,
    // and the rest only for a phrase that the other rules let pass: the judgement of a phrase
    // they turn down lacks its measures. With this set the loop searches everything as it hears
    // and measures every phrase found, as for tuning the rules: slower, with the same results.
    void measureEveryPhrase(bool every) { measureEveryPhrase_ = every; }

    // Words added to the model's dictionary so far (one per distinct phrase ever listed).
    size_t addedWords() const { return words_.size(); }
    // Audio held back from the search until the utterance's mean is known, at 16 kHz.
    size_t keptSamples() const { return held_.size(); }

private:
    SphinxDecoder(ps_decoder_s* decoder, ps_decoder_s* reference,
                  std::unique_ptr<UtteranceMean> mean, LanguageSetup setup,
                  std::optional<PronunciationDictionary> dictionary);
    static std::unique_ptr<SphinxDecoder> open(const LanguageSetup& setup, bool dictation);
    // Gives both searches audio whose utterance already has its mean.
    std::optional<std::string> decode(const int16_t* samples, size_t count);
    std::optional<std::string> decodeHeld();
    // The samples at the model's rate, through this half-rate filter when it is 8 kHz.
    std::vector<int16_t> atModelRate(HalfRate& halfRate, const int16_t* samples,
                                     size_t count) const;
    // Both searches take the current utterance's mean as their channel normalisation.
    void giveMean();
    void holdForTheNextMean();
    std::string finishUtterance();
    // The verdict on the utterance the searches last heard: the phrase, or "" when rejected.
    // The audio the searches last heard: where it ends, in seconds of the utterance, and the loud
    // stretch of a phrase heard again over other voices.
    // `otherWordOnly`: only a competing word is judged, a phrase is not.
    struct Hearing {
        double until = 0;
        std::optional<LevelStretch> loud;
        bool otherWordOnly = false;
    };
    // `leastQuiet`: the quiet before it that a command needs; `previousVoiceLevel`: the level of
    // the voice that quiet was measured from.
    std::string judge(const VoicingMeter& voicing, double voiced, double quietBefore,
                      double previousVoiceLevel, double leastQuiet, const Hearing& hearing);
    // The loud stretch of the utterance just ended when it is a phrase said over other people
    // talking, in the audio the searches heard from `heardFrom` on (seconds of the utterance).
    std::optional<LevelStretch> phraseOverOtherVoices(const VoicingMeter& voicing,
                                                      double heardFrom) const;
    // Both searches hear this audio of the utterance again, with the mean of all of it; the loop's
    // utterance stays open for the judgement. `loopAtOnce`: the loop searches beside the phrase
    // search, where its score will most likely be wanted; otherwise only when it is.
    void hearAgain(const std::vector<int16_t>& audio, bool loopAtOnce);
    // Ends any utterance without a result, in the same stretch of audio.
    void endUtterance();
    bool activate(const std::string& search);
    std::vector<std::string> pronunciations(const std::string& phrase) const;
    // The dictionary names of the common words that compete with these phrases
    // (competing_words.h), added to the dictionary the first time; none for other lists.
    std::vector<std::string> competingNamesFor(const std::vector<std::string>& phrases);
    // Whether the last judgement found a competing word that explains the utterance alone.
    bool otherWordAlone() const;
    // The verdict on an utterance, `text` as first judged by `judged`, after hearing it again
    // with the mean of all of it where that may change the verdict; `judgedOtherWord` judges
    // only whether a competing word was found.
    std::string judgedOnTheWholeMean(std::string text, const std::function<std::string()>& judged,
                                     const std::function<void()>& judgedOtherWord);
    bool addWord(const std::string& name, const std::vector<std::string>& pronunciations);

    ps_decoder_s* decoder_;
    // A free phone loop over the same audio: the score a phrase must come close to.
    ps_decoder_s* reference_;
    PhoneLoop loop_;
    bool measureEveryPhrase_ = false;
    double lowestConfidence_ = 0;
    LanguageSetup setup_;
    // The pronunciations of phrase words, looked up in the file; nothing for dictation, whose
    // decoder holds the dictionary of its language model's words.
    std::optional<PronunciationDictionary> dictionary_;
    PhraseWords words_;
    PhraseSearches searches_;
    // The model's filler words, which a grammar with competing words places itself.
    std::vector<std::string> fillers_;
    // The competing words added so far: the dictionary name -> the word.
    std::map<std::string, std::string> competingWordOf_;
    // The current list's phrases without the competing words; empty when none compete.
    std::string phrasesAlone_;
    // The words of the phrase list listened for, by number.
    std::vector<bool> listed_;
    std::string activeSearch_;
    std::unique_ptr<UtteranceMean> mean_;
    // From shortly before an utterance's speech until its mean is known.
    std::vector<int16_t> held_;
    bool meanGiven_ = false;
    // What the searches heard of the utterance since its mean was first given, for a second
    // hearing with the mean of all of it.
    std::vector<int16_t> utteranceAudio_;
    // For 8 kHz models: the audio the search hears, and the same audio as the mean hears it
    // ahead of the search.
    HalfRate halfRate_;
    HalfRate aheadHalfRate_;
    VoicingMeter voicing_;
    UtteranceLevels levels_;
    bool uttStarted_ = false;
    bool inSpeech_ = false;
    size_t speechSamples_ = 0;
    // Audio the search has heard in all and where the utterance began, at 16 kHz; where the
    // last voiced utterance's voice ended, in seconds of that audio, and whether it was a command.
    size_t heardSamples_ = 0;
    size_t utteranceStart_ = 0;
    size_t streamStart_ = 0;  // where the audio began anew (reset)
    std::optional<double> lastVoiceEnd_;
    double lastVoiceLevel_ = -1e9;  // the median level of its voiced frames, dB
    bool lastVoiceWasCommand_ = false;
    Judgement judgement_;
};

}  // namespace orvoca::speech
