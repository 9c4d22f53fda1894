/*
 * Keeps the sample buffers of each stream and renders them in pieces as the frame goes on. A
 * catch-up renders from the last finished sample to the emulated present, and the end of the frame
 * renders the rest, plays it into the mixer and starts again at sample 0.
 */
#include "sound/stream.h"

#include <algorithm>
#include <array>
#include <utility>

#include "machine/intr.h"
#include "machine/main_board.h"

namespace {

constexpr int US_PER_SECOND = 1'000'000;

struct stream_slot {
    stream_callback render;
    int rate = 0;
    int made = 0;  // samples of this frame
    std::vector<std::vector<int16_t>> buffers;
};

/// By their first mixer channel. The slots of a stream's other channels stay without buffers.
std::array<stream_slot, MIXER_MAX_CHANNELS> streams;

void render_up_to(stream_slot& stream, int end) {
    if (end <= stream.made) return;
    std::array<stream_buffer, MIXER_MAX_CHANNELS> missing;
    size_t count = 0;
    for (std::vector<int16_t>& buffer : stream.buffers) {
        // Buffers only grow, so one may be longer than the current frame.
        if (std::ssize(buffer) < end) buffer.resize(end);
        missing[count++] = stream_buffer(buffer).subspan(stream.made, end - stream.made);
    }
    stream.render(std::span(missing).first(count));
    stream.made = end;
}

}  // namespace

int stream_create(const std::vector<stream_channel>& channels, int rate, stream_callback render) {
    int first = MIXER_MAX_CHANNELS;
    // The channels must come out consecutive, since playing counts up from the first.
    for (const auto& [name, level] : channels) first = std::min(first, mixer_allocate_channel(name, level));
    streams[first] = {std::move(render), rate};
    streams[first].buffers.resize(channels.size());
    return first;
}

void stream_catch_up(int channel, int minimum_us) {
    stream_slot& stream = streams[channel];
    const int now = sound_frame_fraction(mixer_samples_needed(channel, stream.rate));
    // In whole microseconds: at 22050 Hz a sample counts as 45, so 12 missing samples make 540.
    // Other slots than a stream's first have rate 0 and would divide by zero.
    if ((now - stream.made) * (US_PER_SECOND / stream.rate) > minimum_us) render_up_to(stream, now);
}

void streams_frame_update() {
    for (int first = 0; first < MIXER_MAX_CHANNELS; ++first) {
        stream_slot& stream = streams[first];
        if (stream.buffers.empty()) continue;

        const int length = mixer_samples_needed(first, stream.rate);
        render_up_to(stream, length);
        stream.made = 0;
        int channel = first;
        for (const std::vector<int16_t>& buffer : stream.buffers) {
            mixer_play_stream(channel++, std::span(buffer).first(length), stream.rate);
        }
    }
}

void streams_stop() { streams = {}; }

// Counts states over all boosted frames. With 60000 states a frame, a boost of 2, index 1 and
// 30000 states done, 90000 of 120000 turns a `whole` of 400 into 300. The result stays within 0
// and `whole`.
int sound_frame_fraction(int whole) {
    const double frame = states_per_vsync;
    const double done = frame * boost_frame_index + frame_state_count + main_cpu.state_count;
    if (done <= 0) return 0;
    return done < frame * boost ? static_cast<int>(done / (frame * boost) * whole) : whole;
}
