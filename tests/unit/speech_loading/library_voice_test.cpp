// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's voices from the speech library: espeak-ng's when it is there, one that says it
// cannot speak when it is not.

#include "apps/speech_loading/library_voice.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "platform/speech_library.h"

namespace orvoca {
namespace {

// Calls the maker that libraryVoices() returns and checks the voice it gives. An unusable library
// still yields a voice object, which reports through its failure handler or a false result, while
// the program's own library must produce a wave file.
TEST(LibraryVoice, WithoutTheLibraryTheVoiceSaysItCannotSpeak) {
    for (const char* library : {"/nonexistent/orvoca/liborvoca-speech.so", "libm.so.6"}) {
        auto voice = libraryVoices(library)();
        ASSERT_TRUE(voice);
        int failures = 0;
        voice->setSoundFailureHandler([&] { ++failures; });
        EXPECT_TRUE(voice->voices().empty());
        voice->selectVoice("cmn");
        voice->speakText("你好");
        voice->speakFile("/nonexistent.txt");
        // Speaking the text and speaking the file count one failure each; listing and selecting
        // voices add none.
        EXPECT_EQ(failures, 2) << library;
        EXPECT_FALSE(voice->speakToWaveFile("你好", "/tmp/never.wav"));
    }
}

TEST(LibraryVoice, TheProgramsSpeechLibrarySpeaksWithEspeak) {
    const char* folder = std::getenv("ORVOCA_PROGRAM_DIR");
    ASSERT_NE(folder, nullptr);
    auto voice = libraryVoices(std::filesystem::path(folder) / kSpeechLibraryFileName)();
    ASSERT_TRUE(voice);
    EXPECT_FALSE(voice->voices().empty());
    QTemporaryDir dir;
    const std::filesystem::path wave = dir.filePath(QStringLiteral("hello.wav")).toStdString();
    ASSERT_TRUE(voice->speakToWaveFile("你好", wave));
    // A plain WAV header takes 44 bytes, so this size shows that sound was written too.
    EXPECT_GT(std::filesystem::file_size(wave), 1000u);
}

}  // namespace
}  // namespace orvoca
