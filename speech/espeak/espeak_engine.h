// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// espeak-ng keeps one global state per process. Every use of it (phonemes for the recognizer,
// speech for the reader and the tests) holds an EspeakSession, so only one runs at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvoca::speech {

// Where a word starts: its first sample and its first character (code points from 0).
struct WordMark {
    std::size_t sample = 0;
    std::size_t character = 0;
};

struct EspeakVoiceInfo {
    std::string name;        // "Chinese (Mandarin, latin as Pinyin)"
    std::string language;    // "cmn-latn-pinyin"
    std::string identifier;  // "sit/cmn-Latn-pinyin", what selects exactly this voice
};

class EspeakSession {
public:
    // Waits until no other session is open; starts espeak-ng the first time.
    EspeakSession();
    EspeakSession(const EspeakSession&) = delete;
    EspeakSession& operator=(const EspeakSession&) = delete;

    // False when espeak-ng or its data is missing; nothing else works then.
    bool ready() const;
    int sampleRate() const;
    std::vector<EspeakVoiceInfo> voices() const;
    // A voice name, language or identifier, optionally with a "+variant", loaded afresh.
    bool useVoice(const std::string& voice);
    // The same, but loaded only when another voice was chosen last: loading one reads its
    // dictionary (megabytes for Mandarin), and reading phonemes needs nothing of it reset.
    bool keepVoice(const std::string& voice);
    void setWordsPerMinute(int wordsPerMinute);

    // Receives the samples in pieces with the words that start in each piece (samples counted
    // from the start of this text); returning false stops the synthesis. False on failure.
    using Receiver =
        std::function<bool(std::span<const int16_t> samples, std::span<const WordMark> words)>;
    bool synthesise(std::string_view utf8, const Receiver& receive);

private:
    std::unique_lock<std::mutex> lock_;
};

}  // namespace orvoca::speech
