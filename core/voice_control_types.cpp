// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/voice_control_types.h"

namespace orvoca {

std::string_view operatingModeCode(OperatingMode mode) {
    switch (mode) {
        case OperatingMode::CommandMode:
            return "1";
        case OperatingMode::TextMode:
            return "2";
        case OperatingMode::MixedMode:
            return "3";
    }
    return "1";
}

OperatingMode operatingModeFromCode(std::string_view code) {
    if (code == "1") return OperatingMode::CommandMode;
    if (code == "2") return OperatingMode::TextMode;
    return OperatingMode::MixedMode;
}

RecognitionLanguage recognitionLanguageFromCode(std::string_view code) {
    return code == "0" ? RecognitionLanguage::Chinese : RecognitionLanguage::English;
}

}  // namespace orvoca
