// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RIFF WAVE files: read as the recognizer hears them (16 kHz, mono, 16-bit), written whole or as
// the sound arrives (the sound recorder, the reader's "speak to wave file").

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio_input.h"

namespace orvoca {

inline constexpr int kRecognizerSampleRate = 16000;

// The rates microphones record at, from the telephone's to a studio interface's; a header that
// says otherwise is no recording (1 Hz would ask for 16,000 samples for each one of the file).
inline constexpr std::uint32_t kLowestWavSampleRate = 8000;
inline constexpr std::uint32_t kHighestWavSampleRate = 192000;
// Far longer than any phrase, prompt or test recording the recognizer reads from a file.
inline constexpr std::uint32_t kMaximumWavSeconds = 600;
inline constexpr std::uintmax_t kMaximumWavFileBytes = 256u << 20;

// The samples of a PCM WAV file (8 or 16 bit, any channel count, a rate microphones give, less
// than kMaximumWavSeconds long, at most kMaximumWavFileBytes), mixed down to mono and resampled
// to 16 kHz. Nothing when the file is missing, unreadable or not such a WAV file.
std::optional<std::vector<int16_t>> readWavFile(const std::filesystem::path& path);

// Samples at `rate` resampled to 16 kHz.
std::vector<int16_t> resampled(const std::vector<int16_t>& samples, uint32_t rate);

// Writes 16 kHz mono 16-bit samples as a WAV file, replacing it; false when it cannot be written.
bool writeWavFile(const std::filesystem::path& path, const std::vector<int16_t>& samples);

// A WAV file written as the sound arrives; the sizes in its header are filled in by finish(),
// which the destructor calls too.
class WavFileWriter {
public:
    WavFileWriter() = default;
    ~WavFileWriter() { finish(); }
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Creates the file, never replacing one, and writes the header. False when it cannot.
    bool create(const std::filesystem::path& file, const AudioFormat& format);
    // Sound beyond what a WAVE file can hold (4 GiB) is dropped.
    void append(std::string_view bytes);
    void finish();
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    AudioFormat format_;
    std::uint32_t dataBytes_ = 0;
};

}  // namespace orvoca
