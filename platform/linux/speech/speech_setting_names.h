// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names and defaults of the speech settings (documented in README.md).

#include <string_view>

namespace orvoca::speech {

// Folder of the English model (acoustic model folder, dictionary, language model).
inline constexpr std::string_view kEnglishModelSetting = "speech/englishModel";
inline constexpr std::string_view kDefaultEnglishModel = "/usr/share/pocketsphinx/model/en-us";
// Folder of a Mandarin model; empty: Chinese phrases through the English model.
inline constexpr std::string_view kMandarinModelSetting = "speech/mandarinModel";
// "microphone", "file:<WAV file>" or "stream:<raw 16 kHz mono 16-bit file or pipe>".
inline constexpr std::string_view kAudioSourceSetting = "speech/audioSource";
inline constexpr std::string_view kMicrophoneSource = "microphone";
// Description of the input device; empty: the system's default input.
inline constexpr std::string_view kMicrophoneSetting = "speech/microphone";
// Rejection strictness from 0 (accept nearly anything) to 100 (only clear phrases).
inline constexpr std::string_view kThresholdSetting = "speech/threshold";
inline constexpr int kDefaultThreshold = 50;

}  // namespace orvoca::speech
