// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the models of each language are and what they can do.

#include <filesystem>
#include <optional>

#include "platform/recognition_language.h"
#include "platform/settings.h"

namespace orvoca::speech {

struct ModelFiles {
    std::filesystem::path acousticModel;  // the folder holding "mdef"
    std::filesystem::path dictionary;
    std::filesystem::path languageModel;  // empty: no dictation
    bool usable() const { return !acousticModel.empty() && !dictionary.empty(); }
};

// The model files in a folder: the acoustic model is the folder itself or a folder in it (of
// several, the first by name), the dictionary a "*.dict"/"*.dic" file, the language model a
// "*.lm.bin"/"*.lm"/"*.DMP" file.
ModelFiles findModelFiles(const std::filesystem::path& folder);

// The sample rate an acoustic model was trained on: 8000 when its feature parameters stop at
// 4 kHz (telephone-band models such as the Mandarin ones), otherwise 16000.
int modelSampleRate(const std::filesystem::path& acousticModel);

// Where the Mandarin model is looked for when the setting names none: "models/zh" in the user's
// data folder of the program.
std::filesystem::path userMandarinModelFolder();

// How one language is recognised.
struct LanguageSetup {
    ModelFiles files;
    bool mandarinModel = false;          // phones of a Mandarin model instead of the English one
    bool dictation = false;              // has the language model for free dictation
    int sampleRate = 16000;              // of the acoustic model; audio comes at 16 kHz
    std::filesystem::path adaptation;    // the speaker's MLLR transform; empty: none
    std::filesystem::path adaptedMeans;  // the speaker's copy of the model's means; empty: none
};

// How phrase lists of a language are heard; nothing when no model serves it. Chinese phrases
// go through the English model with mapped phones, or (`mandarinPhrases`) through the Mandarin
// model when its folder holds one: on synthesised speech the mapped route measured better, on
// real Mandarin speakers the model is the better fit (README, "Speech recognition").
std::optional<LanguageSetup> languageSetup(RecognitionLanguage language,
                                           const std::filesystem::path& englishFolder,
                                           const std::filesystem::path& mandarinFolder,
                                           bool mandarinPhrases = false);
// How free dictation of a language is heard: English with the English language model, Chinese
// with the Mandarin model's; nothing when the language model is missing.
std::optional<LanguageSetup> dictationSetup(RecognitionLanguage language,
                                            const std::filesystem::path& englishFolder,
                                            const std::filesystem::path& mandarinFolder);
// The same with the folders and the route of the settings (the Mandarin folder: the setting,
// else the user's).
std::optional<LanguageSetup> languageSetup(RecognitionLanguage language, const Settings& settings);
std::optional<LanguageSetup> dictationSetup(RecognitionLanguage language, const Settings& settings);

}  // namespace orvoca::speech
