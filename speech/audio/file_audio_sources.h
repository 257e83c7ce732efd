// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Audio from files: a whole WAV file, or raw 16 kHz mono 16-bit samples from a file or a pipe.

#include <memory>
#include <string>

#include "speech/audio/audio_source.h"

namespace orvoca::speech {

std::unique_ptr<AudioSource> openWavFileSource(const std::string& path, std::string& problem);
std::unique_ptr<AudioSource> openStreamSource(const std::string& path, std::string& problem);

}  // namespace orvoca::speech
