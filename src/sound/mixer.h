// The mixer scales its channels by level and pan, and sums them into one frame of output.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

constexpr int MIXER_MAX_CHANNELS = 16;
constexpr int MIXER_MAX_LEVEL = 100;

enum mixer_pan { MIXER_PAN_CENTER, MIXER_PAN_LEFT, MIXER_PAN_RIGHT };

struct mixer_level_word {
    int level;  ///< in percent
    mixer_pan pan = MIXER_PAN_CENTER;
};

constexpr int16_t mixer_clip(int sample) { return std::clamp<int>(sample, INT16_MIN, INT16_MAX); }

/// Begins without channels. A frame is as many samples as fit into one period of `frame_rate`, and one more
/// whenever the fractions left over by the frames before it add up to a sample.
void mixer_start(int sample_rate, double frame_rate, bool stereo);
void mixer_stop();
bool mixer_is_stereo();

/// Returns the channel's number. One channel too many ends the program.
int mixer_allocate_channel(const std::string& name, mixer_level_word word);

/// A free channel has no name, and a level of 0 that cannot be set.
std::optional<std::string> mixer_get_name(int channel);
int mixer_get_mixing_level(int channel);
void mixer_set_mixing_level(int channel, int level);

/// How many samples at `rate` the channel still has to play in this frame.
int mixer_samples_needed(int channel, int rate);
void mixer_play_stream(int channel, std::span<const int16_t> samples, int rate);

/// Takes the frame out of the mixer. It stays valid until the next one is taken.
std::span<const int16_t> mixer_update();
