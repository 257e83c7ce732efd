// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/training/mixture_weights.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "speech/pocketsphinx/binary_reader.h"
#include "speech/training/sphinx_parameter_file.h"

namespace orvoca::speech {
namespace {

// The decoder stores -log(p) / 1024 in the log base 1.0001 (its "mixw_shift" of 10).
const double kNatsPerStep = 1024.0 * std::log(1.0001);

}  // namespace

// Decodes and checks the whole sendump in memory before the output is opened, so a rejected
// sendump leaves any earlier file at that path untouched.
bool writeMixtureWeightsFromSendump(const std::filesystem::path& sendump,
                                    const std::filesystem::path& mixtureWeights) {
    WholeFile file = readWholeFile(sendump);
    if (file.status != WholeFile::Status::Ok) return false;
    BinaryReader reader(std::move(file.bytes));
    // A header of length-prefixed texts, ended by a zero length.
    int streams = 0;
    // The cap of 4096 stops a damaged length from being taken as a huge text. Leaving the loop at
    // the zero length puts the reader on the two dimension words.
    for (;;) {
        const auto length = reader.read<int32_t>();
        if (!reader.ok() || length < 0 || length > 4096) return false;
        if (length == 0) break;
        std::string line = reader.text(static_cast<size_t>(length));
        if (!reader.ok()) return false;
        // Cuts the text at its first NUL; a terminator counted in the length would otherwise make
        // the exact comparison with "cluster_count 0" fail.
        line = line.c_str();
        if (line.starts_with("cluster_count ") && line != "cluster_count 0") return false;
        if (line.starts_with("feature_count ")) streams = std::atoi(line.c_str() + 14);
    }
    const auto densities = reader.read<int32_t>();
    const auto senones = reader.read<int32_t>();
    if (!reader.ok()) return false;
    // Also rejects a header without a usable feature_count, since streams is then still 0.
    if (streams <= 0 || streams > 8 || densities <= 0 || densities > 4096 || senones <= 0 ||
        senones > 1'000'000)
        return false;
    const size_t perStream = size_t(densities) * size_t(senones);
    // The decoder's layout is [stream][density][senone]; bw's is [senone][stream][density].
    std::vector<float> weights(perStream * streams);
    for (int f = 0; f < streams; ++f) {
        const unsigned char* values = reader.bytes(perStream);
        if (values == nullptr) return false;
        for (int d = 0; d < densities; ++d) {
            for (int s = 0; s < senones; ++s) {
                // With 2 streams and 4 densities, s=1, f=1, d=2 lands at (1*2+1)*4+2 = 14. A
                // stored 0 becomes 1.0, and a stored 10 becomes exp(-1.024), about 0.36.
                weights[(size_t(s) * streams + f) * densities + d] =
                    static_cast<float>(std::exp(-values[size_t(d) * senones + s] * kNatsPerStep));
            }
        }
    }
    // One row holds the densities of one senone and stream. Even the largest byte, 255, decodes to
    // a small positive number, so the sum is never zero.
    for (size_t row = 0; row < size_t(senones) * streams; ++row) {
        double sum = 0;
        for (int d = 0; d < densities; ++d) sum += weights[row * densities + d];
        for (int d = 0; d < densities; ++d) weights[row * densities + d] /= static_cast<float>(sum);
    }
    std::ofstream out(mixtureWeights, std::ios::binary | std::ios::trunc);
    writeParameterHeader(out, "1.0");
    writeWord(out, static_cast<uint32_t>(senones));
    writeWord(out, static_cast<uint32_t>(streams));
    writeWord(out, static_cast<uint32_t>(densities));
    // The total number of values follows the three dimensions. The header written above announces
    // no checksum, so nothing follows the weights.
    writeWord(out, static_cast<uint32_t>(weights.size()));
    out.write(reinterpret_cast<const char*>(weights.data()),
              static_cast<std::streamsize>(weights.size() * sizeof(float)));
    return static_cast<bool>(out);
}

}  // namespace orvoca::speech
