// A stretch of sound, and what can be measured on it.
#pragma once

#include <vector>

struct wave {
    std::vector<double> samples;
    int rate = 0;

    [[nodiscard]] double seconds() const { return static_cast<double>(samples.size()) / rate; }
    [[nodiscard]] wave part(double from_seconds, double to_seconds) const;

    /// Of the deviation from the mean.
    [[nodiscard]] double rms() const;

    /// In Hz, of a wave that rises through its mean once a period.
    [[nodiscard]] double pitch() const;

    /// Of the sine of that frequency in the wave.
    [[nodiscard]] double amplitude_at(double hz) const;
};

double decibels(double ratio);
