// Streams render the samples of mixer channels. Before a register changes, its chip lets the stream catch up
// with the emulated time; the rest is rendered at the end of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "sound/mixer.h"

using stream_buffer = std::span<int16_t>;

/// Fills one buffer for each channel of the stream. They are equally long, and never empty.
using stream_callback = std::function<void(std::span<const stream_buffer> buffers)>;

struct stream_channel {
    std::string name;
    mixer_level_word level;
};

/// Takes consecutive mixer channels, and returns the first.
int stream_create(const std::vector<stream_channel>& channels, int rate, stream_callback render);

/// Renders up to the present, if more than `minimum_us` microseconds are missing. `channel` is the stream's
/// first.
void stream_catch_up(int channel, int minimum_us);

/// Completes the frame of every stream and plays it into the mixer.
void streams_frame_update();
void streams_stop();

/// The share of `whole` that corresponds to the part of the real frame that has been emulated.
int sound_frame_fraction(int whole);
