// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/dmp_bigrams.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "speech/pocketsphinx/binary_reader.h"

namespace orvoca::speech {
namespace {

// Converts a binary trigram model into a text bigram model in one pass over the file's sections,
// whose order the reads must follow exactly. Everything is read into memory and the word list and
// bigram ranges are checked before the output is opened; the indices inside each bigram are
// checked as it is written. A failed read yields zeros and makes all later reads fail, so loops
// over records run on and one check after the last section catches it.
struct Unigram {
    float probability, backoff;
    int32_t firstBigram;
};
// Both fields are indices: into the word list, and into a table of distinct probabilities shared
// by the bigrams.
struct Bigram {
    uint16_t word, probability;
};

// A count read from the file: not negative and not beyond what the file could hold.
std::optional<size_t> count(BinaryReader& in, size_t bytesEach, size_t limit) {
    const int32_t value = in.read<int32_t>();
    // Dividing the limit avoids overflow and bounds the allocations made from the count: in a file
    // of 1000 bytes, at most 125 records of 8 bytes are believed.
    if (!in.ok() || value < 0 || size_t(value) > limit / std::max<size_t>(1, bytesEach))
        return std::nullopt;
    return size_t(value);
}

}  // namespace

bool writeBigramArpa(const std::filesystem::path& dmp, const std::filesystem::path& arpa) {
    WholeFile file = readWholeFile(dmp);
    if (file.status != WholeFile::Status::Ok) return false;
    // Taken before the bytes are moved into the reader.
    const size_t limit = file.bytes.size();
    BinaryReader in(std::move(file.bytes));

    const std::string magic = "Darpa Trigram LM";
    // The stored length counts the terminating zero: 17 for these 16 characters.
    if (in.read<int32_t>() != int32_t(magic.size() + 1) ||
        in.text(magic.size() + 1) != magic + '\0')
        return false;
    auto nameLength = count(in, 1, limit);
    if (!nameLength || !in.skip(*nameLength)) return false;
    const int32_t version = in.read<int32_t>();
    // -1 and -2 store bigrams and trigrams with 16-bit fields.
    if (version != -1 && version != -2) return false;
    in.read<int32_t>();  // timestamp
    // Strings with their length in front, ended by a length of zero.
    for (;;) {
        auto length = count(in, 1, limit);
        if (!length) return false;
        if (*length == 0) break;
        if (!in.skip(*length)) return false;
    }
    auto unigrams = count(in, 16, limit);
    auto bigrams = count(in, 8, limit);
    auto trigrams = count(in, 4, limit);
    if (!unigrams || !bigrams || !trigrams || *unigrams == 0) return false;

    // One record more than there are words: the last is a sentinel whose firstBigram ends the last
    // word's range.
    std::vector<Unigram> unigram(*unigrams + 1);
    for (Unigram& u : unigram) {
        in.read<int32_t>();  // word id
        u.probability = in.read<float>();
        u.backoff = in.read<float>();
        u.firstBigram = in.read<int32_t>();
    }
    std::vector<Bigram> bigram(*bigrams + 1);
    for (Bigram& b : bigram) {
        b.word = in.read<uint16_t>();
        b.probability = in.read<uint16_t>();
        in.read<uint16_t>();  // backoff, for the trigrams
        in.read<uint16_t>();  // first trigram
    }
    if (!in.skip(*trigrams * 4)) return false;
    auto probabilities = count(in, 4, limit);
    if (!probabilities) return false;
    std::vector<float> probability(*probabilities);
    for (float& p : probability) p = in.read<float>();
    if (*trigrams > 0) {
        for (int table = 0; table < 3; ++table) {  // bigram backoffs, trigram probabilities, bases
            auto entries = count(in, 4, limit);
            if (!entries || !in.skip(*entries * 4)) return false;
        }
    }
    auto wordBytes = count(in, 1, limit);
    if (!wordBytes) return false;
    const std::string all = in.text(*wordBytes);
    if (!in.ok()) return false;
    std::vector<std::string> words;
    for (size_t start = 0; start < all.size() && words.size() < *unigrams;) {
        const size_t end = all.find('\0', start);
        if (end == std::string::npos) return false;
        words.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (words.size() != *unigrams) return false;
    // Each word's bigrams follow the previous word's, up to the sentinel.
    for (size_t u = 0; u < *unigrams; ++u) {
        // Starts of 0, 3, 3 give the first word bigrams 0 to 2 and the second none. Starts that
        // never fall, with the sentinel's bound below, keep every index of the writing loop inside
        // the bigram table.
        if (unigram[u].firstBigram < 0 || unigram[u].firstBigram > unigram[u + 1].firstBigram)
            return false;
    }
    if (size_t(unigram[*unigrams].firstBigram) > *bigrams) return false;

    std::FILE* out = std::fopen(arpa.c_str(), "w");
    if (out == nullptr) return false;
    // Counted from the sentinel, not the header, so that the number announced matches the ranges
    // written.
    const size_t bigramCount = size_t(unigram[*unigrams].firstBigram);
    std::fprintf(out, "\\data\\\nngram 1=%zu\nngram 2=%zu\n\n\\1-grams:\n", *unigrams, bigramCount);
    for (size_t u = 0; u < *unigrams; ++u)
        std::fprintf(out, "%.4f %s %.4f\n", double(unigram[u].probability), words[u].c_str(),
                     double(unigram[u].backoff));
    std::fprintf(out, "\n\\2-grams:\n");
    // Cleared by a bad index, which ends both loops; the file is then left incomplete and the
    // caller gets false.
    bool sound = true;
    for (size_t u = 0; u < *unigrams && sound; ++u) {
        for (auto b = size_t(unigram[u].firstBigram); b < size_t(unigram[u + 1].firstBigram); ++b) {
            if (bigram[b].word >= *unigrams || bigram[b].probability >= probability.size()) {
                sound = false;
                break;
            }
            std::fprintf(out, "%.4f %s %s\n", double(probability[bigram[b].probability]),
                         words[u].c_str(), words[bigram[b].word].c_str());
        }
    }
    std::fprintf(out, "\n\\end\\\n");
    // Closing comes first so that it happens even when the data was bad; it also reports writes
    // that fail only when flushed.
    return std::fclose(out) == 0 && sound;
}

}  // namespace orvoca::speech
