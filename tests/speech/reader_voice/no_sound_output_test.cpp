// SPDX-License-Identifier: GPL-3.0-or-later
// The espeak-ng voice where no sound server can be reached (the test runs with PULSE_SERVER
// pointing at nothing): each speech is reported as not heard instead of playing for good.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>

#include "reader/voice/espeak_text_to_speech.h"
#include "tests/support/qt_test_application.h"

namespace orvoca {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

TEST(NoSoundOutput, EverySpeechIsReportedAsNotHeard) {
    speech::EspeakTextToSpeech voice;
    int failures = 0;
    voice.setSoundFailureHandler([&failures] { ++failures; });
    for (const char* text : {"你好", "hello"}) {
        const int before = failures;
        voice.speakText(text);
        EXPECT_TRUE(processEventsUntil([&] { return failures > before; }, std::chrono::seconds(60)))
            << text;
        EXPECT_FALSE(voice.hasStartedSound()) << text;
    }
    EXPECT_EQ(failures, 2);
}

}  // namespace
}  // namespace orvoca
