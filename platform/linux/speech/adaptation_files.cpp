// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/speech/adaptation_files.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace orvoca::speech {
namespace fs = std::filesystem;

namespace {

// Keeps a speaker's trained transform on disk beside a note of the acoustic model it was made for.
// Installing puts both into one folder, and loading compares the note with the current set-up
// before it looks at the numbers. Both ways go through the same validity check, so a transform
// that would be refused on loading is refused on installing too.
const std::string kDamaged = "语音训练的结果已经损坏，现在使用未经训练的模型。请重新进行语音训练。";

// A file that cannot be opened gives empty text, so a missing note does not match a non-empty
// model path.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

fs::path adaptationFolder(const fs::path& userFolder, RecognitionLanguage language,
                          const LanguageSetup& setup) {
    // Chinese has two folders because a transform fits one acoustic model: changing the route
    // leaves the other route's training in place.
    const char* route = language == RecognitionLanguage::English ? "english"
                        : setup.mandarinModel                    ? "chinese"
                                                                 : "chinese-on-english";
    return userFolder / "adaptation" / route;
}

fs::path transformFile(const fs::path& folder) {
    return folder / "mllr_matrix";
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
        // A length of 39 makes the loop below read 39 * 39 + 2 * 39 = 1599 numbers. The upper
        // limit keeps a corrupt length from asking for a huge count.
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

std::optional<fs::path> usableTransform(const fs::path& folder, const LanguageSetup& setup,
                                        std::string& problem) {
    const fs::path transform = transformFile(folder);
    std::error_code error;
    if (!fs::exists(transform, error)) return std::nullopt;
    // Compared before the validity check, so a transform left from another model is passed over
    // without the damage message.
    if (readAll(adaptedModelFile(folder)) != setup.files.acousticModel.string())
        return std::nullopt;
    if (!isValidTransform(transform)) {
        problem = kDamaged;
        return std::nullopt;
    }
    return transform;
}

bool installTransform(const fs::path& folder, const fs::path& transform,
                      const LanguageSetup& setup) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Copied into the target folder first, so that the rename at the end stays on one file system
    // and swaps the file in one step.
    const fs::path incoming = folder / "mllr_matrix.new";
    fs::copy_file(transform, incoming, fs::copy_options::overwrite_existing, error);
    if (error || !isValidTransform(incoming)) {
        fs::remove(incoming, error);
        return false;
    }
    {
        std::ofstream model(adaptedModelFile(folder), std::ios::binary | std::ios::trunc);
        model << setup.files.acousticModel.string();
        if (!model) return false;
    }
    fs::rename(incoming, transformFile(folder), error);
    return !error;
}

}  // namespace orvoca::speech
