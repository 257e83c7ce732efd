// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pronunciation/pronunciation_dictionary.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

namespace orvoca::speech {
namespace {

// Words are found as PocketSphinx reads the file: the first entry of a word, exactly as
// written, with its phones in single spaces.
TEST(PronunciationDictionary, ReadsWordsAsTheDecoderWould) {
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath("test.dict").toStdString();
    std::ofstream(file, std::ios::binary) << "## a comment line\n"
                                             ";; another\n"
                                             "read R IY D\n"
                                             "read(2) R EH D\n"
                                             "lonely\n"
                                             "tab\tT  AE\tB\n"
                                             "crlf K R L F\r\n"
                                             "read R EH D\n"
                                             "Read R IY D ER\n"
                                             "重启\tch ong q i\n"
                                             "last L AE S T";
    auto dictionary = PronunciationDictionary::open(file);
    ASSERT_TRUE(dictionary);
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"read", "R IY D"},        // the first entry, not its alternate or a later duplicate
        {"Read", "R IY D ER"},     // case matters
        {"read(2)", "R EH D"},     // an alternate only under its own name
        {"tab", "T AE B"},         // tabs and runs of spaces
        {"crlf", "K R L F"},       // a Windows line end
        {"重启", "ch ong q i"},    // UTF-8 words
        {"last", "L AE S T"},      // no line break at the end
        {"lonely", std::nullopt},  // no phones: skipped
        {"## a", std::nullopt},   {"absent", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [word, phones] : cases) EXPECT_EQ(dictionary->phones(word), phones) << word;
    EXPECT_FALSE(PronunciationDictionary::open(dir.filePath("none.dict").toStdString()));
}

// The dictation decoder's dictionary: the entries of the language model's words, alternates
// and later duplicates included, in the file's order; nothing else.
TEST(PronunciationDictionary, EntriesOfSomeWords) {
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath("test.dict").toStdString();
    std::ofstream(file, std::ios::binary) << "## comment\n"
                                             "read R IY D\n"
                                             "tab T AE B\n"
                                             "read(2) R EH D\n"
                                             "Read R IY D ER\n"
                                             "lonely\n"
                                             "(2) P AA R\n"
                                             "重启\tch ong q i\n";
    const std::filesystem::path written = dir.filePath("words.dict").toStdString();
    ASSERT_TRUE(writeEntriesOfWords(file, {"read", "重启", "lonely", "(2)", "absent"}, written));
    std::ifstream in(written, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, "read R IY D\nread(2) R EH D\n(2) P AA R\n重启\tch ong q i\n");
    EXPECT_FALSE(writeEntriesOfWords(dir.filePath("none.dict").toStdString(), {"read"}, written));
}

// The model's own dictionary, found word for word in a file of over 100,000 words.
TEST(PronunciationDictionary, TheEnglishModelsDictionary) {
    const std::filesystem::path file = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
    auto dictionary = PronunciationDictionary::open(file);
    ASSERT_TRUE(dictionary) << file;
    EXPECT_GT(dictionary->size(), 100000u);
    EXPECT_EQ(dictionary->phones("window"), "W IH N D OW");
    EXPECT_EQ(dictionary->phones("tomato"), "T AH M EY T OW");
    EXPECT_EQ(dictionary->phones("tomato(2)"), "T AH M AA T OW");
    EXPECT_FALSE(dictionary->phones("Window"));
}

}  // namespace
}  // namespace orvoca::speech
