// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adapts the acoustic model to a speaker: SphinxTrain's bw counts how the speaker's recordings
// fit the model, mllr_solve turns the counts into an MLLR transform that the decoder loads
// with -mllr. The tools run as child processes with argument vectors.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/linux/speech/speech_models.h"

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

// How the transform is estimated (the bench compares the choices).
struct AdaptationOptions {
    int passes = 1;              // alignment and estimation rounds
    bool multiplicative = true;  // a full matrix; false: a shift of the means only
};

// Adapts `setup`'s model to the recordings and installs the transform in `folder`
// (adaptation_files.h). Work files go to a fresh folder that is removed afterwards. `progress`
// gets 0..100 from the calling thread; `cancel` is checked often, and a running tool is then
// ended. Whatever goes wrong, the earlier transform stays in place.
AdaptationResult adaptVoice(const LanguageSetup& setup, const std::vector<Recording>& recordings,
                            const std::filesystem::path& folder, const std::atomic<bool>& cancel,
                            const std::function<void(int)>& progress,
                            const AdaptationOptions& options = {});

}  // namespace orvoca::speech
