// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Audio from an input device through Qt Multimedia.

#include <QStringList>
#include <memory>
#include <string>

#include "platform/settings.h"
#include "speech/audio/audio_source.h"

namespace orvoca::speech {

// The descriptions of the input devices the system has.
QStringList microphoneNames();

// What the main window shows of the audio input the settings choose, listening or not.
std::string microphoneState(const Settings& settings, bool listening);

// The device named `name` (empty: the default input). Nothing when there is none.
std::unique_ptr<AudioSource> openMicrophone(const std::string& name, std::string& problem);

}  // namespace orvoca::speech
