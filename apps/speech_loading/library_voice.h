// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's voices from the speech library (platform/speech_library.h), loaded when the first
// voice is made. Without the library a voice is made that cannot speak: speaking tells its sound
// failure handler, so the reader says there is no sound instead of reading nothing.

#include <filesystem>

#include "platform/text_to_speech.h"

namespace orvoca {

TextToSpeechFactory libraryVoices(std::filesystem::path library);

}  // namespace orvoca
