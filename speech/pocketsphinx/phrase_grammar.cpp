// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/phrase_grammar.h"

#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/logmath.h>

namespace orvoca::speech {
namespace {

// The states of a grammar with competing words: from the start, the phrases' way with silence
// and fillers around the phrase, and the competing words' way with silence alone.
enum State : int32 { kStart, kFinal, kBeforePhrase, kAfterPhrase, kBeforeOther, kAfterOther };

void addWords(fsg_model_t* grammar, const std::vector<std::string>& names, int32 from, int32 to,
              int32 logProbability) {
    for (const std::string& name : names) {
        const int32 id = grammar->n_word;
        grammar->vocab[id] = ckd_salloc(name.c_str());
        grammar->n_word = id + 1;
        fsg_model_trans_add(grammar, from, to, logProbability, id);
    }
}

}  // namespace

fsg_model_s* phraseGrammar(const char* name, const std::vector<PhraseWords::Number>& words,
                           logmath_s* logBase, float languageWeight, const Competing& others) {
    if (words.empty()) return nullptr;
    const bool competing = !others.words.empty();
    fsg_model_t* grammar = fsg_model_init(name, logBase, languageWeight, competing ? 6 : 2);
    grammar->start_state = kStart;
    grammar->final_state = kFinal;
    // The vocabulary is written at once: fsg_model_word_add looks for the word among all added
    // before. Word numbers run from the list's last word, as the JSGF compiler gives them, and
    // each transition goes in front of those added before it.
    std::vector<std::string> names;
    names.reserve(words.size());
    for (auto word = words.rbegin(); word != words.rend(); ++word)
        names.push_back(PhraseWords::nameOf(*word));
    const size_t all = names.size() + others.words.size();
    grammar->vocab = static_cast<char**>(ckd_calloc(all, sizeof(char*)));
    grammar->n_word_alloc = static_cast<int32>(all);
    if (!competing) {
        // PocketSphinx puts silence and fillers on every state.
        addWords(grammar, names, kStart, kFinal, 0);
        return grammar;
    }
    addWords(grammar, names, kBeforePhrase, kAfterPhrase, 0);
    // As the JSGF compiler gives a weighted alternative: the log of its weight.
    addWords(grammar, others.words, kBeforeOther, kAfterOther,
             static_cast<int32>(logmath_log(logBase, others.probability)));
    for (const auto& [from, to] : {std::pair{kStart, kBeforePhrase},
                                   {kAfterPhrase, kFinal},
                                   {kStart, kBeforeOther},
                                   {kAfterOther, kFinal}})
        fsg_model_null_trans_add(grammar, from, to, 0);
    // A competing word may not leave noise or other speech to a filler: it wins only where it
    // explains the utterance alone.
    for (const State state : {kBeforePhrase, kAfterPhrase, kBeforeOther, kAfterOther})
        fsg_model_add_silence(grammar, others.silence.c_str(), state,
                              static_cast<float32>(others.silenceProbability));
    for (const std::string& filler : others.fillers) {
        for (const State state : {kBeforePhrase, kAfterPhrase})
            fsg_model_add_silence(grammar, filler.c_str(), state,
                                  static_cast<float32>(others.fillerProbability));
    }
    return grammar;
}

}  // namespace orvoca::speech
