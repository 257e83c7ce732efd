// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/rejection_rules.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace orvoca::speech {
namespace {

// A phrase said slower than this per phone is a longer sentence or a noise that the grammar
// forced onto it; short phrases may always take the shortest span, since people say a two-word
// command slowly, with a pause between its words.
constexpr double kSlowestSecondsPerPhone = 0.2;
constexpr double kShortestSlowSpanSeconds = 1.2;

// The score over a few frames strays further than over many, so a short phrase gets more room
// and a long one less, by this much per phone (counted up to 18 phones).
constexpr double kConfidencePerPhone = 1.25;
constexpr int kTypicalPhones = 10;
constexpr int kMostCountedPhones = 18;

// Every syllable of Mandarin has a vowel: a phrase of two or more syllables heard as one is a
// word of talk (喂, 呃) that the grammar drew out into a phrase.
constexpr int kLeastSyllablesOfLongerPhrases = 2;

// Where silence and fillers around the phrase fit the audio this much worse per frame than the
// phone loop, there was more speech than the phrase (a short phrase matched onto part of a
// sentence).
constexpr double kLowestSurroundConfidence = -20.0;

// Audio around the phrase this much quieter than the phrase is background (other voices, a
// radio), not more speech.
// A background goes on without pauses: its quietest tenth is within this of its mean.
constexpr double kBackgroundBelowDb = 7;
constexpr double kSteadiestBackgroundSpreadDb = 10;

// Voice this much quieter than the phrase's own is other people in the room, not the speaker
// going on. Over a background the speaker talks louder than the others: voice counts as the
// speaker's from halfway between the background and the phrase, where that is nearer the phrase.
constexpr double kOtherVoicesBelowDb = 8;

// Over other voices the speaker's voice is the utterance's loud stretch. A phrase that begins
// this far into it leaves the speaker's first syllable out: the grammar fitted a phrase onto the
// end of something else said. (A phrase's first consonant may lie just before the stretch, never
// this far inside it.)
constexpr double kMostLoudBeforeSeconds = 0.1;

// Over other voices the grammar fits a longer phrase onto a shorter one said (静音 said, 语音打字
// found): the phone loop hears this many syllables fewer over it than the phrase has. A phrase
// said is heard with at most one fewer.
constexpr int kMostSyllablesMissedOverVoices = 1;

// A command comes after a pause: a phrase heard sooner than this after other voice is a piece
// of talk (a phone call, a colleague), not a command. After a command a shorter pause will do;
// what comes sooner still is the rest of it.
constexpr double kQuietBeforeSeconds = 0.7;
constexpr double kQuietAfterCommandSeconds = 0.4;

}  // namespace

bool isBackground(double levelAround, double spreadAround) {
    return levelAround < -kBackgroundBelowDb && spreadAround < kSteadiestBackgroundSpreadDb;
}

double leastSpeakerLevel(double phraseVoice, std::optional<double> backgroundLevel) {
    double below = kOtherVoicesBelowDb;
    if (backgroundLevel)
        below = std::clamp((phraseVoice - *backgroundLevel) / 2, 0.0, kOtherVoicesBelowDb);
    return phraseVoice - below;
}

int chineseSyllables(const std::string& phrase) {
    int syllables = 0;
    for (size_t at = 0; at < phrase.size(); ++at) {
        const auto byte = static_cast<unsigned char>(phrase[at]);
        if (std::isalnum(byte)) return 0;
        // The common ideographs, U+4E00 to U+9FFF, lead with E4 to E9 in UTF-8.
        if (byte >= 0xe4 && byte <= 0xe9) ++syllables;
    }
    return syllables;
}

double lowestConfidenceFor(int strictness) {
    return -65.0 + 0.5 * strictness;
}

double leastQuietBefore(bool afterCommand) {
    return afterCommand ? kQuietAfterCommandSeconds : kQuietBeforeSeconds;
}

std::string rejectingRule(const PhraseJudgement& j, int spanFrames, double lowestConfidence,
                          double leastQuiet) {
    const int countedPhones = std::min(j.phones, kMostCountedPhones);
    if (j.voicedSeconds < kLeastVoicedSeconds || j.toneSeconds >= kMostToneShare * j.voicedSeconds)
        return "voicing";
    if (spanFrames * kSecondsPerFrame >
        std::max(kSlowestSecondsPerPhone * j.phones, kShortestSlowSpanSeconds))
        return "slow";
    if (j.confidence < lowestConfidence + kConfidencePerPhone * (countedPhones - kTypicalPhones))
        return "confidence";
    if (j.syllables >= kLeastSyllablesOfLongerPhrases &&
        j.syllablesHeard < kLeastSyllablesOfLongerPhrases)
        return "one syllable";
    // Around a phrase said over other voices nothing fits silence, but what is there is far
    // quieter than the phrase and never stops: the room, not more of the sentence.
    if (j.surround < kLowestSurroundConfidence && !isBackground(j.levelAround, j.spreadAround))
        return "surround";
    // A steady noise about as loud as the phrase: the grammar fits a phrase onto anything in it.
    const bool steady = j.spreadAround < kSteadiestBackgroundSpreadDb;
    if (steady && j.levelAround > -kBackgroundBelowDb) return "noise";
    if (j.voicedOutside > kMostVoiceBesideSeconds) return "voice beside";
    if (j.loudBefore > kMostLoudBeforeSeconds) return "speech before";
    if (j.quietBefore < leastQuiet) return "quiet before";
    if (j.overOtherVoices && j.syllables > 0 &&
        j.syllablesHeard < j.syllables - kMostSyllablesMissedOverVoices)
        return "few syllables";
    return {};
}

std::string rejectingRuleDescription(const std::string& rule) {
    static const std::pair<const char*, const char*> kDescriptions[] = {
        {"voicing", "没有浊音，不像说话"},      {"slow", "比这个短语慢得多"},
        {"confidence", "不够像这个短语"},       {"surround", "前后的声音不像停顿"},
        {"voice beside", "短语前后还有别的话"}, {"speech before", "短语前面还说了别的"},
        {"quiet before", "前面没有停顿"},       {"noise", "噪声和短语一样响"},
        {"no span", "找不到短语的位置"},        {"one syllable", "只听到一个音节"},
        {"other word", "是别的词，不是短语"},   {"few syllables", "听到的音节比短语少"},
    };
    for (const auto& [name, words] : kDescriptions) {
        if (rule == name) return std::string(words) + "（" + rule + "）";
    }
    return rule;
}

}  // namespace orvoca::speech
