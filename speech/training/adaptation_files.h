// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a speech user's voice adaptation for one language lives, and whether it can be used.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/recognition_language.h"
#include "speech/pocketsphinx/speech_models.h"

namespace orvoca::speech {

// The folder of the adaptation for a language and route (English, Chinese through the English
// model, a Mandarin model) in a user's folder.
std::filesystem::path adaptationFolder(const std::filesystem::path& userFolder,
                                       RecognitionLanguage language, const LanguageSetup& setup);
// A folder holds one adaptation: an MLLR transform, or the speaker's copy of the model's means;
// and the file naming the acoustic model it was made for.
std::filesystem::path transformFile(const std::filesystem::path& folder);
std::filesystem::path meansFile(const std::filesystem::path& folder);
std::filesystem::path adaptedModelFile(const std::filesystem::path& folder);

// True when the file is a whole MLLR transform (one class, finite numbers, nothing after it).
bool isValidTransform(const std::filesystem::path& file);
// True when the file is a whole means file of the same shape as the model's (finite numbers,
// nothing after them).
bool isValidMeans(const std::filesystem::path& file, const std::filesystem::path& acousticModel);

// Puts the folder's adaptation into the set-up (nothing when the folder has none or one made
// for another model); false when there is none to use. A damaged one is left out, with the
// user's message in `problem`.
bool useAdaptation(const std::filesystem::path& folder, LanguageSetup& setup, std::string& problem);

// Write the adaptation and the model it was made for into the folder, replacing the earlier one
// only once the new one is complete.
bool installTransform(const std::filesystem::path& folder, const std::filesystem::path& transform,
                      const LanguageSetup& setup);
bool installMeans(const std::filesystem::path& folder, const std::filesystem::path& means,
                  const LanguageSetup& setup);

}  // namespace orvoca::speech
