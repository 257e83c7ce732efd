// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of voice training that need no model: prompts, cutting audio into utterances,
// and checking an adaptation (a transform, or the speaker's copy of the means) before the
// decoder gets it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <random>

#include "speech/audio/utterance_cutter.h"
#include "speech/pocketsphinx/dmp_bigrams.h"
#include "speech/training/adaptation_files.h"
#include "speech/training/mixture_weights.h"
#include "speech/training/training_prompts.h"

namespace orvoca::speech {
namespace {

using Samples = std::vector<int16_t>;

// Feeds made-up phrases, sound and model files to the steps around voice training. Sound is built
// at 16000 samples a second from tones, silence and seeded noise, so the expected lengths are
// known. An adaptation is put into a user's folder by installTransform() or installMeans(), and
// useAdaptation() later enters it in a LanguageSetup. When it answers false, a text in `problem`
// means the file is damaged, while an empty one means it belongs to another model.
TEST(TrainingPrompts, SchemePhrasesOfTheLanguageFirstThenFillers) {
    const std::vector<std::string> phrases = {"我的电脑", "open notepad", "我的电脑", "复制",
                                              "语音训练"};
    const auto chinese = trainingPrompts(phrases, RecognitionLanguage::Chinese);
    ASSERT_EQ(chinese.size(), kTrainingPromptCount);
    // The repeated "我的电脑" is taken once and "open notepad" is left to the English prompts, so
    // three phrases keep their scheme order and the first filler comes fourth.
    EXPECT_EQ(std::vector<std::string>(chinese.begin(), chinese.begin() + 4),
              (std::vector<std::string>{"我的电脑", "复制", "语音训练",
                                        fillerSentences(RecognitionLanguage::Chinese)[0]}));
    const auto english = trainingPrompts(phrases, RecognitionLanguage::English);
    ASSERT_EQ(english.size(), kTrainingPromptCount);
    EXPECT_EQ(english[0], "open notepad");
    EXPECT_EQ(english[1], fillerSentences(RecognitionLanguage::English)[0]);

    // A long scheme takes at most half of the prompts.
    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i) many.push_back("command " + std::to_string(i));
    const auto fromMany = trainingPrompts(many, RecognitionLanguage::English);
    // Of the 30 commands, numbers 0 to 9 fill the first half, so half of the count is 10 and the
    // first filler stands at index 10.
    EXPECT_EQ(fromMany[kTrainingPromptCount / 2 - 1], "command 9");
    EXPECT_EQ(fromMany[kTrainingPromptCount / 2], fillerSentences(RecognitionLanguage::English)[0]);
}

Samples tone(double seconds, double amplitude) {
    // A fraction of a sample is cut off; 1.5 seconds give 24000 samples.
    Samples s(static_cast<size_t>(seconds * 16000));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * 220.0 * double(i) / 16000));
    return s;
}

// The seed makes a run repeatable with the same standard library. At the level of 500 used here,
// the 16-bit limit is more than 65 deviations away, so the cast below has ample room.
Samples background(double seconds, double level, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, level);
    Samples s(static_cast<size_t>(seconds * 16000));
    for (auto& v : s) v = static_cast<int16_t>(gauss(random));
    return s;
}

// Sums are made as int and clamped, so a loud one stops at the limit instead of wrapping: 30000 +
// 5000 gives 32767. The result is as long as `a`, and samples beyond the end of `b` stay as they
// were.
Samples mixed(Samples a, const Samples& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        a[i] = static_cast<int16_t>(std::clamp(int(a[i]) + int(b[i]), -32768, 32767));
    return a;
}

TEST(UtteranceCutter, CutsAtPausesInSilenceAndInNoiseAndIgnoresClicks) {
    struct Case {
        const char* name;
        // The standard deviation of the noise laid over the recording; 0 leaves the pauses as pure
        // zeros.
        double noise;
    };
    for (const Case& c : {Case{"silence", 0.0}, Case{"steady noise", 500.0}}) {
        SCOPED_TRACE(c.name);
        Samples audio;
        const auto add = [&](const Samples& more) {
            audio.insert(audio.end(), more.begin(), more.end());
        };
        add(Samples(8000, 0));
        for (double length : {0.6, 1.5, 0.4}) {
            add(tone(length, 6000));
            // A full second of quiet ends each sound. The cutter is only ever fed, with no closing
            // call, so the last utterance needs its pause as well.
            add(Samples(16000, 0));
        }
        // These 160 samples are louder than the tones, 20000 against 6000, so they have to be
        // dropped for being short, not for being quiet.
        add(tone(0.01, 20000));  // a click
        add(Samples(16000, 0));
        // The noise covers the pauses as well as the sounds, so a pause can't be recognized by
        // zero samples.
        if (c.noise > 0) audio = mixed(audio, background(double(audio.size()) / 16000, c.noise, 3));

        UtteranceCutter cutter;
        std::vector<Samples> found;
        // Blocks of 700 samples last about 44 ms, so an utterance spans many calls and the cutter
        // must carry its state from one to the next. The last block may be shorter.
        for (size_t at = 0; at < audio.size(); at += 700) {
            const size_t n = std::min<size_t>(700, audio.size() - at);
            for (auto& u : cutter.feed(audio.data() + at, n)) found.push_back(std::move(u));
        }
        // The loop below indexes `found` up to 2, so a wrong count must end the test here.
        ASSERT_EQ(found.size(), 3u);
        // Each keeps its sound whole, with some quiet before and after.
        const double lengths[] = {0.6, 1.5, 0.4};
        for (size_t i = 0; i < 3; ++i) {
            const double seconds = double(found[i].size()) / 16000;
            // The quiet kept around a sound must total more than 0.4 and less than 1.0 seconds:
            // the 1.5 second tone may give an utterance of 1.9 to 2.5 seconds.
            EXPECT_GT(seconds, lengths[i] + 0.4);
            EXPECT_LT(seconds, lengths[i] + 1.0);
        }
    }
}

class TransformFile : public ::testing::Test {
protected:
    // The same file is replaced at each call, so an earlier path then leads to the new text. The
    // temporary stream closes at the end of its statement, so the text is on disk before the path
    // is returned.
    std::filesystem::path write(const std::string& text) {
        const auto file = std::filesystem::path(dir.path().toStdString()) / "mllr_matrix";
        std::ofstream(file) << text;
        return file;
    }
    QTemporaryDir dir;
};

// An identity transform of `streams` streams of `length` values.
std::string identity(int streams, int length) {
    std::string text = "1\n" + std::to_string(streams) + "\n";
    for (int s = 0; s < streams; ++s) {
        text += std::to_string(length) + "\n";
        for (int r = 0; r < length; ++r) {
            for (int c = 0; c < length; ++c) text += r == c ? "1.0 " : "0.0 ";
            text += "\n";
        }
        for (int i = 0; i < length; ++i) text += "0.0 ";
        text += "\n";
        for (int i = 0; i < length; ++i) text += "1.0 ";
        text += "\n";
    }
    return text;
}

TEST_F(TransformFile, OnlyAWholeOneClassTransformOfFiniteNumbersPasses) {
    const std::string good = identity(3, 13);
    EXPECT_TRUE(isValidTransform(write(good)));
    struct Case {
        const char* name;
        std::string text;
    };
    // The "x" replaces the dot of the ninth matrix value: the first three lines take 7 characters
    // and each value 4, and 7 + 8 * 4 + 1 = 40. The "nan" case replaces the very last value, so
    // the count is still right and only finiteness fails.
    const Case damaged[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"two classes", "2" + good.substr(1)},
        {"not a number", good.substr(0, 40) + "x" + good.substr(41)},
        {"nan", good.substr(0, good.rfind("1.0")) + "nan \n"},
        {"something after it", good + "9\n"},
        {"binary", std::string("\x01\x02\x03\xff", 4)},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(isValidTransform(write(c.text)));
    }
}

TEST_F(TransformFile, ADamagedOneIsRefusedWithAMessageAndOneForAnotherModelIsPassedOver) {
    const std::filesystem::path folder = dir.path().toStdString();
    LanguageSetup setup;
    setup.files.acousticModel = "/models/en-us";
    const auto transform = write(identity(3, 13));
    // The setup goes along because the transform is tied to its acoustic model; useAdaptation()
    // passes it over for any other.
    ASSERT_TRUE(installTransform(folder / "english", transform, setup));
    std::string problem;
    // Each attempt works on a fresh copy, so that a path entered by one can't make the next look
    // adapted.
    LanguageSetup adapted = setup;
    EXPECT_TRUE(useAdaptation(folder / "english", adapted, problem));
    EXPECT_EQ(adapted.adaptation, transformFile(folder / "english"));
    EXPECT_TRUE(adapted.adaptedMeans.empty());
    EXPECT_TRUE(problem.empty());

    LanguageSetup other = setup;
    other.files.acousticModel = "/models/another";
    // A transform made for another model is no damage, so the answer is false without a message.
    EXPECT_FALSE(useAdaptation(folder / "english", other, problem));
    EXPECT_TRUE(other.adaptation.empty());
    EXPECT_TRUE(problem.empty());

    // Written straight over the installed file, past the check that installing makes. The first
    // lines are sound, but one number stands where a matrix of 13 by 13 should follow.
    std::ofstream(transformFile(folder / "english"), std::ios::trunc) << "1\n3\n13\n0.5";
    adapted = setup;
    EXPECT_FALSE(useAdaptation(folder / "english", adapted, problem));
    EXPECT_TRUE(adapted.adaptation.empty());
    EXPECT_NE(problem.find("损坏"), std::string::npos);

    // A damaged new transform never replaces a good one.
    ASSERT_TRUE(installTransform(folder / "english", transform, setup));
    EXPECT_FALSE(installTransform(folder / "english", write("garbage"), setup));
    EXPECT_TRUE(isValidTransform(transformFile(folder / "english")));
}

// A SphinxTrain means file: `codebooks` x 1 stream x `densities` x 3 values, the values given
// (their count may be wrong on purpose); with a checksum word after them as the model's have.
std::string meansContent(uint32_t codebooks, uint32_t densities, const std::vector<float>& values,
                         bool checksum = false) {
    std::string text =
        checksum ? "s3\nversion 1.0\nchksum0 yes\n   endhdr\n" : "s3\nversion 1.0\nendhdr\n";
    // The last word is the total worked out from the shape, 2 * 2 * 3 = 12 for two codebooks of
    // two densities, and not from values.size(), so a wrong number of values contradicts it.
    const uint32_t head[] = {0x11223344, codebooks, 1, densities, 3, codebooks * densities * 3};
    text.append(reinterpret_cast<const char*>(head), sizeof head);
    text.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
    // Four filler bytes stand in the checksum's place; they are not computed from the values.
    if (checksum) text.append(4, '\x07');
    return text;
}

class MeansCopy : public ::testing::Test {
protected:
    // The model's own means file is the pattern for the shape: 2 codebooks, 2 densities and 12
    // values. It must exist before a copy can be checked against it.
    MeansCopy() {
        std::filesystem::create_directories(model());
        std::ofstream(model() / "means", std::ios::binary) << meansContent(2, 2, values(12), true);
        setup.files.acousticModel = model();
    }
    std::filesystem::path model() const {
        return std::filesystem::path(dir.path().toStdString()) / "model";
    }
    std::filesystem::path write(const std::string& content) {
        const auto file = std::filesystem::path(dir.path().toStdString()) / "adapted";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        return file;
    }
    // Steps of one half starting at -2, exact in a float and finite; 12 values end at 3.5.
    static std::vector<float> values(size_t count) {
        std::vector<float> v(count);
        for (size_t i = 0; i < count; ++i) v[i] = 0.5f * float(i) - 2;
        return v;
    }
    QTemporaryDir dir;
    LanguageSetup setup;
};

TEST_F(MeansCopy, OnlyWholeMeansOfTheModelsShapeWithFiniteNumbersPass) {
    EXPECT_TRUE(isValidMeans(write(meansContent(2, 2, values(12))), model()));
    EXPECT_TRUE(isValidMeans(write(meansContent(2, 2, values(12), true)), model()));
    std::vector<float> withNan = values(12);
    withNan[7] = std::nanf("");
    const std::string good = meansContent(2, 2, values(12));
    struct Case {
        const char* name;
        std::string content;
    };
    // "another shape" and "fewer densities" are whole in themselves, with 3 * 2 * 3 = 18 and 2 * 1
    // * 3 = 6 values, so only the comparison with the model can refuse them. The "no header" case
    // skips the six letters of endhdr and the line break, leaving just the binary part.
    const Case damaged[] = {
        {"empty", ""},
        {"no header", good.substr(good.find("endhdr") + 7)},
        {"cut short", good.substr(0, good.size() - 5)},
        {"something after it", good + "more"},
        {"another shape", meansContent(3, 2, values(18))},
        {"fewer densities", meansContent(2, 1, values(6))},
        {"nan", meansContent(2, 2, withNan)},
        {"a transform", "1\n1\n3\n1 0 0 0 1 0 0 0 1\n0 0 0\n1 1 1\n"},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(isValidMeans(write(c.content), model()));
    }
}

// A folder holds one kind of adaptation: installing one removes the other, a damaged copy is
// refused with the message, and a damaged new one never replaces a good one.
TEST_F(MeansCopy, InstallingReplacesTheOtherKindAndNeverAGoodOneByADamagedOne) {
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "user";
    ASSERT_TRUE(installTransform(folder, write(identity(3, 13)), setup));
    ASSERT_TRUE(installMeans(folder, write(meansContent(2, 2, values(12))), setup));
    EXPECT_FALSE(std::filesystem::exists(transformFile(folder)));
    std::string problem;
    LanguageSetup adapted = setup;
    ASSERT_TRUE(useAdaptation(folder, adapted, problem));
    EXPECT_EQ(adapted.adaptedMeans, meansFile(folder));
    EXPECT_TRUE(adapted.adaptation.empty());

    // These means are complete but have three codebooks where the model has two, so installing
    // must compare with the model in `setup`, not just read the file through.
    EXPECT_FALSE(installMeans(folder, write(meansContent(3, 2, values(18))), setup));
    EXPECT_FALSE(installTransform(folder, write("garbage"), setup));
    EXPECT_TRUE(isValidMeans(meansFile(folder), model()));
    // A refused install must not leave a half-finished file beside the good one.
    EXPECT_FALSE(std::filesystem::exists(folder / "means.new"));

    // Damage that comes after installing: the head promises 12 values and 11 follow.
    std::ofstream(meansFile(folder), std::ios::binary | std::ios::trunc)
        << meansContent(2, 2, values(11));
    adapted = setup;
    EXPECT_FALSE(useAdaptation(folder, adapted, problem));
    EXPECT_TRUE(adapted.adaptedMeans.empty());
    EXPECT_NE(problem.find("损坏"), std::string::npos);

    // The means lying there are damaged by now; installing the other kind removes them all the
    // same, and the folder is usable again.
    ASSERT_TRUE(installTransform(folder, write(identity(3, 13)), setup));
    EXPECT_FALSE(std::filesystem::exists(meansFile(folder)));
    adapted = setup;
    EXPECT_TRUE(useAdaptation(folder, adapted, problem));
    EXPECT_EQ(adapted.adaptation, transformFile(folder));
}

// A model file that fails midway (read(2) gives an error) is refused, not an exception.
TEST(ModelFiles, AReadErrorRefusesTheFile) {
    QTemporaryDir dir;
    const std::filesystem::path out = dir.filePath("out").toStdString();
    // On Linux this file opens without trouble, but reading from its start fails because address 0
    // is not mapped. The error thus comes from the read and not from the opening.
    EXPECT_FALSE(writeBigramArpa("/proc/self/mem", out));
    EXPECT_FALSE(writeMixtureWeightsFromSendump("/proc/self/mem", out));
}

}  // namespace
}  // namespace orvoca::speech
