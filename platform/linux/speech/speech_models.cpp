// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/speech/speech_models.h"

#include <string>
#include <system_error>

namespace orvoca::speech {
namespace fs = std::filesystem;

namespace {

// Finds recognition models by file names and folder contents, without opening a file, and picks
// the set-up for a language from them. The search reports whatever it finds, even an incomplete
// set; languageSetup is the place that turns such a set down. The folders are read anew on each
// call, so a model installed meanwhile is found by the next one.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// With the error code, a path that cannot be examined counts as no model instead of throwing.
bool isAcousticModel(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / "mdef", error);
}

}  // namespace

ModelFiles findModelFiles(const fs::path& folder) {
    ModelFiles files;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return files;
    // Tested before the loop, so the folder itself wins over its subfolders: the loop fills only
    // an empty acousticModel.
    if (isAcousticModel(folder)) files.acousticModel = folder;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(error)) {
            if (files.acousticModel.empty() && isAcousticModel(entry.path()))
                files.acousticModel = entry.path();
            // Subfolders are looked at for an acoustic model only; a dictionary or language model
            // inside them is not found.
            continue;
        }
        // Phone language models ("*-phone.lm.bin") are not for words.
        if (name.find("phone") != std::string::npos) continue;
        if (endsWith(name, ".dict") || endsWith(name, ".dic")) {
            // The order of a directory listing is unspecified, so the smallest path wins: of
            // "a.dict" and "b.dic" it is "a.dict" in either order.
            if (files.dictionary.empty() || entry.path() < files.dictionary)
                files.dictionary = entry.path();
        } else if (endsWith(name, ".lm.bin") || endsWith(name, ".lm") || endsWith(name, ".DMP")) {
            if (files.languageModel.empty() || entry.path() < files.languageModel)
                files.languageModel = entry.path();
        }
    }
    return files;
}

std::optional<LanguageSetup> languageSetup(RecognitionLanguage language, const Settings& settings) {
    return languageSetup(language, settings.value(Setting::EnglishModel),
                         settings.value(Setting::MandarinModel));
}

std::optional<LanguageSetup> languageSetup(RecognitionLanguage language,
                                           const fs::path& englishFolder,
                                           const fs::path& mandarinFolder) {
    if (language == RecognitionLanguage::Chinese) {
        // An incomplete Mandarin set, such as one without a dictionary, falls through to the
        // English model below.
        ModelFiles mandarin = findModelFiles(mandarinFolder);
        if (mandarin.usable())
            return LanguageSetup{mandarin, true, !mandarin.languageModel.empty(), {}};
    }
    ModelFiles english = findModelFiles(englishFolder);
    if (!english.usable()) return std::nullopt;
    // Chinese on the English model gets no dictation even if a language model was found.
    // files.languageModel stays filled then, so it does not by itself tell that dictation is
    // possible.
    const bool dictation =
        language == RecognitionLanguage::English && !english.languageModel.empty();
    return LanguageSetup{english, false, dictation, {}};
}

}  // namespace orvoca::speech
