// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a speech user's voice adaptation for one language lives, and whether it can be used.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/linux/speech/speech_models.h"
#include "platform/recognition_language.h"

namespace orvoca::speech {

// The folder of the adaptation for a language and route (English, Chinese through the English
// model, a Mandarin model) in a user's folder.
std::filesystem::path adaptationFolder(const std::filesystem::path& userFolder,
                                       RecognitionLanguage language, const LanguageSetup& setup);
// The transform file in such a folder, and the file naming the acoustic model it was made for.
std::filesystem::path transformFile(const std::filesystem::path& folder);
std::filesystem::path adaptedModelFile(const std::filesystem::path& folder);

// True when the file is a whole MLLR transform (one class, finite numbers, nothing after it).
bool isValidTransform(const std::filesystem::path& file);

// The transform to load for this set-up: nothing when the folder has none or one made for
// another model. A damaged transform gives nothing and the user's message in `problem`.
std::optional<std::filesystem::path> usableTransform(const std::filesystem::path& folder,
                                                     const LanguageSetup& setup,
                                                     std::string& problem);

// Writes the transform and the model it was made for into the folder, replacing the earlier one
// only once the new one is complete.
bool installTransform(const std::filesystem::path& folder, const std::filesystem::path& transform,
                      const LanguageSetup& setup);

}  // namespace orvoca::speech
