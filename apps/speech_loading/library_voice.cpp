// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/speech_loading/library_voice.h"

#include "platform/shared_library.h"
#include "platform/speech_library.h"

namespace orvoca {
namespace {

// Makes voices through a function looked up in a shared library, and falls back to a silent voice
// when that function is not found. The factory in libraryVoices() therefore gives its caller an
// object to hold in that case too. The silent voice ignores its settings, and speaking calls the
// handler stored by setSoundFailureHandler().
class VoiceThatCannotSpeak final : public TextToSpeechVoice {
public:
    std::vector<std::string> voices() const override { return {}; }
    void selectVoice(const std::string&) override {}
    void setVolume(int) override {}
    void setRate(int) override {}
    void speakText(const std::string&) override { fail(); }
    void speakFile(const std::filesystem::path&) override { fail(); }
    // Reports failure by its result alone; the sound failure handler is not called.
    bool speakToWaveFile(const std::string&, const std::filesystem::path&) override {
        return false;
    }
    void stop() override {}
    void pause() override {}
    void resume() override {}
    void setSoundFailureHandler(std::function<void()> handler) override {
        failed_ = std::move(handler);
    }

private:
    void fail() const {
        // An empty std::function throws when called, so speaking before a handler is set does
        // nothing.
        if (failed_) failed_();
    }
    std::function<void()> failed_;
};

}  // namespace

TextToSpeechFactory libraryVoices(std::filesystem::path library) {
    return [library = std::move(library)]() -> std::unique_ptr<TextToSpeechVoice> {
        // Never unloaded, so the voice's code stays after this handle goes.
        const SharedLibrary loaded(library, true);
        // Looked up anew for each voice, as the factory keeps just the path.
        const auto newVoice = loaded.entry<NewTextToSpeechVoice>(kNewTextToSpeechVoiceName);
        if (newVoice == nullptr) return std::make_unique<VoiceThatCannotSpeak>();
        return std::unique_ptr<TextToSpeechVoice>(newVoice());
    };
}

}  // namespace orvoca
