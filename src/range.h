// The values that a setting may take. Its owner states the range once, beside the variable; the options,
// the state files and the monitor all check against that.
#pragma once

#include <limits>

struct value_range {
    double min = std::numeric_limits<double>::lowest();
    double max = std::numeric_limits<double>::max();

    [[nodiscard]] constexpr bool contains(double value) const { return min <= value && value <= max; }
};

constexpr value_range FLAG_RANGE{0, 1};
constexpr value_range BYTE_RANGE{0, 0xFF};
constexpr value_range WORD_RANGE{0, 0xFFFF};
constexpr value_range COUNT_RANGE{0, std::numeric_limits<int>::max()};
