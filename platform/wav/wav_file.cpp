// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wav/wav_file.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "platform/whole_file.h"

namespace orvoca {
namespace {

// Turns 16-bit mono samples and raw audio bytes into RIFF/WAVE files and reads such files back.
// Reading walks the chunks, mixes the channels down to one and passes the result through the
// resampler, so callers get samples at the recognizer's rate. Whole-buffer writing and the
// streaming writer share one header builder. The streaming writer doesn't know its length in
// advance, so it goes through create, append and finish, and the sizes in the header are right
// only after finish.
constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kIeeeFloat = 3;
// 1 is PCM; 0xFFFE (extensible) carries PCM in the files espeak-ng and sox write.
constexpr std::uint16_t kExtensible = 0xFFFE;

// Assembles the value byte by byte, so it neither depends on the host's byte order nor needs an
// aligned pointer. The top byte is widened first because shifting it as a signed int could reach
// the sign bit.
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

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
    // The RIFF size leaves out its own tag and size field, 8 bytes, but includes the pad byte; the
    // data size below leaves the pad byte out. With 5 data bytes these are 42 and 5.
    put32(h, kHeaderBytes - 8 + padded);
    h += "WAVEfmt ";
    put32(h, 16);
    put16(h, format.sample == AudioFormat::Sample::Float32 ? kIeeeFloat : kPcm);
    put16(h, channels);
    put32(h, rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
    put32(h, rate * channels * sampleBytes);
    put16(h, static_cast<std::uint16_t>(channels * sampleBytes));
    put16(h, static_cast<std::uint16_t>(sampleBytes * 8));
    h += "data";
    put32(h, dataBytes);
    return h;
}

const AudioFormat kRecognizerFormat{kRecognizerSampleRate, 1, AudioFormat::Sample::Int16};

}  // namespace

// Linear interpolation between the two nearest input samples. At half the recognizer's rate the
// step is 0.5, so output 3 falls at position 1.5, midway between inputs 1 and 2.
std::vector<int16_t> resampled(const std::vector<int16_t>& in, uint32_t rate) {
    if (rate == kRecognizerSampleRate || in.empty()) return in;
    const double step = static_cast<double>(rate) / kRecognizerSampleRate;
    const auto count = static_cast<size_t>(static_cast<double>(in.size()) / step);
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * step;
        const auto left = static_cast<size_t>(position);
        // When upsampling, the last positions lie beyond the final sample, which then serves as
        // both neighbours.
        const size_t right = std::min(left + 1, in.size() - 1);
        const double fraction = position - static_cast<double>(left);
        out[i] = static_cast<int16_t>(in[left] + (in[right] - in[left]) * fraction);
    }
    return out;
}

std::optional<std::vector<int16_t>> readWavFile(const std::filesystem::path& path) {
    const WholeFile file = readWholeFile(path, kMaximumWavFileBytes);
    if (file.status != WholeFile::Status::Ok) return std::nullopt;
    const std::string& bytes = file.bytes;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4))
        return std::nullopt;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const uint32_t size = le32(data + offset + 4);
        const size_t body = offset + 8;
        // The declared size may exceed what the file holds, so only the bytes present are used.
        const size_t available = std::min<size_t>(size, bytes.size() - body);
        if (std::memcmp(data + offset, "fmt ", 4) == 0 && available >= 16) {
            format = le16(data + body);
            channels = le16(data + body + 2);
            rate = le32(data + body + 4);
            bits = le16(data + body + 14);
        } else if (std::memcmp(data + offset, "data", 4) == 0) {
            // The format fields are still zero if no usable fmt chunk came before the data, so
            // such a file is refused here too.
            if ((format != kPcm && format != kExtensible) || channels == 0 ||
                rate < kLowestWavSampleRate || rate > kHighestWavSampleRate ||
                (bits != 8 && bits != 16))
                return std::nullopt;
            const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
            // An incomplete frame at the end is dropped.
            const size_t frames = available / frameBytes;
            if (frames / rate >= kMaximumWavSeconds) return std::nullopt;
            std::vector<int16_t> mono(frames);
            for (size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (size_t c = 0; c < channels; ++c) {
                    const unsigned char* s = data + body + f * frameBytes + c * (bits / 8);
                    // 8-bit samples are unsigned around 128: 0 becomes -32768 and 255 becomes
                    // 32512.
                    sum += bits == 16 ? static_cast<int16_t>(le16(s)) : (s[0] - 128) * 256;
                }
                mono[f] = static_cast<int16_t>(sum / channels);
            }
            return resampled(mono, rate);
        }
        // Odd-sized chunks are followed by a pad byte their size omits: a size of 5 moves on by
        // 14, header included.
        offset = body + size + (size & 1);
    }
    return std::nullopt;
}

bool writeWavFile(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = header(kRecognizerFormat, dataBytes);
    out.reserve(out.size() + dataBytes);
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

bool WavFileWriter::create(const std::filesystem::path& file, const AudioFormat& format) {
    finish();
    // The channel limit keeps the frame size within its 16-bit header field even at 4 bytes per
    // sample: 16383 channels take 65532 bytes.
    if (format.sampleRate <= 0 || format.channels <= 0 ||
        format.channels > std::numeric_limits<std::uint16_t>::max() / 4) {
        return false;
    }
    file_ = std::fopen(file.c_str(), "wbx");  // x: fails when the name is taken
    if (file_ == nullptr) return false;
    format_ = format;
    dataBytes_ = 0;
    // Holds the place with a data size of zero; finish() overwrites it.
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
    // Leaves room for the header and a pad byte, so the 32-bit RIFF size cannot wrap. Bytes beyond
    // the limit are dropped.
    constexpr std::uint32_t kLimit = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes - 1;
    const std::size_t room = kLimit - dataBytes_;
    if (bytes.size() > room) bytes = bytes.substr(0, room);
    dataBytes_ += static_cast<std::uint32_t>(std::fwrite(bytes.data(), 1, bytes.size(), file_));
}

void WavFileWriter::finish() {
    if (file_ == nullptr) return;
    // The pad byte is written but not counted, so the header still gives the true data length.
    if (dataBytes_ & 1) std::fputc(0, file_);
    const std::string h = header(format_, dataBytes_);
    // The header has the same length for every format, so rewriting it leaves the audio behind it
    // untouched.
    if (std::fseek(file_, 0, SEEK_SET) == 0) std::fwrite(h.data(), 1, h.size(), file_);
    std::fclose(file_);
    // Makes a second finish() or a late append() do nothing.
    file_ = nullptr;
}

}  // namespace orvoca
