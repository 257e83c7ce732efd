// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One PocketSphinx decoder: a phrase grammar checked against a free phone loop, or dictation, over
// 16 kHz mono 16-bit audio (brought to 8 kHz for telephone-band models), with end-of-utterance
// detection. Used by one thread at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/speech/half_rate.h"
#include "platform/linux/speech/speech_models.h"
#include "platform/linux/speech/utterance_mean.h"
#include "platform/linux/speech/voicing_meter.h"

struct ps_decoder_s;

namespace orvoca::speech {

class SphinxDecoder {
public:
    // Nothing when the model cannot be loaded.
    static std::unique_ptr<SphinxDecoder> open(const LanguageSetup& setup);
    ~SphinxDecoder();
    SphinxDecoder(const SphinxDecoder&) = delete;
    SphinxDecoder& operator=(const SphinxDecoder&) = delete;

    // Listens for exactly these phrases. A result is rejected when, over the frames the phrase
    // takes, it scores too far below a free phone loop (`strictness` 0..100 sets how far), when
    // the audio around it fits silence much worse than the phone loop (more speech than the
    // phrase), when it is said far too slowly for its phones, or when nothing in it is voiced.
    // False when not one phrase can be pronounced (then nothing is listened for).
    bool listenForPhrases(const std::vector<std::string>& phrases, int strictness);
    // Free dictation with the language model; false when the model has none.
    bool listenForDictation();
    // Drops any search: audio is taken and nothing is reported.
    void listenForNothing();

    // Feeds audio. When an utterance ends, gives its text: a listed phrase exactly as listed,
    // dictated words, or "" when it was rejected as out of grammar or noise.
    std::optional<std::string> process(const int16_t* samples, size_t count);
    // True while an utterance is being heard (a search change then waits for its end).
    bool hearingSpeech() const;
    // Ends any utterance without a result.
    void reset();

    // Words added to the model's dictionary so far (one per distinct phrase ever listed).
    size_t addedWords() const { return addedWords_; }
    // Audio held back from the search until the utterance's mean is known, at the model's rate.
    size_t keptSamples() const { return held_.size(); }

private:
    SphinxDecoder(ps_decoder_s* decoder, ps_decoder_s* reference,
                  std::unique_ptr<UtteranceMean> mean, LanguageSetup setup);
    struct PhraseWord {
        std::string word;
        int phones = 0;
    };
    // Gives both searches audio whose utterance already has its mean.
    std::optional<std::string> decode(const int16_t* samples, size_t count);
    std::optional<std::string> decodeHeld();
    // Both searches take the current utterance's mean as their channel normalisation.
    void giveMean();
    void holdForTheNextMean();
    std::string finishUtterance();
    bool activate(const std::string& search);
    // The dictionary word of a phrase, added the first time; nothing when it cannot be said.
    const PhraseWord* wordFor(const std::string& phrase);

    ps_decoder_s* decoder_;
    // A free phone loop over the same audio: the score a phrase must come close to.
    ps_decoder_s* reference_;
    double lowestConfidence_ = 0;
    LanguageSetup setup_;
    std::map<std::string, std::string> phraseOfWord_;
    std::map<std::string, int> phoneCount_;
    std::string activeSearch_;
    unsigned grammarCount_ = 0;
    std::map<std::string, std::optional<PhraseWord>> wordOfPhrase_;
    size_t addedWords_ = 0;
    std::unique_ptr<UtteranceMean> mean_;
    // From shortly before an utterance's speech until its mean is known, at the model's rate.
    std::vector<int16_t> held_;
    bool meanGiven_ = false;
    HalfRate halfRate_;  // for 8 kHz models
    std::vector<int16_t> halved_;
    VoicingMeter voicing_;
    bool uttStarted_ = false;
    bool inSpeech_ = false;
    size_t speechSamples_ = 0;
};

}  // namespace orvoca::speech
