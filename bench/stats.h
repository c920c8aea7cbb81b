/*
 * Sorts its own copy of the values, so callers keep their order; an empty set gives all zeros with
 * count 0.
 */
#pragma once

#include <algorithm>
#include <vector>

// Median, least and greatest of a set of measurements.
struct Summary {
    double median = 0;
    double min = 0;
    double max = 0;
    int count = 0;
};

inline Summary summarize(std::vector<double> values) {
    Summary s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count averages the middle pair: 1, 2, 4, 9 gives 3.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    s.min = values.front();
    s.max = values.back();
    s.count = int(n);
    return s;
}
