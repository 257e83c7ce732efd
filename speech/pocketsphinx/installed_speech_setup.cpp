// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/installed_speech_setup.h"

#include "speech/audio/microphone_source.h"
#include "speech/pocketsphinx/pocketsphinx_recognizer.h"

namespace orvoca::speech {

// Answers the settings window's questions by asking the audio and recognizer code anew on each
// call: nothing is cached here, microphone names are converted from Qt strings to UTF-8, and the
// model folders are passed on unchanged.
std::vector<std::string> InstalledSpeechSetup::microphones() const {
    std::vector<std::string> names;
    for (const QString& name : microphoneNames()) names.push_back(name.toStdString());
    return names;
}

SpeechAvailability InstalledSpeechSetup::modelsIn(const std::string& englishFolder,
                                                  const std::string& mandarinFolder) const {
    return probeSpeechModels(englishFolder, mandarinFolder);
}

}  // namespace orvoca::speech
