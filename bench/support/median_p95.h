// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The median and the 95th percentile of a set of timings (the value at that rank, none
// interpolated).

#include <algorithm>
#include <vector>

namespace orvoca::bench {

struct MedianAndP95 {
    double median = 0;
    double p95 = 0;
};

inline MedianAndP95 medianAndP95(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2],
            values[std::min(values.size() - 1, values.size() * 95 / 100)]};
}

}  // namespace orvoca::bench
