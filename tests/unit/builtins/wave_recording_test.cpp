// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "platform/fake/scripted_audio_input.h"
#include "platform/linux/os/wave_file_recorder.h"
#include "tests/support/test_program_folder.h"
#include "tests/unit/builtins/wav_header.h"

namespace orvoca {
namespace {

using test::readWavFile;

// Runs WaveFileRecorder against a scripted audio input and reads the resulting files back with
// readWavFile. A test sets the input's format, starts the recorder on a path, feeds blocks of
// bytes and stops; the file is then expected to be whole, with a header that matches the format
// and the fed bytes in order. Other tests cover a restart, a surplus stop, destruction while
// recording and starts that must fail.
class WaveRecordingTest : public ::testing::Test {
protected:
    std::filesystem::path file(const char* name) const { return folder_.path() / name; }

    test::TestProgramFolder folder_;
    ScriptedAudioInput input_;
    // Takes input_ in its constructor, so input_ has to be declared first: it is then built
    // earlier and destroyed later than the recorder.
    WaveFileRecorder recorder_{input_};
};

TEST_F(WaveRecordingTest, StopLeavesAWholeFileInTheDeviceFormat) {
    // Two channels of two bytes make a frame of 4 bytes, hence the block alignment of 4 and the
    // byte rate of 44100 * 4 = 176400 expected below.
    input_.format = AudioFormat{44100, 2, AudioFormat::Sample::Int16};
    ASSERT_TRUE(recorder_.start(file("a.wav")));
    EXPECT_TRUE(recorder_.isRecording());
    input_.feed(std::string("\x01\x02\x03\x04", 4));
    input_.feed(std::string("\x05\x06\x07\x08", 4));
    recorder_.stop();
    EXPECT_FALSE(recorder_.isRecording());
    // Stopping has to end the capture too, not just close the file.
    EXPECT_FALSE(input_.isStarted());

    const auto wav = readWavFile(file("a.wav"));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->formatTag, 1);
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->sampleRate, 44100u);
    EXPECT_EQ(wav->byteRate, 44100u * 4);
    EXPECT_EQ(wav->blockAlign, 4);
    EXPECT_EQ(wav->bitsPerSample, 16);
    EXPECT_EQ(wav->data, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
}

TEST_F(WaveRecordingTest, ASecondStartCompletesTheFirstFileBeforeTheNext) {
    ASSERT_TRUE(recorder_.start(file("first.wav")));
    input_.feed("abcd");
    // Starting without a stop in between is allowed. The input is started anew, which is why
    // starts is 2 further down.
    ASSERT_TRUE(recorder_.start(file("second.wav")));
    input_.feed("efgh");
    input_.feed("ij");

    // The first file is complete while the second still records.
    const auto first = readWavFile(file("first.wav"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data, "abcd");
    EXPECT_EQ(input_.starts, 2);

    recorder_.stop();
    const auto second = readWavFile(file("second.wav"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->data, "efghij");
    // Read again after the second recording has ended, to show that "efgh" and "ij" did not reach
    // the first file.
    EXPECT_EQ(readWavFile(file("first.wav"))->data, "abcd");
}

TEST_F(WaveRecordingTest, StopWithoutARecordingDoesNothing) {
    recorder_.stop();
    EXPECT_FALSE(recorder_.isRecording());
    EXPECT_EQ(input_.starts, 0);
    ASSERT_TRUE(recorder_.start(file("a.wav")));
    input_.feed("ab");
    recorder_.stop();
    // A second stop must leave the finished file as it is.
    recorder_.stop();
    input_.feed("late");  // nothing arrives after the end
    EXPECT_EQ(readWavFile(file("a.wav"))->data, "ab");
}

TEST_F(WaveRecordingTest, EndingTheRecorderCompletesItsFile) {
    {
        // A separate recorder on the shared input, while the fixture's own stays idle. Leaving the
        // block destroys it without a call to stop, and the destructor has to finish the file and
        // end the capture.
        WaveFileRecorder recorder(input_);
        ASSERT_TRUE(recorder.start(file("open.wav")));
        input_.feed("wxyz");
    }
    EXPECT_FALSE(input_.isStarted());
    const auto wav = readWavFile(file("open.wav"));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->data, "wxyz");
}

TEST_F(WaveRecordingTest, AnOddByteCountIsPaddedAndFloatSamplesAreMarked) {
    input_.format = AudioFormat{8000, 1, AudioFormat::Sample::UnsignedInt8};
    ASSERT_TRUE(recorder_.start(file("u8.wav")));
    // Three bytes make the data chunk odd, so a pad byte belongs after it. The header must still
    // say 3, or the data read back would not equal "abc".
    input_.feed("abc");
    recorder_.stop();
    const auto u8 = readWavFile(file("u8.wav"));
    ASSERT_TRUE(u8);
    EXPECT_EQ(u8->data, "abc");
    EXPECT_EQ(u8->bitsPerSample, 8);

    // The same recorder is used again with another format, so the format has to be taken at each
    // start. In the WAVE format, tag 3 marks floating-point samples and tag 1 integer PCM.
    input_.format = AudioFormat{48000, 1, AudioFormat::Sample::Float32};
    ASSERT_TRUE(recorder_.start(file("float.wav")));
    recorder_.stop();
    const auto f = readWavFile(file("float.wav"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->formatTag, 3);
    EXPECT_EQ(f->bitsPerSample, 32);
    // Nothing was fed, and the result must still be a valid file with a data chunk of length zero.
    EXPECT_TRUE(f->data.empty());
}

TEST_F(WaveRecordingTest, NothingIsRecordedWithoutADeviceOrOverAnExistingFile) {
    // An input without a format plays the part of a missing device. The refused start must not
    // leave an empty file behind.
    input_.format.reset();
    EXPECT_FALSE(recorder_.start(file("none.wav")));
    EXPECT_FALSE(recorder_.isRecording());
    EXPECT_FALSE(std::filesystem::exists(file("none.wav")));

    input_.format = AudioFormat{16000, 1, AudioFormat::Sample::Int16};
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the recorder tries the same path.
    std::ofstream(file("taken.wav")) << "keep me";
    EXPECT_FALSE(recorder_.start(file("taken.wav")));
    EXPECT_FALSE(recorder_.isRecording());
    EXPECT_FALSE(input_.isStarted());
    std::ifstream in(file("taken.wav"));
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "keep me");

    // The parent folders do not exist, so the file cannot be created; the input must not be left
    // running after that.
    EXPECT_FALSE(recorder_.start(folder_.path() / "no" / "such" / "folder.wav"));
    EXPECT_FALSE(input_.isStarted());
}

}  // namespace
}  // namespace orvoca
