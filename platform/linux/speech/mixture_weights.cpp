// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/speech/mixture_weights.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/linux/speech/sphinx_parameter_file.h"

namespace orvoca::speech {
namespace {

// The decoder stores -log(p) / 1024 in the log base 1.0001 (its "mixw_shift" of 10).
const double kNatsPerStep = 1024.0 * std::log(1.0001);

// Converts quantised weights to normalised floats in a single pass: the sendump is loaded whole,
// its header is checked, and each stream's bytes are expanded, reordered and scaled before the
// output is opened. This reader walks the loaded bytes in file order, and each call advances only
// when enough bytes remain. Numbers are taken in the machine's byte order.
class Reader {
public:
    explicit Reader(std::vector<char> bytes) : bytes_(std::move(bytes)) {}
    bool int32(int32_t& value) {
        if (bytes_.size() - at_ < 4) return false;
        std::memcpy(&value, bytes_.data() + at_, 4);
        at_ += 4;
        return true;
    }
    bool text(size_t length, std::string& value) {
        if (bytes_.size() - at_ < length) return false;
        value.assign(bytes_.data() + at_, length);
        at_ += length;
        return true;
    }
    // Points into the reader's own buffer, so it is valid only while the reader lives.
    const unsigned char* take(size_t length) {
        if (bytes_.size() - at_ < length) return nullptr;
        const auto* start = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
        at_ += length;
        return start;
    }

private:
    std::vector<char> bytes_;
    // Never passes bytes_.size(), so the unsigned subtractions above cannot wrap.
    size_t at_ = 0;
};

}  // namespace

bool writeMixtureWeightsFromSendump(const std::filesystem::path& sendump,
                                    const std::filesystem::path& mixtureWeights) {
    std::ifstream in(sendump, std::ios::binary);
    if (!in) return false;
    Reader reader(std::vector<char>(std::istreambuf_iterator<char>(in), {}));
    // A header of length-prefixed texts, ended by a zero length.
    int streams = 0;
    for (;;) {
        int32_t length = 0;
        std::string line;
        if (!reader.int32(length) || length < 0 || length > 4096) return false;
        if (length == 0) break;
        if (!reader.text(static_cast<size_t>(length), line)) return false;
        // Cuts the text at its first zero byte; a counted terminator would make the comparison
        // with "cluster_count 0" fail.
        line = line.c_str();
        if (line.starts_with("cluster_count ") && line != "cluster_count 0") return false;
        if (line.starts_with("feature_count ")) streams = std::atoi(line.c_str() + 14);
    }
    int32_t densities = 0, senones = 0;
    if (!reader.int32(densities) || !reader.int32(senones)) return false;
    // Checked before any size is computed, since a negative count would turn into a huge size_t. A
    // header without a feature_count line leaves streams at 0 and is refused here too.
    if (streams <= 0 || streams > 8 || densities <= 0 || densities > 4096 || senones <= 0 ||
        senones > 1'000'000)
        return false;
    const size_t perStream = size_t(densities) * size_t(senones);
    // The decoder's layout is [stream][density][senone]; bw's is [senone][stream][density].
    std::vector<float> weights(perStream * streams);
    for (int f = 0; f < streams; ++f) {
        const unsigned char* values = reader.take(perStream);
        if (values == nullptr) return false;
        for (int d = 0; d < densities; ++d) {
            for (int s = 0; s < senones; ++s) {
                // With 3 streams and 2 densities, senone 1, stream 2, density 1 goes to (1 * 3 +
                // 2) * 2 + 1 = 11. A byte of 0 gives weight 1, and 10 gives about 0.36.
                weights[(size_t(s) * streams + f) * densities + d] =
                    static_cast<float>(std::exp(-values[size_t(d) * senones + s] * kNatsPerStep));
            }
        }
    }
    for (size_t row = 0; row < size_t(senones) * streams; ++row) {
        // The sum cannot be zero, as even a byte of 255 gives about 5e-12. Weights 1 and 0.36
        // become about 0.74 and 0.26.
        double sum = 0;
        for (int d = 0; d < densities; ++d) sum += weights[row * densities + d];
        for (int d = 0; d < densities; ++d) weights[row * densities + d] /= static_cast<float>(sum);
    }
    // Opened only now, so a refused sendump leaves an existing output file untouched.
    std::ofstream out(mixtureWeights, std::ios::binary | std::ios::trunc);
    writeParameterHeader(out, "1.0");
    writeWord(out, static_cast<uint32_t>(senones));
    writeWord(out, static_cast<uint32_t>(streams));
    writeWord(out, static_cast<uint32_t>(densities));
    writeWord(out, static_cast<uint32_t>(weights.size()));
    out.write(reinterpret_cast<const char*>(weights.data()),
              static_cast<std::streamsize>(weights.size() * sizeof(float)));
    return static_cast<bool>(out);
}

}  // namespace orvoca::speech
