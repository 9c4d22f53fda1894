// The YM2203 of sound board I: three FM channels, in mono.
#include <algorithm>

#include "sound/stream.h"
#include "sound/talo/opn.h"
#include "sound/talo/talo.h"

namespace {

constexpr opn_model YM2203{.channel_count = 3, .pre_divider = 1, .has_lfo_and_pan = false, .catch_up_us = 0};

class ym2203_chip final : public opn_chip {
public:
    explicit ym2203_chip(const sound_chip_config& config) : opn_chip(config, YM2203) {
        fm_stream = stream_create({{config.name + " #0 FM", {config.fm_level}}}, config.sample_rate,
                                  [this](std::span<const stream_buffer> buffers) { update(buffers[0]); });
    }

private:
    // The channels are added at full int width and clipped once at the end, so a peak that another
    // channel cancels is not cut: 30000 + 10000 - 10000 comes out as 30000. The pan is ignored,
    // since there is one output.
    void update(stream_buffer out) {
        sums.assign(out.size(), 0);
        render_channels(out.size(), [this](uint8_t /*pan*/, std::span<const int> samples) {
            for (size_t i = 0; i < samples.size(); ++i) sums[i] += samples[i];
        });
        std::transform(sums.begin(), sums.end(), out.begin(), mixer_clip);
    }

    // Kept between calls so that its storage is reused; `update` zeroes it before adding.
    std::vector<int> sums;
};

}  // namespace

std::unique_ptr<sound_engine> ym2203_start(const sound_chip_config& config) {
    return std::make_unique<ym2203_chip>(config);
}
