// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text-to-speech voice: what the text reader needs of the speech platform. Creating the object
// creates the voice, destroying it releases it; each reader window owns its own.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvoca {

// The platform name of the voice that reads Chinese correctly; the back end lists it first.
inline constexpr std::string_view kMandarinVoiceName = "Chinese (Mandarin, latin as Pinyin)";

inline constexpr int kMinimumVolume = 1;
inline constexpr int kMaximumVolume = 100;
inline constexpr int kMinimumRate = -10;
inline constexpr int kMaximumRate = 10;

class TextToSpeechVoice {
public:
    virtual ~TextToSpeechVoice() = default;

    // Platform voice names, in the platform's order.
    virtual std::vector<std::string> voices() const = 0;
    // An unknown name leaves the platform's choice; it never fails loudly.
    virtual void selectVoice(const std::string& name) = 0;
    // 1 to 100 and -10 to 10, clamped; both act at once on speech that is playing.
    virtual void setVolume(int volume) = 0;
    virtual void setRate(int rate) = 0;

    // Both return at once; the speech plays in the background and replaces what was playing.
    virtual void speakText(const std::string& text) = 0;
    // A file that cannot be read as text is not spoken.
    virtual void speakFile(const std::filesystem::path& file) = 0;
    // Synthesises the whole text into a WAV file (replacing it); true when the file was written.
    virtual bool speakToWaveFile(const std::string& text, const std::filesystem::path& file) = 0;

    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;

    // Called on the thread that made the voice when speech from speakText or speakFile cannot
    // be heard: there is no audio output, or it failed while playing. That speech has ended.
    virtual void setSoundFailureHandler(std::function<void()> handler) = 0;
};

using TextToSpeechFactory = std::function<std::unique_ptr<TextToSpeechVoice>()>;

}  // namespace orvoca
