// SPDX-License-Identifier: GPL-3.0-or-later
// What the decoder relies on to leave the phone loop unsearched: a phrase that the rules accept
// with some confidence and surround is accepted with better ones, so where the best ones still
// leave it turned down, no search of the loop can let it pass.

#include <gtest/gtest.h>

#include <limits>

#include "speech/pocketsphinx/rejection_rules.h"

namespace orvoca::speech {
namespace {

TEST(RejectionRules, BetterLoopMeasuresNeverTurnAnAcceptedPhraseDown) {
    PhraseJudgement said;
    said.phones = 8;
    said.voicedSeconds = 0.6;
    said.secondsPerPhone = 0.1;
    said.quietBefore = 2;
    said.levelAround = -25;
    said.spreadAround = 40;
    // The phrase as said, then with each of the other rules' measures near or past its limit.
    std::vector<PhraseJudgement> judgements(9, said);
    judgements[1].voicedSeconds = 0.05;
    judgements[2].secondsPerPhone = 0.3;
    judgements[3].levelAround = -3;
    judgements[3].spreadAround = 5;
    judgements[4].levelAround = -12;
    judgements[4].spreadAround = 5;
    judgements[5].voicedOutside = 0.4;
    judgements[6].quietBefore = 0.2;
    judgements[7].phones = 30;
    judgements[8].loudBefore = 0.3;
    const double infinity = std::numeric_limits<double>::infinity();
    int accepted = 0, rejected = 0;
    for (PhraseJudgement j : judgements) {
        const int spanFrames = static_cast<int>(j.secondsPerPhone * j.phones / kSecondsPerFrame);
        for (double leastQuiet : {leastQuietBefore(false), leastQuietBefore(true)}) {
            PhraseJudgement best = j;
            best.confidence = best.surround = infinity;
            const bool passesAtBest =
                rejectingRule(best, spanFrames, lowestConfidenceFor(50), leastQuiet).empty();
            for (double confidence : {-120.0, -70.0, -50.0, -30.0, -10.0, 5.0}) {
                for (double surround : {-60.0, -25.0, -20.0, -5.0, 0.0, 10.0}) {
                    j.confidence = confidence;
                    j.surround = surround;
                    const std::string rule =
                        rejectingRule(j, spanFrames, lowestConfidenceFor(50), leastQuiet);
                    (rule.empty() ? accepted : rejected)++;
                    if (rule.empty()) {
                        EXPECT_TRUE(passesAtBest)
                            << "confidence " << confidence << ", surround " << surround;
                    }
                }
            }
        }
    }
    // The grid reaches both verdicts.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(rejected, 0);
}

// Over other voices the grammar fits a longer phrase onto a shorter one said: a phrase over which
// the phone loop heard two syllables fewer than it has is turned down there, and only there.
TEST(RejectionRules, OverOtherVoicesAPhraseHeardWithFarFewerSyllablesIsTurnedDown) {
    struct Case {
        bool overOtherVoices;
        int syllables, heard;
        const char* rule;
    } const cases[] = {
        {true, 4, 3, ""},
        {true, 4, 2, "few syllables"},
        {true, 5, 3, "few syllables"},
        {false, 4, 2, ""},
        {true, 0, 0, ""},  // English: syllables unknown
    };
    for (const Case& c : cases) {
        PhraseJudgement j;
        j.phones = 10;
        j.voicedSeconds = 0.8;
        j.secondsPerPhone = 0.1;
        j.quietBefore = 2;
        j.levelAround = -12;
        j.spreadAround = 5;
        j.confidence = j.surround = 0;
        j.overOtherVoices = c.overOtherVoices;
        j.syllables = c.syllables;
        j.syllablesHeard = c.heard;
        EXPECT_EQ(rejectingRule(j, 100, lowestConfidenceFor(50), leastQuietBefore(false)), c.rule)
            << c.overOtherVoices << " " << c.syllables << " " << c.heard;
    }
}

}  // namespace
}  // namespace orvoca::speech
