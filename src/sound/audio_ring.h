// The samples on their way from the emulation to the audio device. Neither side ever waits for the other.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

/// Moves whole sample frames only, so that left and right never change places.
class audio_ring {
public:
    audio_ring(size_t size, size_t channel_count) : samples(size), channels(channel_count) {}

    /// Drops what does not fit.
    void write(std::span<const int16_t> data) {
        const size_t count = whole_frames(std::min(data.size(), samples.size() - filled));
        const size_t write_pos = (read_pos + filled) % samples.size();
        const size_t before_end = std::min(count, samples.size() - write_pos);
        std::copy_n(data.data(), before_end, samples.data() + write_pos);
        std::copy_n(data.data() + before_end, count - before_end, samples.data());
        filled += count;
    }

    /// Makes up with silence for what is missing.
    void read(std::span<int16_t> data) {
        const size_t count = whole_frames(std::min(data.size(), filled));
        const size_t before_end = std::min(count, samples.size() - read_pos);
        std::copy_n(samples.data() + read_pos, before_end, data.data());
        std::copy_n(samples.data(), count - before_end, data.data() + before_end);
        std::fill_n(data.data() + count, data.size() - count, 0);
        read_pos = (read_pos + count) % samples.size();
        filled -= count;
    }

private:
    [[nodiscard]] size_t whole_frames(size_t count) const { return count - count % channels; }

    std::vector<int16_t> samples;
    size_t channels;
    size_t read_pos = 0;
    size_t filled = 0;
};
