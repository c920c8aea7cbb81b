#pragma once

#include <algorithm>
#include <chrono>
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

// The steady clock's time in milliseconds, for measuring spans.
inline double steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The value below which the given share (0 to 1) of the measurements lie.
inline double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}
