#include "sound/talo/rhythm_rom.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "sound/talo/adpcma.h"

namespace {

/// A third of the rate of a chip at 8 MHz.
constexpr double SAMPLE_RATE = 8e6 / 144 / 3;
constexpr double TURN = 2 * std::numbers::pi;

/// The memory is too short for a drum to die away, so this last share of each is faded out.
constexpr double FADE_SHARE = 0.3;

/// One mode of a skin, shell or plate. A skin is tighter just after the stroke, so its pitch falls.
struct partial {
    double hz;
    double level;
    double decay_ms;
    double bend_hz = 0;
    double bend_ms = 1;
};

/// The stick's click, the snares' rattle or a plate's wash.
struct noise_band {
    double low_hz;
    double high_hz;
    double level;
    double decay_ms;
};

struct drum {
    double peak;  // of the decoder's 2047
    noise_band noise;
    std::vector<partial> partials;
};

using wave = std::vector<double>;

std::array<drum, RHYTHM_SOUNDS> drum_kit() {
    const drum bass{1900, {800, 4000, 0.35, 2}, {{58, 1, 45, 130, 9}}};
    const drum snare{1700, {1200, 7500, 1.7, 30}, {{185, 0.8, 24, 60, 6}, {330, 0.4, 16}}};
    const drum cymbal{1100,
                      {3500, 9000, 2.6, 210},
                      {{2470, 0.12, 330},
                       {3130, 0.2, 380},
                       {3910, 0.22, 300},
                       {4730, 0.2, 340},
                       {5390, 0.18, 260},
                       {6610, 0.15, 220},
                       {7450, 0.12, 180}}};
    const drum hi_hat{1000, {6000, 9000, 4, 13}, {{5870, 0.15, 14}, {7130, 0.2, 16}, {8290, 0.15, 12}}};
    const drum tom{1800, {600, 3500, 0.3, 4}, {{128, 1, 50, 62, 26}, {204, 0.3, 26, 95, 26}}};
    const drum rim{1500, {2000, 7000, 0.8, 1.2}, {{470, 0.6, 5}, {1690, 1, 4}, {2710, 0.4, 2.5}}};
    return {bass, snare, cymbal, hi_hat, tom, rim};
}

double decay(double seconds, double time_constant_ms) { return std::exp(-1000 * seconds / time_constant_ms); }

void add_partial(wave& samples, const partial& mode) {
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double time = i / SAMPLE_RATE;
        samples[i] += mode.level * decay(time, mode.decay_ms) * std::sin(phase);
        phase += TURN * (mode.hz + mode.bend_hz * decay(time, mode.bend_ms)) / SAMPLE_RATE;
    }
}

/// White noise through a band-pass filter of two poles.
void add_noise(wave& samples, const noise_band& band) {
    const double radius = std::exp(-std::numbers::pi * (band.high_hz - band.low_hz) / SAMPLE_RATE);
    const double centre = TURN * (band.low_hz + band.high_hz) / 2 / SAMPLE_RATE;
    std::minstd_rand random;
    double last = 0;
    double before_last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double white = 2.0 * random() / std::minstd_rand::max() - 1;
        const double ringing = white + 2 * radius * std::cos(centre) * last - radius * radius * before_last;
        samples[i] +=
            band.level * decay(i / SAMPLE_RATE, band.decay_ms) * (ringing - last) * (1 - radius) / 2;
        before_last = last;
        last = ringing;
    }
}

wave synthesise(const drum& sound, int length) {
    wave samples(length);
    add_noise(samples, sound.noise);
    for (const partial& mode : sound.partials) add_partial(samples, mode);

    double peak = 0;
    for (const double sample : samples) peak = std::max(peak, std::abs(sample));
    for (int i = 0; i < length; ++i) {
        samples[i] *= sound.peak / peak * std::min(1.0, (length - i) / (FADE_SHARE * length));
    }
    return samples;
}

/// The nibble that takes the decoder nearest to `target`.
int encode(adpcma_decoder& decoder, double target) {
    const auto miss = [&](int nibble) {
        adpcma_decoder trial = decoder;
        trial.decode(nibble);
        return std::abs(trial.level - target);
    };
    int best = 0;
    for (int nibble = 1; nibble < 16; ++nibble) {
        if (miss(nibble) < miss(best)) best = nibble;
    }
    decoder.decode(best);
    return best;
}

rhythm_memory build_rom() {
    rhythm_memory rom{};
    const rhythm_extent* extent = ym2608_rhythm_addr_table;
    for (const drum& sound : drum_kit()) {
        // Playing stops before the last byte.
        const wave samples = synthesise(sound, 2 * (extent->end - extent->start));
        adpcma_decoder decoder;
        for (size_t i = 0; i < samples.size(); ++i) {
            rom[extent->start + i / 2] |= encode(decoder, samples[i]) << (i % 2 ? 0 : 4);
        }
        ++extent;
    }
    return rom;
}

}  // namespace

const rhythm_memory& ym2608_rhythm_rom() {
    static const rhythm_memory rom = build_rom();
    return rom;
}
