// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adapts the acoustic model to a speaker: SphinxTrain's bw counts how the speaker's recordings
// fit the model, mllr_solve turns the counts into an MLLR transform that the decoder loads with
// -mllr, and map_adapt moves the means themselves into a copy that the decoder loads with -mean.
// The tools run as child processes with argument vectors.

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "speech/pocketsphinx/speech_models.h"

namespace orvoca::speech {

struct Recording {
    std::filesystem::path wav;
    std::string text;  // the prompt that was read
};

struct AdaptationResult {
    bool done = false;
    bool cancelled = false;
    std::string message;  // for the user when not done
};

// What is adapted: an MLLR transform of all means (loaded with -mllr), or the means themselves
// by MAP (a per-user copy of the model's means), starting from the transform's means or from
// the model's own.
enum class AdaptationMethod { Transform, TransformThenMap, Map };

// How the adaptation is estimated (the bench compares the choices).
struct AdaptationOptions {
    int passes = 1;  // MLLR rounds, each aligning with the transform of the one before
    AdaptationMethod method = AdaptationMethod::Transform;
    double tau = 0;     // MAP's weight of the prior means in frames; 0: map_adapt's Bayesian rule
    int mapPasses = 1;  // MAP rounds, each aligning with the means of the one before
};

// The method chosen with bench/speech/training_bench on its tuning half: on the English model
// (English, and Chinese on its phones) two MLLR rounds, then two MAP rounds from the transformed
// means; on a Mandarin model one MLLR round (MAP, or a second round, there lost phrases the
// model had heard).
AdaptationOptions chosenAdaptation(const LanguageSetup& setup);

// Adapts `setup`'s model (by `options`, else the chosen method) to the recordings and installs the
// result in `folder` (adaptation_files.h). Work files go to a fresh folder that is removed
// afterwards. `progress` gets 0..100 from the calling thread; `cancel` is checked often, and a
// running tool is then ended. Whatever goes wrong, the earlier adaptation stays in place.
AdaptationResult adaptVoice(const LanguageSetup& setup, const std::vector<Recording>& recordings,
                            const std::filesystem::path& folder, const std::atomic<bool>& cancel,
                            const std::function<void(int)>& progress,
                            const std::optional<AdaptationOptions>& options = std::nullopt);

}  // namespace orvoca::speech
