// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/espeak/espeak_engine.h"

#include <espeak-ng/speak_lib.h>

namespace orvoca::speech {
namespace {

// Wraps the one espeak-ng state of the process in sessions: constructing one takes the mutex and
// initialises the library if no session has tried yet, destroying it lets the next one in. The
// variables below are shared by all sessions and are touched only under that mutex, which is not
// recursive, so a thread must not open a second session while it holds one. During synthesis
// espeak-ng calls back with pieces of audio, which go on to the caller's receiver together with
// their word marks.
std::mutex espeakMutex;
int espeakSampleRate = 0;  // 0: not started yet, negative: cannot start
// The voice chosen last; empty when none is, or choosing one failed.
std::string chosenVoice;
// Not owned: points at the caller's receiver only while espeak_Synth runs.
const EspeakSession::Receiver* currentReceiver = nullptr;
// Refilled for each piece, so the span a receiver gets is good only during that call.
std::vector<WordMark> pendingWords;

// Returning 0 lets espeak-ng go on, 1 stops it.
int receiveSamples(short* samples, int count, espeak_EVENT* events) {
    if (currentReceiver == nullptr) return 1;
    pendingWords.clear();
    for (const espeak_EVENT* e = events; e != nullptr && e->type != espeakEVENT_LIST_TERMINATED;
         ++e) {
        // espeak-ng counts characters from 1.
        if (e->type == espeakEVENT_WORD && e->text_position > 0) {
            // Position 1 becomes character 0; a position of 0 was passed over above, as
            // subtracting 1 would wrap it to a huge index.
            pendingWords.push_back({static_cast<std::size_t>(e->sample),
                                    static_cast<std::size_t>(e->text_position - 1)});
        }
    }
    // espeak-ng signals the end with null samples, which reach the receiver as an empty piece.
    const std::span<const int16_t> piece(
        samples, samples == nullptr ? 0u : static_cast<std::size_t>(count < 0 ? 0 : count));
    return (*currentReceiver)(piece, pendingWords) ? 0 : 1;
}

}  // namespace

EspeakSession::EspeakSession() : lock_(espeakMutex) {
    if (espeakSampleRate != 0) return;
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    // A failure is remembered as -1, so later sessions do not try to start again.
    espeakSampleRate = rate > 0 ? rate : -1;
    if (espeakSampleRate > 0) espeak_SetSynthCallback(receiveSamples);
}

bool EspeakSession::ready() const {
    return espeakSampleRate > 0;
}

int EspeakSession::sampleRate() const {
    return ready() ? espeakSampleRate : 0;
}

std::vector<EspeakVoiceInfo> EspeakSession::voices() const {
    std::vector<EspeakVoiceInfo> found;
    if (!ready()) return found;
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v != nullptr && *v != nullptr; ++v) {
        const espeak_VOICE& voice = **v;
        if (voice.name == nullptr || voice.identifier == nullptr) continue;
        // The languages field is a priority byte followed by the name of the first language.
        std::string language = voice.languages != nullptr && voice.languages[0] != '\0'
                                   ? std::string(voice.languages + 1)
                                   : std::string();
        found.push_back({voice.name, std::move(language), voice.identifier});
    }
    return found;
}

bool EspeakSession::useVoice(const std::string& voice) {
    const bool chosen = ready() && !voice.empty() && espeak_SetVoiceByName(voice.c_str()) == EE_OK;
    // Forgetting the voice after a failure makes the next keepVoice load it instead of trusting
    // the old name.
    chosenVoice = chosen ? voice : std::string();
    return chosen;
}

bool EspeakSession::keepVoice(const std::string& voice) {
    return (ready() && !voice.empty() && voice == chosenVoice) || useVoice(voice);
}

void EspeakSession::setWordsPerMinute(int wordsPerMinute) {
    if (ready()) espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
}

bool EspeakSession::synthesise(std::string_view utf8, const Receiver& receive) {
    if (!ready()) return false;
    const std::string text(utf8);  // espeak-ng wants the terminating zero
    currentReceiver = &receive;
    const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, nullptr);
    currentReceiver = nullptr;
    return result == EE_OK;
}

}  // namespace orvoca::speech
