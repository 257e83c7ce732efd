// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/phrase_grammar.h"

#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/logmath.h>

namespace orvoca::speech {

fsg_model_s* phraseGrammar(const char* name, const std::vector<PhraseWords::Number>& words,
                           logmath_s* logBase, float languageWeight,
                           const std::vector<std::string>& others, double otherProbability) {
    if (words.empty()) return nullptr;
    fsg_model_t* grammar = fsg_model_init(name, logBase, languageWeight, 2);
    grammar->start_state = 0;
    grammar->final_state = 1;
    // The vocabulary is written at once: fsg_model_word_add looks for the word among all added
    // before. Word numbers run from the list's last word, as the JSGF compiler gives them, and
    // each transition goes in front of those added before it.
    const auto count = static_cast<int32>(words.size());
    const auto all = count + static_cast<int32>(others.size());
    grammar->vocab = static_cast<char**>(ckd_calloc(size_t(all), sizeof(char*)));
    grammar->n_word_alloc = all;
    for (int32 id = 0; id < count; ++id) {
        grammar->vocab[id] = ckd_salloc(PhraseWords::nameOf(words[count - 1 - id]).c_str());
        grammar->n_word = id + 1;
        fsg_model_trans_add(grammar, 0, 1, 0, id);
    }
    // As the JSGF compiler gives a weighted alternative: the log of its weight.
    const auto otherLog = static_cast<int32>(logmath_log(logBase, otherProbability));
    for (int32 id = count; id < all; ++id) {
        grammar->vocab[id] = ckd_salloc(others[size_t(id - count)].c_str());
        grammar->n_word = id + 1;
        fsg_model_trans_add(grammar, 0, 1, otherLog, id);
    }
    return grammar;
}

}  // namespace orvoca::speech
