// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SphinxTrain's binary parameter files (means, variances, mixture weights, class maps): a text
// header from "s3" to "endhdr" (which the models' own files indent), a byte-order word, then the
// dimensions and the values in this machine's byte order.

#include <cstdint>
#include <istream>
#include <ostream>

namespace orvoca::speech {

// Reads the header and the byte-order word; false when the stream holds no such file.
// `checksum` (when given) tells whether a checksum word follows the values.
bool readParameterHeader(std::istream& in, bool* checksum = nullptr);
void writeParameterHeader(std::ostream& out, const char* version);
void writeWord(std::ostream& out, uint32_t value);

}  // namespace orvoca::speech
