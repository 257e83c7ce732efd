// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/wav_file_writer.h"

#include <array>
#include <limits>
#include <string>

namespace orvoca {
namespace {

// Writes a WAVE file in three phases: create() puts down a header that promises no data, append()
// adds sound and counts it in dataBytes_, and finish() goes back and overwrites the header with
// the final sizes. The phases share file_, which is null while no file is open; append() and
// finish() then do nothing. Numbers go out low byte first, as RIFF requires, whatever the byte
// order of the machine.
constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kIeeeFloat = 3;

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

std::uint16_t bytesPerSample(AudioFormat::Sample sample) {
    switch (sample) {
        case AudioFormat::Sample::UnsignedInt8:
            return 1;
        case AudioFormat::Sample::Int16:
            return 2;
        case AudioFormat::Sample::Int32:
        case AudioFormat::Sample::Float32:
            return 4;
    }
    return 2;
}

std::string header(const AudioFormat& format, std::uint32_t dataBytes) {
    const auto sampleBytes = bytesPerSample(format.sample);
    const auto channels = static_cast<std::uint16_t>(format.channels);
    const auto rate = static_cast<std::uint32_t>(format.sampleRate);
    const std::uint32_t padded = dataBytes + (dataBytes & 1);  // chunks have even sizes
    std::string h;
    h += "RIFF";
    // The RIFF size leaves out its own first 8 bytes but includes the padding: 5 data bytes give
    // 44 - 8 + 6 = 42.
    put32(h, kHeaderBytes - 8 + padded);
    h += "WAVEfmt ";
    put32(h, 16);
    put16(h, format.sample == AudioFormat::Sample::Float32 ? kIeeeFloat : kPcm);
    put16(h, channels);
    put32(h, rate);
    put32(h, rate * channels * sampleBytes);
    put16(h, static_cast<std::uint16_t>(channels * sampleBytes));
    put16(h, static_cast<std::uint16_t>(sampleBytes * 8));
    h += "data";
    put32(h, dataBytes);
    return h;
}

}  // namespace

bool WavFileWriter::create(const std::filesystem::path& file, const AudioFormat& format) {
    // Completes a file that is still open before file_ is reused.
    finish();
    // The channel limit keeps the frame size within its 16-bit field at up to 4 bytes a sample:
    // 16383 * 4 = 65532.
    if (format.sampleRate <= 0 || format.channels <= 0 ||
        format.channels > std::numeric_limits<std::uint16_t>::max() / 4) {
        return false;
    }
    file_ = std::fopen(file.c_str(), "wbx");  // x: fails when the name is taken
    if (file_ == nullptr) return false;
    format_ = format;
    dataBytes_ = 0;
    const std::string h = header(format_, 0);
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void WavFileWriter::append(std::string_view bytes) {
    if (file_ == nullptr) return;
    // Leaves space for the header and a pad byte, so the RIFF size cannot overflow 32 bits.
    constexpr std::uint32_t kLimit = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes - 1;
    const std::size_t room = kLimit - dataBytes_;
    if (bytes.size() > room) bytes = bytes.substr(0, room);
    dataBytes_ += static_cast<std::uint32_t>(std::fwrite(bytes.data(), 1, bytes.size(), file_));
}

void WavFileWriter::finish() {
    if (file_ == nullptr) return;
    // The pad byte is not counted in dataBytes_, because the data chunk states its unpadded size.
    if (dataBytes_ & 1) std::fputc(0, file_);
    const std::string h = header(format_, dataBytes_);
    if (std::fseek(file_, 0, SEEK_SET) == 0) std::fwrite(h.data(), 1, h.size(), file_);
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace orvoca
