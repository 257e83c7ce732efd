// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of voice training that need no model: prompts, cutting audio into utterances,
// and checking a transform file before the decoder gets it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <random>

#include "platform/linux/speech/adaptation_files.h"
#include "platform/linux/speech/training_prompts.h"
#include "platform/linux/speech/utterance_cutter.h"

namespace orvoca::speech {
namespace {

using Samples = std::vector<int16_t>;

TEST(TrainingPrompts, SchemePhrasesOfTheLanguageFirstThenFillers) {
    const std::vector<std::string> phrases = {"我的电脑", "open notepad", "我的电脑", "复制",
                                              "语音训练"};
    const auto chinese = trainingPrompts(phrases, RecognitionLanguage::Chinese);
    ASSERT_EQ(chinese.size(), kTrainingPromptCount);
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
    EXPECT_EQ(fromMany[kTrainingPromptCount / 2 - 1], "command 9");
    EXPECT_EQ(fromMany[kTrainingPromptCount / 2], fillerSentences(RecognitionLanguage::English)[0]);
}

Samples tone(double seconds, double amplitude) {
    Samples s(static_cast<size_t>(seconds * 16000));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * 220.0 * double(i) / 16000));
    return s;
}

Samples background(double seconds, double level, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, level);
    Samples s(static_cast<size_t>(seconds * 16000));
    for (auto& v : s) v = static_cast<int16_t>(gauss(random));
    return s;
}

Samples mixed(Samples a, const Samples& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        a[i] = static_cast<int16_t>(std::clamp(int(a[i]) + int(b[i]), -32768, 32767));
    return a;
}

TEST(UtteranceCutter, CutsAtPausesInSilenceAndInNoiseAndIgnoresClicks) {
    struct Case {
        const char* name;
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
            add(Samples(16000, 0));
        }
        add(tone(0.01, 20000));  // a click
        add(Samples(16000, 0));
        if (c.noise > 0) audio = mixed(audio, background(double(audio.size()) / 16000, c.noise, 3));

        UtteranceCutter cutter;
        std::vector<Samples> found;
        for (size_t at = 0; at < audio.size(); at += 700) {
            const size_t n = std::min<size_t>(700, audio.size() - at);
            for (auto& u : cutter.feed(audio.data() + at, n)) found.push_back(std::move(u));
        }
        ASSERT_EQ(found.size(), 3u);
        // Each keeps its sound whole, with some quiet before and after.
        const double lengths[] = {0.6, 1.5, 0.4};
        for (size_t i = 0; i < 3; ++i) {
            const double seconds = double(found[i].size()) / 16000;
            EXPECT_GT(seconds, lengths[i] + 0.4);
            EXPECT_LT(seconds, lengths[i] + 1.0);
        }
    }
}

class TransformFile : public ::testing::Test {
protected:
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
    ASSERT_TRUE(installTransform(folder / "english", transform, setup));
    std::string problem;
    EXPECT_EQ(usableTransform(folder / "english", setup, problem),
              transformFile(folder / "english"));
    EXPECT_TRUE(problem.empty());

    LanguageSetup other = setup;
    other.files.acousticModel = "/models/another";
    EXPECT_FALSE(usableTransform(folder / "english", other, problem).has_value());
    EXPECT_TRUE(problem.empty());

    std::ofstream(transformFile(folder / "english"), std::ios::trunc) << "1\n3\n13\n0.5";
    EXPECT_FALSE(usableTransform(folder / "english", setup, problem).has_value());
    EXPECT_NE(problem.find("损坏"), std::string::npos);

    // A damaged new transform never replaces a good one.
    ASSERT_TRUE(installTransform(folder / "english", transform, setup));
    EXPECT_FALSE(installTransform(folder / "english", write("garbage"), setup));
    EXPECT_TRUE(isValidTransform(transformFile(folder / "english")));
}

}  // namespace
}  // namespace orvoca::speech
