// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The microphones and models of this system, for the speech settings window.

#include "platform/speech_setup_check.h"

namespace orvoca::speech {

class InstalledSpeechSetup final : public SpeechSetupCheck {
public:
    std::vector<std::string> microphones() const override;
    SpeechAvailability modelsIn(const std::string& englishFolder,
                                const std::string& mandarinFolder) const override;
};

}  // namespace orvoca::speech
