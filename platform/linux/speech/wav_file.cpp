// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/speech/wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace orvoca::speech {
namespace {

// Turns WAV files into 16 kHz mono samples and such samples back into WAV files. Reading loads the
// whole file, walks its chunks, keeps the format values until the data chunk arrives, averages the
// channels and resamples the result, so the format chunk must come before the data. Writing
// assembles header and samples in memory and stores them in one go. Numbers pass lowest byte
// first, whatever the host's byte order.
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

}  // namespace

std::vector<int16_t> resampled(const std::vector<int16_t>& in, uint32_t rate) {
    if (rate == kRecognizerSampleRate || in.empty()) return in;
    // Input samples per output sample: 3 at 48000 Hz, 0.5 at 8000 Hz. The rate must not be 0,
    // which readWavFile rules out before it calls.
    const double step = static_cast<double>(rate) / kRecognizerSampleRate;
    const auto count = static_cast<size_t>(static_cast<double>(in.size()) / step);
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * step;
        const auto left = static_cast<size_t>(position);
        // The last sample has no right neighbour and stands in for it: 100 samples at 8000 Hz give
        // 200, the last one at position 99.5.
        const size_t right = std::min(left + 1, in.size() - 1);
        const double fraction = position - static_cast<double>(left);
        out[i] = static_cast<int16_t>(in[left] + (in[right] - in[left]) * fraction);
    }
    return out;
}

std::optional<std::vector<int16_t>> readWavFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4))
        return std::nullopt;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const uint32_t size = le32(data + offset + 4);
        const size_t body = offset + 8;
        // A chunk may claim more bytes than the file holds; the clamp keeps reads inside the
        // buffer and still yields the samples of a cut-off file.
        const size_t available = std::min<size_t>(size, bytes.size() - body);
        if (std::memcmp(data + offset, "fmt ", 4) == 0 && available >= 16) {
            format = le16(data + body);
            channels = le16(data + body + 2);
            rate = le32(data + body + 4);
            bits = le16(data + body + 14);
        } else if (std::memcmp(data + offset, "data", 4) == 0) {
            // 1 is PCM; 0xFFFE (extensible) carries PCM in the files espeak-ng and sox write.
            if ((format != 1 && format != 0xFFFE) || channels == 0 || rate == 0 ||
                (bits != 8 && bits != 16))
                return std::nullopt;
            const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
            const size_t frames = available / frameBytes;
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
        // Chunks are padded to an even length: a size of 5 moves on by 6 bytes.
        offset = body + size + (size & 1);
    }
    return std::nullopt;
}

bool writeWavFile(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // Counts what follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data header, then
    // the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, kRecognizerSampleRate);
    put32(out, kRecognizerSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open shows here as well, since a write to an unopened stream fails.
    return static_cast<bool>(file);
}

}  // namespace orvoca::speech
