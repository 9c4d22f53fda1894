/*
 * Sums the channels' samples into a left and a right accumulator and hands them out one frame at a
 * time. mixer_start() sets the rates and the first frame's length, and must come before anything
 * is played. mixer_play_stream() resamples a block if needed and adds it behind what its channel
 * has already played. mixer_update() clips the sums into the output buffer, moves the surplus to
 * the front and only then sets the next frame's length.
 */
#include "sound/mixer.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace {

/// Longer than the longest frame, with what the channels play beyond its end.
constexpr int ACCUMULATOR_SIZE = 8192;
constexpr int UNITY_SHIFT = 8;
constexpr int POSITION_SHIFT = 16;

struct mixer_channel {
    std::string name;
    int level;
    mixer_pan pan;
    int mixed = 0;         // samples added since the start of the frame
    int64_t position = 0;  // of the resampling in the next block, in 16.16 samples
};

using accumulator = std::array<int, ACCUMULATOR_SIZE>;

std::vector<mixer_channel> mixer_channels;
accumulator mixer_left_acc;
accumulator mixer_right_acc;
std::vector<int16_t> mixer_out_buffer;
std::vector<int16_t> resampled;
int mixer_frame_samples = 0;
double samples_per_frame = 0;
double frame_carry = 0;  // what the frames so far have fallen short of the rate, less than a sample
int output_rate = 0;
bool output_stereo = false;

bool is_allocated(int channel) { return channel >= 0 && channel < std::ssize(mixer_channels); }

// Picks the sample at or before each position, without interpolation. From 48000 to 32000 Hz the
// step is 1.5, so a block of four yields samples 0, 1 and 3, and the position 4.5 carries over as
// 0.5 into the next block. The result points into a buffer shared by all channels and lasts until
// the next call.
std::span<const int16_t> resample(mixer_channel& channel, std::span<const int16_t> samples, int rate) {
    const int64_t step = (int64_t{rate} << POSITION_SHIFT) / output_rate;
    const int64_t end = std::ssize(samples) << POSITION_SHIFT;
    resampled.clear();
    for (; channel.position < end; channel.position += step) {
        resampled.push_back(samples[channel.position >> POSITION_SHIFT]);
    }
    channel.position -= end;
    return resampled;
}

void add_samples(accumulator& sums, const mixer_channel& channel, std::span<const int16_t> samples) {
    // 256 stands for full level: 100 percent gives 256, 50 gives 128 and 30 gives 76.
    const int16_t volume = (channel.level << UNITY_SHIFT) / MIXER_MAX_LEVEL;
    // Blocks of one channel follow each other, while those of different channels overlap. The sums
    // are ints, so they may leave the 16-bit range until mixer_clip().
    int* sum = sums.data() + channel.mixed;
    for (const int16_t sample : samples) *sum++ += volume * sample >> UNITY_SHIFT;
}

/// What was played beyond the frame begins the next one.
void drop_frame(accumulator& sums, int overhang) {
    const auto frame_end = sums.begin() + mixer_frame_samples;
    // With a frame of 800 and an overhang of 5, entries 800 to 804 move to 0 to 4, and 5 to 804
    // become 0. Nothing was written further on, as the overhang is that of the longest channel.
    std::fill(std::copy(frame_end, frame_end + overhang, sums.begin()), frame_end + overhang, 0);
}

/// Frames are a sample longer now and then, so that over time the output keeps the device's rate exactly.
void begin_frame() {
    // At 44100 Hz and 55 frames a second a frame is 801.82 samples: the first has 801, and the
    // carry of 0.82 makes the second 802.
    frame_carry += samples_per_frame;
    mixer_frame_samples = static_cast<int>(frame_carry);
    frame_carry -= mixer_frame_samples;
}

}  // namespace

void mixer_start(int sample_rate, double frame_rate, bool stereo) {
    mixer_channels.clear();
    mixer_left_acc = mixer_right_acc = {};
    output_rate = sample_rate;
    output_stereo = stereo;
    samples_per_frame = sample_rate / frame_rate;
    frame_carry = 0;
    begin_frame();
    // The first frame has no carry, and later carries stay below one sample, so none is longer
    // than this.
    const int longest_frame = mixer_frame_samples + 1;
    mixer_out_buffer.resize(stereo ? 2 * longest_frame : longest_frame);
}

void mixer_stop() { mixer_channels.clear(); }

bool mixer_is_stereo() { return output_stereo; }

int mixer_allocate_channel(const std::string& name, mixer_level_word word) {
    constexpr const char* PAN_SUFFIXES[] = {"", " (Lt)", " (Rt)"};
    if (mixer_channels.size() == MIXER_MAX_CHANNELS) std::exit(EXIT_FAILURE);
    // The suffixes are indexed by mixer_pan and must keep its order.
    mixer_channels.push_back({name + PAN_SUFFIXES[word.pan], word.level, word.pan});
    // Numbers are indices. They hold until mixer_start() or mixer_stop(), as channels are not
    // removed singly.
    return std::ssize(mixer_channels) - 1;
}

std::optional<std::string> mixer_get_name(int channel) {
    if (!is_allocated(channel)) return std::nullopt;
    return mixer_channels[channel].name;
}

int mixer_get_mixing_level(int channel) { return is_allocated(channel) ? mixer_channels[channel].level : 0; }

void mixer_set_mixing_level(int channel, int level) {
    if (is_allocated(channel)) mixer_channels[channel].level = level;
}

int mixer_samples_needed(int channel, int rate) {
    // The added one makes up for the fraction lost in the division: 735 samples at half the output
    // rate need 367.5, so 368 are asked for. A channel already beyond the frame's end gets 0. The
    // channel must be allocated.
    return std::max(0, rate * (mixer_frame_samples - mixer_channels[channel].mixed) / output_rate + 1);
}

void mixer_play_stream(int channel, std::span<const int16_t> samples, int rate) {
    mixer_channel& source = mixer_channels[channel];
    if (rate != output_rate) samples = resample(source, samples, rate);
    // Samples that find no room in the accumulator are dropped.
    samples = samples.first(std::min<size_t>(samples.size(), ACCUMULATOR_SIZE - source.mixed));

    // In mono the left accumulator takes every channel, whatever its pan.
    if (!output_stereo || source.pan != MIXER_PAN_RIGHT) add_samples(mixer_left_acc, source, samples);
    if (output_stereo && source.pan != MIXER_PAN_LEFT) add_samples(mixer_right_acc, source, samples);
    // Moved on only now, as both sides must start at the same place.
    source.mixed += std::ssize(samples);
}

std::span<const int16_t> mixer_update() {
    if (output_stereo) {
        for (int i = 0; i < mixer_frame_samples; ++i) {
            mixer_out_buffer[2 * i] = mixer_clip(mixer_left_acc[i]);
            mixer_out_buffer[2 * i + 1] = mixer_clip(mixer_right_acc[i]);
        }
    } else {
        for (int i = 0; i < mixer_frame_samples; ++i) mixer_out_buffer[i] = mixer_clip(mixer_left_acc[i]);
    }

    int overhang = 0;
    for (mixer_channel& channel : mixer_channels) {
        // A channel that fell short of the frame also starts the next one at 0, and its gap stays
        // silent.
        channel.mixed = std::max(0, channel.mixed - mixer_frame_samples);
        overhang = std::max(overhang, channel.mixed);
    }
    drop_frame(mixer_left_acc, overhang);
    drop_frame(mixer_right_acc, overhang);

    // Taken before begin_frame() changes mixer_frame_samples to the next frame's length.
    const size_t frame_length = output_stereo ? 2 * mixer_frame_samples : mixer_frame_samples;
    begin_frame();
    return std::span(mixer_out_buffer).first(frame_length);
}
