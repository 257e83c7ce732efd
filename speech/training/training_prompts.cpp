// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/training/training_prompts.h"

#include <algorithm>

#include "speech/pronunciation/pronunciation.h"

namespace orvoca::speech {

// Both lists are built on the first call and live until the program ends, so the returned
// reference stays valid. Each holds 20 sentences, enough to fill a whole session when no phrase is
// usable.
const std::vector<std::string>& fillerSentences(RecognitionLanguage language) {
    // Short sentences with every phone of the language between them, vowels in many contexts.
    static const std::vector<std::string> english = {
        "the birch canoe slid over the smooth planks",
        "a judge should weigh each point with care",
        "she thought the yellow van was parked at the zoo",
        "bring the thick rug and the wooden chair inside",
        "my cousin fixed the loud engine in june",
        "the young boy caught a fish near the bridge",
        "we measured the shadow of the oak at noon",
        "please push the orange button twice",
        "a cheap watch rarely shows the right hour",
        "they sang a joyful song about the sea",
        "the nurse poured hot cocoa into the mugs",
        "george visited the vast valley in autumn",
        "keep the sharp knife away from the edge",
        "our neighbour owns a quiet grey horse",
        "the pilot looked through the foggy window",
        "ten thousand voices echoed through the hall",
        "he pulled the heavy boat up the sandy shore",
        "the rich soup needs a pinch of salt",
        "lazy cats sleep in warm places",
        "which way leads to the old museum",
    };
    static const std::vector<std::string> chinese = {
        "今天天气很好",     "我们一起去公园",   "请把窗户打开",     "他在图书馆看书",
        "这个苹果又大又红", "小猫喜欢晒太阳",   "明天早上八点出发", "请给我一杯热水",
        "火车马上就要开了", "妈妈做的饭菜真香", "学生们在操场跑步", "我想听一首老歌",
        "春天的花开得很美", "电脑屏幕有点暗",   "请关上房间的灯",   "他每天坚持锻炼身体",
        "桌子上放着三本书", "外面下起了小雨",   "我们周末去爬山",   "这条路通向车站",
    };
    return language == RecognitionLanguage::English ? english : chinese;
}

// Three accepted phrases are followed by 17 fillers, ten or more by 10, so the result always has
// 20 prompts while the filler lists are that long.
std::vector<std::string> trainingPrompts(const std::vector<std::string>& phrases,
                                         RecognitionLanguage language) {
    const bool chinese = language == RecognitionLanguage::Chinese;
    std::vector<std::string> prompts;
    for (const std::string& phrase : phrases) {
        // Counts accepted prompts, not phrases looked at: a skipped phrase doesn't use up one of
        // the 10 places.
        if (prompts.size() >= kTrainingPromptCount / 2) break;
        if (isChinesePhrase(phrase) != chinese) continue;
        // writeTranscripts splits English prompts with the same function; a phrase without spoken
        // words would give it a transcript with nothing between the sentence marks.
        if (!chinese && spokenEnglishWords(phrase).empty()) continue;
        // Duplicates are found by exact text, so phrases differing only in case or spacing both
        // stay. The search covers at most nine earlier prompts.
        if (std::find(prompts.begin(), prompts.end(), phrase) == prompts.end())
            prompts.push_back(phrase);
    }
    for (const std::string& filler : fillerSentences(language)) {
        // Fillers are taken from the front of the list, so the later sentences are the ones
        // dropped when phrases take up places.
        if (prompts.size() >= kTrainingPromptCount) break;
        prompts.push_back(filler);
    }
    return prompts;
}

}  // namespace orvoca::speech
