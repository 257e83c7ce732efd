// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/audio_input.h"

namespace orvoca {

// A RIFF WAVE file written as the sound arrives; the sizes in its header are filled in by
// finish(), which the destructor calls too.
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
