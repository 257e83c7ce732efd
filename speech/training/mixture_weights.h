// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mixture weights that SphinxTrain's bw reads, recovered from a model that ships only the
// decoder's quantised form ("sendump"): each 8-bit value is a negative log probability in
// units of 1.0001^1024; the weights of each senone and stream are normalised again after the
// quantisation.

#include <filesystem>

namespace orvoca::speech {

// Writes `mixtureWeights` in SphinxTrain's binary format from `sendump`; false when the
// sendump is damaged or of a clustered or 4-bit kind.
bool writeMixtureWeightsFromSendump(const std::filesystem::path& sendump,
                                    const std::filesystem::path& mixtureWeights);

}  // namespace orvoca::speech
