// SPDX-License-Identifier: GPL-3.0-or-later
// The Mandarin model route: Chinese dictation, phrase lists through the model, 8 kHz audio.

#include <QCoreApplication>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "speech/audio/half_rate.h"
#include "speech/pocketsphinx/dmp_bigrams.h"
#include "tests/speech/recognizer/recognizer_fixture.h"

namespace orvoca::test {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

std::string mandarinModels() {
    const char* folder = std::getenv("ORVOCA_MANDARIN_MODELS");
    return folder ? folder : "";
}

class Mandarin : public Recognizer {
protected:
    void SetUp() override {
        if (mandarinModels().empty())
            GTEST_SKIP() << "the Mandarin models are not at ../shared/models/zh";
        settings.setValue(Setting::MandarinModel, mandarinModels());
    }
};

bool isChineseText(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x80) return false;  // no spaces, no Latin letters
    }
    return true;
}

// Text mode in Chinese dictates with the model's language model: Chinese text without spaces
// arrives, and nobody is told that dictation is missing.
TEST_F(Mandarin, ChineseWithoutAPhraseListDictates) {
    EXPECT_TRUE(probeSpeechModels(settings).chineseDictation);
    useWav(utterances({"今天天气很好"}, "cmn-latn-pinyin", 150));
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    waitUntilEnded();
    // espeak-ng's voice is far from the broadcast speech the model learnt: the words need not be
    // right, but they are Chinese words.
    ASSERT_EQ(phrases.size(), 1u);
    EXPECT_TRUE(isChineseText(phrases[0])) << phrases[0];
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// With the route set to the model, phrase lists are heard through it; nothing wrong or unlisted
// comes back, and a sentence outside the list runs nothing.
TEST_F(Mandarin, PhrasesThroughTheModel) {
    settings.setValue(Setting::ChineseRoute, "model");
    const std::vector<std::string> list = {"我的电脑", "打开浏览器", "关闭窗口",
                                           "停止控制", "显示桌面",   "语音打字"};
    const std::vector<std::string> said = {"我的电脑", "打开浏览器", "显示桌面"};
    Samples audio = utterances(said, "cmn-latn-pinyin", 150);
    append(audio, spoken("我们明天早上八点在学校门口见面好不好", "cmn-latn-pinyin", 150));
    append(audio, silence(1.0));
    const auto heard = hear(audio, RecognitionLanguage::Chinese, list);
    size_t next = 0;
    for (const std::string& phrase : said) {
        if (next < heard.size() && heard[next] == phrase) ++next;
    }
    EXPECT_EQ(next, heard.size()) << "heard something wrong or unlisted";
    EXPECT_FALSE(heard.empty());
    EXPECT_TRUE(problems.empty());
}

// The Mandarin dictation model, which Debian's loader refuses, is rewritten as a bigram model;
// a damaged copy is refused without harm.
TEST(BigramArpa, FromTheMandarinModelAndNotFromADamagedCopy) {
    if (mandarinModels().empty())
        GTEST_SKIP() << "the Mandarin models are not at ../shared/models/zh";
    QTemporaryDir dir;
    const std::filesystem::path model =
        std::filesystem::path(mandarinModels()) / "gigatdt.5000.DMP";
    const std::filesystem::path arpa = dir.filePath("model.arpa").toStdString();
    ASSERT_TRUE(speech::writeBigramArpa(model, arpa));
    std::ifstream written(arpa);
    std::string header((std::istreambuf_iterator<char>(written)), {});
    EXPECT_EQ(header.rfind("\\data\\\nngram 1=5000\nngram 2=394315\n", 0), 0u);

    std::ifstream original(model, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(original)), {});
    for (size_t keep : {size_t(10), size_t(2000), bytes.size() / 2, bytes.size() - 3}) {
        const std::filesystem::path cut = dir.filePath("cut.DMP").toStdString();
        std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<long>(keep));
        EXPECT_FALSE(speech::writeBigramArpa(cut, arpa)) << keep << " bytes";
    }
    EXPECT_FALSE(speech::writeBigramArpa(dir.filePath("none.DMP").toStdString(), arpa));
}

// The 8 kHz models get the 16 kHz audio at half the rate: a tone below 3.6 kHz passes at its
// level, one above 4 kHz is cut, and pieces of any size give the same samples as one piece.
TEST(HalfRate, KeepsTheTelephoneBandAndCutsWhatWouldFoldBack) {
    auto tone = [](double hertz) {
        Samples s(16000);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<int16_t>(10000 * std::sin(2 * M_PI * hertz * double(i) / 16000));
        return s;
    };
    auto rms = [](const Samples& s) {
        double sum = 0;
        for (size_t i = 100; i < s.size(); ++i) sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(s.size() - 100));
    };
    for (const auto& [hertz, low, high] :
         {std::tuple{500.0, 6800.0, 7300.0}, std::tuple{3000.0, 6300.0, 7300.0},
          std::tuple{5000.0, 0.0, 400.0}, std::tuple{7000.0, 0.0, 400.0}}) {
        speech::HalfRate half;
        Samples out;
        const Samples in = tone(hertz);
        half.feed(in.data(), in.size(), out);
        EXPECT_EQ(out.size(), in.size() / 2);
        EXPECT_GE(rms(out), low) << hertz << " Hz";
        EXPECT_LE(rms(out), high) << hertz << " Hz";

        speech::HalfRate pieces;
        Samples again;
        for (size_t at = 0; at < in.size(); at += 333)
            pieces.feed(in.data() + at, std::min<size_t>(333, in.size() - at), again);
        EXPECT_EQ(again, out) << hertz << " Hz";
    }
}

}  // namespace
}  // namespace orvoca::test
