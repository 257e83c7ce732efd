// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grammar searches of one decoder's phrase lists. The grammars made last are kept, so that a
// list heard before (a scheme loaded again, a list back after an edit was undone) is listened for
// at once. PocketSphinx's search of a grammar takes about a kilobyte a phrase, so one earlier
// grammar is kept beside the latest, unless both are big. A list whose phrases other words
// compete with has a second search of its phrases alone.

#include <string>
#include <vector>

#include "speech/pocketsphinx/phrase_grammar.h"
#include "speech/pocketsphinx/phrase_words.h"

struct ps_decoder_s;

namespace orvoca::speech {

class PhraseSearches {
public:
    // The searches are the decoder's, and go with it.
    explicit PhraseSearches(ps_decoder_s* decoder) : decoder_(decoder) {}

    // The searches of one list: the phrases with the words that compete with them, and the
    // phrases alone (empty when nothing competes).
    struct Searches {
        std::string search;
        std::string phrasesAlone;
    };
    // The searches for exactly these words in this order, made unless kept; the search is empty
    // when it cannot be made. The searches' beams are those of the decoder's settings when made.
    // `others` (phraseGrammar; their silence and filler probabilities are the decoder's) follow
    // from the words: a list is kept with the others it was made with.
    Searches searchFor(const std::vector<PhraseWords::Number>& words, Competing others = {});

    static constexpr size_t kMostKept = 2;
    // A grammar of more words than this is big: two of them are not kept side by side.
    static constexpr size_t kBigGrammar = 3000;

private:
    struct Kept {
        std::vector<PhraseWords::Number> words;
        Searches searches;
    };
    // A new search of this grammar, the name given; empty when it cannot be made.
    std::string made(const std::vector<PhraseWords::Number>& words, const Competing& others);
    // Drops the oldest kept searches until a new one of `words` words may join them.
    void makeRoomFor(size_t words);

    ps_decoder_s* decoder_;
    std::vector<Kept> kept_;  // the latest first
    unsigned made_ = 0;
};

}  // namespace orvoca::speech
