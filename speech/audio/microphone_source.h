// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Audio from an input device through Qt Multimedia.

#include <QStringList>
#include <memory>
#include <string>

#include "speech/audio/audio_source.h"

namespace orvoca::speech {

// The descriptions of the input devices the system has.
QStringList microphoneNames();

// The device named `name` (empty: the default input). Nothing when there is none.
std::unique_ptr<AudioSource> openMicrophone(const std::string& name, std::string& problem);

}  // namespace orvoca::speech
