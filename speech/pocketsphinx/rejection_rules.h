// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules that turn down a phrase the grammar found, with the limits they were tuned to. A
// grammar always finds some phrase; these say whether it was said as a command.

#include <optional>
#include <string>

namespace orvoca::speech {

// Each frame of the decoders is 10 ms.
inline constexpr double kSecondsPerFrame = 0.01;

// A phrase needs at least this much voiced sound; noise alone has none. An utterance with less
// is no voice either for the pause a command needs before it.
inline constexpr double kLeastVoicedSeconds = 0.09;
// Voiced sound that is mostly pure tone (a beep, a whistle) is no voice either.
inline constexpr double kMostToneShare = 0.8;

// More voice than this beside the phrase in its utterance: the phrase was part of a sentence.
inline constexpr double kMostVoiceBesideSeconds = 0.25;

// Around the phrase the grammar has only silence and fillers: the surround score is judged only
// when this many frames surround the phrase.
inline constexpr int kFewestSurroundFrames = 10;

// How the last utterance of a phrase list was judged: the phrase the grammar found, the rule
// that rejected it (empty when it was accepted) and the measures the rules look at.
struct PhraseJudgement {
    std::string phrase;
    std::string rejectedBy;
    double confidence = 0;  // phrase minus phone loop, per frame of the phrase
    double surround = 0;    // the same over the frames around it (0 when too few)
    int surroundFrames = 0;
    double secondsPerPhone = 0;
    double voicedSeconds = 0;
    double toneSeconds = 0;    // of those, a pure tone
    double voicedOutside = 0;  // voiced seconds of the utterance beside the phrase
    double quietBefore = 0;    // seconds without voice before it (large at the start)
    double levelAround = 0;    // dB of the audio around the phrase against the phrase's own
    double spreadAround = 0;   // dB from the mean around it down to its quietest tenth
    // Over other voices: seconds from the start of the utterance's loud stretch (the speaker's
    // voice over the room) to the start of the phrase; 0 elsewhere.
    double loudBefore = 0;
    bool overOtherVoices = false;  // heard a second time, the room around it turned down
    int phones = 0;
    // The phrase's syllables where they are known (Chinese: one per character), otherwise 0; and
    // how many the phone loop heard over it.
    int syllables = 0;
    int syllablesHeard = 0;
    // Whether confidence and surround were measured: not when the other rules turn the phrase
    // down already.
    bool measuredAgainstLoop = false;
};

// Whether the audio around a phrase is a background (other people talking, a radio, a fan) rather
// than more of the sentence: far quieter than the phrase and going on without pauses.
// `levelAround` and `spreadAround` as in PhraseJudgement.
bool isBackground(double levelAround, double spreadAround);

// The level from which voice around a phrase is the speaker's own, not other people's: only voice
// that loud is voice beside the phrase or voice before it. `phraseVoice` is the median level of
// the phrase's voiced sound; `backgroundLevel` the level the background around it mostly has,
// given only where there is one (isBackground). In dB.
double leastSpeakerLevel(double phraseVoice, std::optional<double> backgroundLevel);

// The syllables of a phrase written in Chinese characters, one per character; 0 for a phrase
// with other letters or digits, whose syllables are not known.
int chineseSyllables(const std::string& phrase);

// The lowest confidence a phrase of ten phones needs: strictness 0 accepts nearly anything,
// 50 is the tuned default, 100 takes only clear phrases.
double lowestConfidenceFor(int strictness);

// The pause without voice a command needs before it: shorter right after a command, so that
// commands can follow each other quickly.
double leastQuietBefore(bool afterCommand);

// The rule that turns the phrase down ("voicing", "slow", "confidence", "one syllable",
// "surround", "noise", "voice beside", "speech before", "quiet before", "few syllables"); empty
// when it is accepted. `spanFrames` is the phrase's length in frames. (Where the grammar found a
// word that competes with the phrases instead, the decoder's verdict is "other word".) Confidence,
// the syllables heard and surround only ever turn a phrase down by being too low: the decoder
// relies on that to skip measuring them where another rule turns the phrase down.
std::string rejectingRule(const PhraseJudgement& judgement, int spanFrames, double lowestConfidence,
                          double leastQuiet);

// A rule's name as the user reads it, the name in brackets ("置信度不够（confidence）").
std::string rejectingRuleDescription(const std::string& rule);

}  // namespace orvoca::speech
