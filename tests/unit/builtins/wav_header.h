// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads back the RIFF WAVE files the recorder writes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace orvoca::test {

// Holds the format fields and the undecoded sample bytes of a WAVE file, so that tests can compare
// them with what was recorded. readWavFile loads the file into one string, checks the outer frame,
// then walks the chunks from offset 12 and fills this struct, reading its numbers through little.
// A file that fails a check yields no struct at all, so partly filled fields do not reach a test.
struct WavFile {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::string data;
};

// Reads from the last byte down to the first: the bytes 44 AC give 0xAC, then 0xAC44, which is
// 44100. The cast to unsigned char matters, since a negative char would set the upper bits. The
// caller must have checked that the bytes lie within b.
inline std::uint32_t little(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// nullopt unless the file is one whole, consistent WAVE file: the RIFF size is the file's,
// the chunks fill it exactly and the data chunk holds what its size says.
inline std::optional<WavFile> readWavFile(const std::filesystem::path& file) {
    // A file that cannot be opened leaves the string empty and is turned away by the length check
    // below.
    std::ifstream in(file, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    // The stored size leaves out the eight bytes of the "RIFF" tag and of the size itself: a file
    // of 52 bytes stores 44.
    if (little(b, 4, 4) + 8 != b.size()) return std::nullopt;
    WavFile wav;
    bool haveFormat = false;
    bool haveData = false;
    for (std::size_t at = 12; at < b.size();) {
        if (at + 8 > b.size()) return std::nullopt;
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = little(b, at + 4, 4);
        const std::size_t body = at + 8;
        // Needed before the body is used, because substr would silently return fewer bytes than
        // the chunk claims.
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt ") {
            // The fields below take up 16 bytes; a smaller chunk would let the reads run into what
            // follows it. Extra bytes beyond 16 are accepted and ignored.
            if (size < 16) return std::nullopt;
            wav.formatTag = static_cast<std::uint16_t>(little(b, body, 2));
            wav.channels = static_cast<std::uint16_t>(little(b, body + 2, 2));
            wav.sampleRate = little(b, body + 4, 4);
            wav.byteRate = little(b, body + 8, 4);
            wav.blockAlign = static_cast<std::uint16_t>(little(b, body + 12, 2));
            wav.bitsPerSample = static_cast<std::uint16_t>(little(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            wav.data = b.substr(body, size);
            haveData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte that its size
        // does not count: a body of 3 bytes at 44 puts the next chunk at 48. Chunks with other ids
        // are passed over by the same step.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return wav;
}

}  // namespace orvoca::test
