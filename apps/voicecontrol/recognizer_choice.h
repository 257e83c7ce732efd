// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>

#include "platform/settings.h"
#include "platform/speech_recognizer.h"
#include "platform/speech_windows.h"

namespace orvoca {

// The setting "recognizer" = "text" takes phrases as text lines (scripts, tests); otherwise the
// speech back end of this build, its library in `programFolder` loaded when first needed, listens
// to the microphone and opens its windows through `windows`.
std::unique_ptr<SpeechRecognizer> chooseRecognizer(Settings& settings, SpeechWindows& windows,
                                                   const std::filesystem::path& programFolder);

}  // namespace orvoca
