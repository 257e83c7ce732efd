// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/training/adaptation_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <system_error>
#include <vector>

#include "platform/whole_file.h"
#include "speech/training/sphinx_parameter_file.h"

namespace orvoca::speech {
namespace fs = std::filesystem;

namespace {

const std::string kDamaged = "语音训练的结果已经损坏，现在使用未经训练的模型。请重新进行语音训练。";

// Empty when the file cannot be read whole, which no adaptation file is.
std::string readAll(const fs::path& file) {
    return readWholeFile(file).bytes;
}

// The numbers before the data of a SphinxTrain parameter file (for means: codebooks, streams,
// densities, the stream widths and the count of values that follow), where the data starts,
// and whether a checksum follows it. Empty when the file is no such file.
struct ParameterShape {
    std::vector<uint32_t> dimensions;
    std::streamoff dataStart = 0;
    bool checksum = false;
};

ParameterShape meansShape(const fs::path& file) {
    ParameterShape shape;
    std::ifstream in(file, std::ios::binary);
    uint32_t head[3] = {};
    if (!readParameterHeader(in, &shape.checksum) ||
        !in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] < 1 || head[1] > 8)
        return shape;
    std::vector<uint32_t> dimensions(head, head + 3);
    for (uint32_t i = 0; i <= head[1]; ++i) {
        uint32_t value = 0;
        if (!in.read(reinterpret_cast<char*>(&value), 4)) return shape;
        dimensions.push_back(value);
    }
    shape.dimensions = std::move(dimensions);
    shape.dataStart = in.tellg();
    return shape;
}

// Replaces the folder's adaptation by `incoming` (complete and checked) as `target`; the other
// kind is removed after it, so a folder never holds two.
bool install(const fs::path& folder, const fs::path& incoming, const fs::path& target,
             const fs::path& other, const LanguageSetup& setup) {
    std::error_code error;
    {
        std::ofstream model(adaptedModelFile(folder), std::ios::binary | std::ios::trunc);
        model << setup.files.acousticModel.string();
        if (!model) return false;
    }
    fs::rename(incoming, target, error);
    if (error) return false;
    fs::remove(other, error);
    return true;
}

// The file copied into the folder beside its final name; false (and nothing left) when the copy
// fails or is not `valid`.
bool copyIn(const fs::path& from, const fs::path& to, const std::function<bool()>& valid) {
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error || !valid()) {
        fs::remove(to, error);
        return false;
    }
    return true;
}

}  // namespace

fs::path adaptationFolder(const fs::path& userFolder, RecognitionLanguage language,
                          const LanguageSetup& setup) {
    const char* route = language == RecognitionLanguage::English ? "english"
                        : setup.mandarinModel                    ? "chinese"
                                                                 : "chinese-on-english";
    return userFolder / "adaptation" / route;
}

fs::path transformFile(const fs::path& folder) {
    return folder / "mllr_matrix";
}

fs::path meansFile(const fs::path& folder) {
    return folder / "means";
}

fs::path adaptedModelFile(const fs::path& folder) {
    return folder / "model";
}

bool isValidTransform(const fs::path& file) {
    std::ifstream in(file);
    long classes = 0, streams = 0;
    if (!(in >> classes >> streams) || classes != 1 || streams < 1 || streams > 8) return false;
    for (long s = 0; s < streams; ++s) {
        long length = 0;
        if (!(in >> length) || length < 1 || length > 100) return false;
        // A (length x length), then b and the variance scales (length each).
        for (long i = 0; i < length * length + 2 * length; ++i) {
            double value = 0;
            if (!(in >> value) || !std::isfinite(value)) return false;
        }
    }
    std::string rest;
    return !(in >> rest);
}

bool isValidMeans(const fs::path& file, const fs::path& acousticModel) {
    const ParameterShape shape = meansShape(file);
    const ParameterShape model = meansShape(acousticModel / "means");
    if (shape.dimensions.empty() || shape.dimensions != model.dimensions) return false;
    const uint32_t count = shape.dimensions.back();
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error ||
        size != static_cast<uintmax_t>(shape.dataStart) + 4ull * count + (shape.checksum ? 4 : 0))
        return false;
    std::ifstream in(file, std::ios::binary);
    in.seekg(shape.dataStart);
    std::vector<float> values(count);
    if (!in.read(reinterpret_cast<char*>(values.data()), std::streamsize(4ull * count)))
        return false;
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

bool useAdaptation(const fs::path& folder, LanguageSetup& setup, std::string& problem) {
    const fs::path transform = transformFile(folder), means = meansFile(folder);
    std::error_code error;
    const bool hasTransform = fs::exists(transform, error), hasMeans = fs::exists(means, error);
    if (!hasTransform && !hasMeans) return false;
    if (readAll(adaptedModelFile(folder)) != setup.files.acousticModel.string()) return false;
    if (hasMeans ? !isValidMeans(means, setup.files.acousticModel) : !isValidTransform(transform)) {
        problem = kDamaged;
        return false;
    }
    (hasMeans ? setup.adaptedMeans : setup.adaptation) = hasMeans ? means : transform;
    return true;
}

bool installTransform(const fs::path& folder, const fs::path& transform,
                      const LanguageSetup& setup) {
    const fs::path incoming = folder / "mllr_matrix.new";
    return copyIn(transform, incoming, [&] { return isValidTransform(incoming); }) &&
           install(folder, incoming, transformFile(folder), meansFile(folder), setup);
}

bool installMeans(const fs::path& folder, const fs::path& means, const LanguageSetup& setup) {
    const fs::path incoming = folder / "means.new";
    return copyIn(means, incoming,
                  [&] { return isValidMeans(incoming, setup.files.acousticModel); }) &&
           install(folder, incoming, meansFile(folder), transformFile(folder), setup);
}

}  // namespace orvoca::speech
