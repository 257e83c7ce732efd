// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/speech_models.h"

#include <fstream>
#include <string>
#include <system_error>

#include "platform/user_data_folder.h"

namespace orvoca::speech {
namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test must come first: with a text shorter than the suffix, the unsigned
    // subtraction would wrap around.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A missing or unreadable "mdef" counts as no model; the error code keeps the check from throwing.
bool isAcousticModel(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / "mdef", error);
}

}  // namespace

// An empty or missing folder gives empty paths, which usable() turns down.
ModelFiles findModelFiles(const fs::path& folder) {
    ModelFiles files;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return files;
    const bool folderIsModel = isAcousticModel(folder);
    if (folderIsModel) files.acousticModel = folder;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(error)) {
            // A model in the folder itself wins over those in its subfolders. Directory order is
            // unspecified, so comparing paths makes the choice repeatable.
            if (!folderIsModel && isAcousticModel(entry.path()) &&
                (files.acousticModel.empty() || entry.path() < files.acousticModel))
                files.acousticModel = entry.path();
            continue;
        }
        // Phone language models ("*-phone.lm.bin") are not for words.
        if (name.find("phone") != std::string::npos) continue;
        if (endsWith(name, ".dict") || endsWith(name, ".dic")) {
            if (files.dictionary.empty() || entry.path() < files.dictionary)
                files.dictionary = entry.path();
        } else if (endsWith(name, ".lm.bin") || endsWith(name, ".lm") || endsWith(name, ".DMP")) {
            // The three endings compete by path alone: of "en.lm" and "en.lm.bin", the first is
            // taken, being the shorter of two equal beginnings.
            if (files.languageModel.empty() || entry.path() < files.languageModel)
                files.languageModel = entry.path();
        }
    }
    return files;
}

int modelSampleRate(const fs::path& acousticModel) {
    std::ifstream params(acousticModel / "feat.params");
    std::string option, value;
    // Options are read in pairs of name and value, so each name must have exactly one value. A
    // missing file ends the loop at once.
    while (params >> option >> value) {
        if (option != "-upperf") continue;
        try {
            // Sound sampled at 8000 Hz holds nothing above 4000 Hz: "-upperf 4000" gives 8000,
            // "-upperf 6800" gives 16000. A value that is no number throws, and the default below
            // applies.
            return std::stod(value) <= 4000 ? 8000 : 16000;
        } catch (const std::exception&) {
            break;
        }
    }
    return 16000;
}

fs::path userMandarinModelFolder() {
    if (userDataHome().empty()) return {};
    // The qualifier is needed: without it this function would call itself.
    return orvoca::userMandarinModelFolder();
}

namespace {

fs::path mandarinFolder(const Settings& settings) {
    const std::string folder = settings.value(Setting::MandarinModel);
    return folder.empty() ? userMandarinModelFolder() : fs::path(folder);
}

std::optional<LanguageSetup> mandarinSetup(const fs::path& folder) {
    ModelFiles mandarin = findModelFiles(folder);
    if (!mandarin.usable()) return std::nullopt;
    // Dictation follows from the language model being there. The last two fields, the speaker's
    // adaptation, stay empty here.
    return LanguageSetup{
        mandarin, true, !mandarin.languageModel.empty(), modelSampleRate(mandarin.acousticModel),
        {},       {}};
}

}  // namespace

std::optional<LanguageSetup> languageSetup(RecognitionLanguage language, const Settings& settings) {
    return languageSetup(language, settings.value(Setting::EnglishModel), mandarinFolder(settings),
                         settings.value(Setting::ChineseRoute) == "model");
}

std::optional<LanguageSetup> dictationSetup(RecognitionLanguage language,
                                            const Settings& settings) {
    return dictationSetup(language, settings.value(Setting::EnglishModel),
                          mandarinFolder(settings));
}

std::optional<LanguageSetup> languageSetup(RecognitionLanguage language,
                                           const fs::path& englishFolder,
                                           const fs::path& mandarinFolder, bool mandarinPhrases) {
    if (language == RecognitionLanguage::Chinese && mandarinPhrases) {
        // Without a usable Mandarin model, Chinese phrases fall through to the English one.
        if (auto mandarin = mandarinSetup(mandarinFolder)) return mandarin;
    }
    ModelFiles english = findModelFiles(englishFolder);
    if (!english.usable()) return std::nullopt;
    // Chinese heard through the English model gets phrases only, even where an English language
    // model is installed.
    const bool dictation =
        language == RecognitionLanguage::English && !english.languageModel.empty();
    return LanguageSetup{english, false, dictation, 16000, {}, {}};
}

std::optional<LanguageSetup> dictationSetup(RecognitionLanguage language,
                                            const fs::path& englishFolder,
                                            const fs::path& mandarinFolder) {
    // Chinese asks for the Mandarin model directly, whatever the phrase route, since the fallback
    // to English could not take dictation.
    auto setup = language == RecognitionLanguage::Chinese
                     ? mandarinSetup(mandarinFolder)
                     : languageSetup(language, englishFolder, mandarinFolder);
    if (!setup || !setup->dictation) return std::nullopt;
    return setup;
}

}  // namespace orvoca::speech
