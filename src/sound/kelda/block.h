// KELDA renders a block of stereo samples at once. Each of a chip's units adds its sound to the block.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "sound/mixer.h"
#include "sound/registers.h"

struct kelda_pair {
    int16_t left = 0;
    int16_t right = 0;

    void add(int to_left, int to_right) {
        left = mixer_clip(left + to_left);
        right = mixer_clip(right + to_right);
    }

    /// `pan` has the bits SOUND_PAN_LEFT and SOUND_PAN_RIGHT.
    void add_panned(int sample, uint8_t pan) {
        add(pan & SOUND_PAN_LEFT ? sample : 0, pan & SOUND_PAN_RIGHT ? sample : 0);
    }
};

using kelda_block = std::span<kelda_pair>;

// Volumes count in half decibels.
constexpr int KELDA_MAX_VOLUME = 20;
constexpr int KELDA_MIN_VOLUME = -191;

inline double kelda_gain(int volume) { return std::pow(10.0, volume / 40.0); }

/// The factor for `volume`, where `unity` is that for 0.
inline int kelda_volume_factor(int volume, int unity) {
    if (volume < KELDA_MIN_VOLUME) return 0;
    return static_cast<int>(unity * kelda_gain(std::min(volume, KELDA_MAX_VOLUME)));
}
