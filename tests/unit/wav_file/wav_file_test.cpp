// SPDX-License-Identifier: GPL-3.0-or-later
// Reading WAV files: what a header declares decides how much is made of the data, so a header
// out of any microphone's range is refused rather than believed.

#include "platform/wav/wav_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace orvoca {
namespace {

std::string le32(std::uint32_t v) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
    return out;
}
std::string le16(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// A PCM WAV file of 8-bit mono samples at a rate its header declares.
std::filesystem::path writeWav(std::uint32_t rate, std::size_t samples) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("orvoca-wav-" + std::to_string(getpid()) + ".wav");
    const std::string data(samples, static_cast<char>(128 + 64));
    std::ofstream(file, std::ios::binary)
        << "RIFF" << le32(static_cast<std::uint32_t>(36 + data.size())) << "WAVEfmt " << le32(16)
        << le16(1) << le16(1) << le32(rate) << le32(rate) << le16(1) << le16(8) << "data"
        << le32(static_cast<std::uint32_t>(data.size())) << data;
    return file;
}

TEST(ReadWavFile, TakesTheRatesOfMicrophonesAndRefusesOthersAndOverlongFiles) {
    const struct {
        std::uint32_t rate;
        std::size_t samples;
        std::optional<std::size_t> read;  // samples at 16 kHz, nothing when refused
    } cases[] = {
        {8000, 8000, 16000},
        {16000, 1600, 1600},
        {44100, 44100, 16000},
        {192000, 19200, 1600},
        {1, 1000, std::nullopt},  // would be 16,000 samples for each one of the file
        {7999, 8000, std::nullopt},
        {192001, 19200, std::nullopt},
        {8000, 8000 * kMaximumWavSeconds - 1, 16000 * kMaximumWavSeconds - 2},
        {8000, 8000 * kMaximumWavSeconds, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto file = writeWav(c.rate, c.samples);
        const auto samples = readWavFile(file);
        std::filesystem::remove(file);
        ASSERT_EQ(samples.has_value(), c.read.has_value()) << c.rate << " Hz, " << c.samples;
        if (samples) {
            EXPECT_EQ(samples->size(), *c.read) << c.rate << " Hz";
            EXPECT_EQ(samples->front(), 64 * 256) << c.rate << " Hz";
        }
    }
}

TEST(ReadWavFile, WhatCannotBeReadIsNoWavFile) {
    EXPECT_EQ(readWavFile("/proc/self/mem"), std::nullopt);  // read(2) fails
    EXPECT_EQ(readWavFile(std::filesystem::temp_directory_path()), std::nullopt);
    const auto huge = writeWav(16000, 16000);
    std::filesystem::resize_file(huge, kMaximumWavFileBytes + 1);
    EXPECT_EQ(readWavFile(huge), std::nullopt);
    std::filesystem::remove(huge);
}

}  // namespace
}  // namespace orvoca
