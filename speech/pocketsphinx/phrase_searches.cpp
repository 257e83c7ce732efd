// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/phrase_searches.h"

#include <pocketsphinx.h>

#include <algorithm>

namespace orvoca::speech {

// Finds or builds the decoder searches for a word list, with kept_ as a small cache ordered by
// last use. A hit only moves to the front; a miss first evicts through makeRoomFor, then builds
// one search, or two when other words compete. An entry joins kept_ only once all its searches
// exist.
PhraseSearches::Searches PhraseSearches::searchFor(const std::vector<PhraseWords::Number>& words,
                                                   Competing others) {
    const auto known =
        std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.words == words; });
    if (known != kept_.end()) {
        std::rotate(kept_.begin(), known, known + 1);
        return kept_.front().searches;
    }
    // Before the new search is made, so that two big grammars are never held at once.
    makeRoomFor(words.size());
    cmd_ln_t* config = ps_get_config(decoder_);
    others.silenceProbability = cmd_ln_float32_r(config, "-silprob");
    others.fillerProbability = cmd_ln_float32_r(config, "-fillprob");
    Searches searches{made(words, others), {}};
    if (searches.search.empty()) return {};
    if (!others.words.empty()) {
        searches.phrasesAlone = made(words, {});
        if (searches.phrasesAlone.empty()) {
            // Without an entry in kept_ nothing would ever unset the first search, so it is
            // removed here.
            ps_unset_search(decoder_, searches.search.c_str());
            return {};
        }
    }
    kept_.insert(kept_.begin(), {words, searches});
    return searches;
}

std::string PhraseSearches::made(const std::vector<PhraseWords::Number>& words,
                                 const Competing& others) {
    // The counter never goes back, so a new search cannot replace a kept one under the same name.
    const std::string search = "phrases" + std::to_string(++made_);
    const float languageWeight = cmd_ln_float32_r(ps_get_config(decoder_), "-lw");
    fsg_model_t* grammar =
        phraseGrammar(search.c_str(), words, ps_get_logmath(decoder_), languageWeight, others);
    if (grammar == nullptr) return {};
    // The search holds the grammar from here on.
    const bool madeIt = ps_set_fsg(decoder_, search.c_str(), grammar) == 0;
    // Drops only this function's reference; if the decoder refused the grammar, this frees it.
    fsg_model_free(grammar);
    return madeIt ? search : std::string();
}

// With 5000 words kept, a new list of 4000 evicts them (the smaller exceeds 3000), while one of
// 200 does not.
void PhraseSearches::makeRoomFor(size_t words) {
    while (!kept_.empty() && (kept_.size() >= kMostKept ||
                              std::min(kept_.back().words.size(), words) > kBigGrammar)) {
        for (const std::string& search :
             {kept_.back().searches.search, kept_.back().searches.phrasesAlone}) {
            if (!search.empty()) ps_unset_search(decoder_, search.c_str());
        }
        kept_.pop_back();
    }
}

}  // namespace orvoca::speech
