// SPDX-License-Identifier: GPL-3.0-or-later
// The phrase grammar built straight is the one PocketSphinx compiles from JSGF alternatives, so
// that a list is heard as it was when its grammar was written as JSGF.

#include "speech/pocketsphinx/phrase_grammar.h"

#include <gtest/gtest.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/jsgf.h>
#include <sphinxbase/logmath.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace orvoca::speech {
namespace {

// A grammar's states, vocabulary and transitions in the order the search meets them.
struct Shape {
    int states, start, final;
    float languageWeight;
    std::vector<std::string> vocabulary;
    std::vector<std::tuple<int, int, int, int>> transitions;  // from, to, log probability, word
    // Compares member by member, including the order of both vectors, so the same transitions in
    // another order count as a different grammar.
    bool operator==(const Shape&) const = default;
};

// GoogleTest finds this function by its name and the namespace of Shape, and uses it to print both
// grammars when a comparison fails.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.states << " states, start " << shape.start << ", final " << shape.final
         << ", weight " << shape.languageWeight << ", words";
    for (const auto& word : shape.vocabulary) *out << " " << word;
    for (const auto& [from, to, probability, word] : shape.transitions) {
        *out << "; " << from << "->" << to << " " << probability << " #" << word;
    }
}

Shape shapeOf(fsg_model_t* grammar) {
    Shape shape{grammar->n_state, grammar->start_state, grammar->final_state, grammar->lw, {}, {}};
    for (int word = 0; word < grammar->n_word; ++word)
        shape.vocabulary.push_back(grammar->vocab[word]);
    for (int state = 0; state < grammar->n_state; ++state) {
        // Null and word transitions come from the same iterator. Stepping past the last arc frees
        // the iterator and returns null, so the loop must run to its end or free it itself.
        for (fsg_arciter_t* arc = fsg_model_arcs(grammar, state); arc;
             arc = fsg_arciter_next(arc)) {
            const fsg_link_t* link = fsg_arciter_get(arc);
            shape.transitions.emplace_back(link->from_state, link->to_state, link->logs2prob,
                                           link->wid);
        }
    }
    return shape;
}

TEST(PhraseGrammar, IsWhatPocketSphinxCompilesFromJsgfAlternatives) {
    // Turns off the library's log output, which would otherwise mix with the test's.
    err_set_logfp(nullptr);
    // Both grammars share this log base; their probabilities are stored as integers in it and
    // could not be compared across different bases.
    logmath_t* logBase = logmath_init(1.0001, 0, 0);
    // A single word, an unsorted list and a descending one: a builder that sorted its words or
    // numbered them by value would differ from the compiled grammar.
    for (const std::vector<PhraseWords::Number>& words :
         std::vector<std::vector<PhraseWords::Number>>{{7}, {3, 0, 12, 5}, {9, 8, 7, 6, 5, 4}}) {
        std::string alternatives;
        for (const auto word : words) {
            // The first name gets no separator, so {3, 0, 12, 5} becomes four names joined by
            // three bars, in list order.
            alternatives += (alternatives.empty() ? "" : " | ") + PhraseWords::nameOf(word);
        }
        const std::string text =
            "#JSGF V1.0;\ngrammar orvoca;\npublic <phrase> = " + alternatives + ";\n";
        jsgf_t* jsgf = jsgf_parse_string(text.c_str(), nullptr);
        ASSERT_NE(jsgf, nullptr);
        // The weight of 6.5 has to match the call below, since Shape compares it too.
        fsg_model_t* compiled = jsgf_build_fsg(jsgf, jsgf_get_public_rule(jsgf), logBase, 6.5f);
        fsg_model_t* built = phraseGrammar("phrases", words, logBase, 6.5f);
        ASSERT_TRUE(compiled && built);
        EXPECT_EQ(shapeOf(built), shapeOf(compiled)) << alternatives;
        // Everything built in this round is released before the next; the log base stays until all
        // grammars are gone.
        fsg_model_free(built);
        fsg_model_free(compiled);
        jsgf_grammar_free(jsgf);
    }
    // An empty list gives null instead of a grammar without a path, so callers have to check for
    // it.
    EXPECT_EQ(phraseGrammar("phrases", {}, logBase, 6.5f), nullptr);
    logmath_free(logBase);
}

}  // namespace
}  // namespace orvoca::speech
