// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/training/sphinx_parameter_file.h"

#include <string>

namespace orvoca::speech {
namespace {

// Read on a machine of the opposite byte order, this word appears as 0x44332211 and the file is
// refused instead of yielding scrambled numbers.
constexpr uint32_t kByteOrder = 0x11223344;

}  // namespace

// On success the stream stands at the first dimension, where firstDimension goes on reading.
bool readParameterHeader(std::istream& in, bool* checksum) {
    std::string line;
    if (!std::getline(in, line) || line != "s3") return false;
    bool summed = false;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        if (line.compare(first, 7, "chksum0") == 0) summed = true;
        // The rest of the line must be exactly "endhdr"; with anything after it, the line counts
        // as an ordinary header line.
        if (line.compare(first, std::string::npos, "endhdr") != 0) continue;
        uint32_t order = 0;
        if (!in.read(reinterpret_cast<char*>(&order), 4) || order != kByteOrder) return false;
        // Set only on success; after a false return the caller's value is unchanged.
        if (checksum) *checksum = summed;
        return true;
    }
    return false;
}

void writeParameterHeader(std::ostream& out, const char* version) {
    out << "s3\nversion " << version << "\nendhdr\n";
    writeWord(out, kByteOrder);
}

void writeWord(std::ostream& out, uint32_t value) {
    out.write(reinterpret_cast<const char*>(&value), 4);
}

}  // namespace orvoca::speech
