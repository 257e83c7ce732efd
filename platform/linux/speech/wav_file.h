// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WAV files as the recognizer hears them: 16 kHz, mono, 16-bit.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace orvoca::speech {

inline constexpr int kRecognizerSampleRate = 16000;

// The samples of a PCM WAV file (8 or 16 bit, any channel count and rate), mixed down to mono
// and resampled to 16 kHz. Nothing when the file is missing or not such a WAV file.
std::optional<std::vector<int16_t>> readWavFile(const std::filesystem::path& path);

// Samples at `rate` resampled to 16 kHz.
std::vector<int16_t> resampled(const std::vector<int16_t>& samples, uint32_t rate);

// Writes 16 kHz mono 16-bit samples as a WAV file; false when it cannot be written.
bool writeWavFile(const std::filesystem::path& path, const std::vector<int16_t>& samples);

}  // namespace orvoca::speech
