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

// The model files in a folder: the acoustic model is the folder itself or a folder in it, the
// dictionary a "*.dict"/"*.dic" file, the language model a "*.lm.bin"/"*.lm"/"*.DMP" file.
ModelFiles findModelFiles(const std::filesystem::path& folder);

// How one language is recognised.
struct LanguageSetup {
    ModelFiles files;
    bool mandarinModel = false;        // phones of a Mandarin model instead of the English one
    bool dictation = false;            // free dictation without a phrase list
    std::filesystem::path adaptation;  // the speaker's MLLR transform; empty: none
};

// The set-up for a language from the model folders; nothing when no model serves it. Chinese
// uses the Mandarin model when its folder holds one, otherwise the English model for phrase
// lists only.
std::optional<LanguageSetup> languageSetup(RecognitionLanguage language,
                                           const std::filesystem::path& englishFolder,
                                           const std::filesystem::path& mandarinFolder);
// The same with the folders of the settings.
std::optional<LanguageSetup> languageSetup(RecognitionLanguage language, const Settings& settings);

}  // namespace orvoca::speech
