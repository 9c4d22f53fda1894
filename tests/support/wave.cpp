/*
 * Cuts waves and measures their level, pitch and the strength of a single frequency. The level and
 * the pitch are taken around the mean, so a constant offset does not count.
 */
#include "support/wave.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

namespace {

double mean_of(const std::vector<double>& samples) {
    return std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
}

}  // namespace

wave wave::part(double from_seconds, double to_seconds) const {
    // Times past the end are clamped to it, so a part can come out short or empty.
    const auto at = [&](double time) {
        return samples.begin() + std::min<long>(std::lround(time * rate), samples.size());
    };
    return {{at(from_seconds), at(to_seconds)}, rate};
}

double wave::rms() const {
    const double mean = mean_of(samples);
    double sum = 0;
    for (const double sample : samples) sum += (sample - mean) * (sample - mean);
    return std::sqrt(sum / samples.size());
}

double wave::pitch() const {
    const double mean = mean_of(samples);
    std::vector<double> crossings;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < mean && samples[i] >= mean) {
            // The crossing is interpolated: from 1 below the mean to 3 above it, it lies at i -
            // 0.75.
            crossings.push_back(i - (samples[i] - mean) / (samples[i] - samples[i - 1]));
        }
    }
    // Eleven crossings span ten periods: over 1000 samples at 44100 Hz that makes 441 Hz.
    return crossings.size() < 2 ? 0
                                : rate * (crossings.size() - 1.0) / (crossings.back() - crossings.front());
}

double wave::amplitude_at(double hz) const {
    constexpr double TURN = 2 * std::numbers::pi;
    std::complex<double> sum;
    for (size_t i = 0; i < samples.size(); ++i) {
        // The window fades both ends to zero, so a cut-off period spreads little into other
        // frequencies. Its mean is 1.
        const double window = 1 - std::cos(TURN * i / samples.size());
        sum += samples[i] * window * std::polar(1.0, TURN * hz * i / rate);
    }
    return 2 * std::abs(sum) / samples.size();
}

double decibels(double ratio) { return 20 * std::log10(ratio); }
