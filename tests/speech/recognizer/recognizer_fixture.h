// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PocketSphinx recognizer hearing synthesised audio from a WAV file, for the speech tests.
// espeak-ng's output depends slightly on what it said before (its voice carries state from one
// call to the next), so tests that must not disturb each other live in separate programs.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/fake/memory_settings.h"
#include "platform/wav/wav_file.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/pocketsphinx_recognizer.h"
#include "tests/support/qt_test_application.h"

namespace orvoca::test {

using Samples = std::vector<int16_t>;

inline Samples silence(double seconds) {
    return Samples(static_cast<size_t>(seconds * 16000), 0);
}

inline Samples spoken(const std::string& text, const char* voice, int speed) {
    auto samples = speech::espeakSpeech(text, voice, speed);
    EXPECT_TRUE(samples.has_value()) << "espeak-ng could not say " << text;
    return samples.value_or(Samples{});
}

inline void append(Samples& to, const Samples& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Each phrase with a pause before and after, as a user says one command at a time.
inline Samples utterances(const std::vector<std::string>& phrases, const char* voice, int speed) {
    Samples audio = silence(0.3);
    for (const std::string& phrase : phrases) {
        append(audio, spoken(phrase, voice, speed));
        append(audio, silence(1.0));
    }
    return audio;
}

class Recognizer : public ::testing::Test {
protected:
    Recognizer() {
        recognizer.setPhraseHandler([this](const std::string& p) { phrases.push_back(p); });
        recognizer.setProblemHandler([this](const std::string& p) { problems.push_back(p); });
        recognizer.setAudioEndedHandler([this] { ended = true; });
    }

    void useWav(const Samples& audio) {
        const QString path = dir.filePath(QString("audio%1.wav").arg(++files));
        ASSERT_TRUE(writeWavFile(path.toStdString(), audio));
        settings.setValue(Setting::AudioSource, "file:" + path.toStdString());
    }

    // Waits (bounded) until the recognizer has heard its file to the end.
    void waitUntilEnded() {
        ASSERT_TRUE(processEventsUntil([this] { return ended; }, std::chrono::minutes(10)))
            << "the audio was not heard to its end";
    }

    std::vector<std::string> hear(const Samples& audio, RecognitionLanguage language,
                                  const std::vector<std::string>& list) {
        useWav(audio);
        phrases.clear();
        ended = false;
        EXPECT_TRUE(recognizer.startRecognition(language));
        recognizer.setPhraseList(list);
        waitUntilEnded();
        recognizer.stopRecognition();
        return phrases;
    }

    QTemporaryDir dir;
    int files = 0;
    MemorySettings settings;
    PocketSphinxRecognizer recognizer{settings};
    std::vector<std::string> phrases;
    std::vector<std::string> problems;
    bool ended = false;
};

}  // namespace orvoca::test
