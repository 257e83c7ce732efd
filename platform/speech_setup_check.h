// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the speech settings window asks of the speech back end while the user chooses.

#include <string>
#include <vector>

namespace orvoca {

// What the installed models can do.
struct SpeechAvailability {
    bool chinesePhrases = false;
    bool chineseDictation = false;
    bool englishPhrases = false;
    bool englishDictation = false;
};

class SpeechSetupCheck {
public:
    virtual ~SpeechSetupCheck() = default;
    // The descriptions of the input devices the system has.
    virtual std::vector<std::string> microphones() const = 0;
    // What the models in these folders offer.
    virtual SpeechAvailability modelsIn(const std::string& englishFolder,
                                        const std::string& mandarinFolder) const = 0;
};

}  // namespace orvoca
