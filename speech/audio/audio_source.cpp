// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/audio/audio_source.h"

#include "speech/audio/file_audio_sources.h"
#include "speech/audio/microphone_source.h"

namespace orvoca::speech {

std::unique_ptr<AudioSource> openAudioSource(const Settings& settings, std::string& problem) {
    const std::string choice = settings.value(Setting::AudioSource);
    auto startsWith = [&](std::string_view prefix) { return choice.rfind(prefix, 0) == 0; };
    if (startsWith("file:")) return openWavFileSource(choice.substr(5), problem);
    if (startsWith("stream:")) return openStreamSource(choice.substr(7), problem);
    if (choice != kMicrophoneSource) {
        problem = "语音设置中的声音来源“" + choice + "”无效，语音识别没有开始。";
        return nullptr;
    }
    return openMicrophone(settings.value(Setting::Microphone), problem);
}

}  // namespace orvoca::speech
