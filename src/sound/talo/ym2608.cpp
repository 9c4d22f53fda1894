// The YM2608 of sound board II: six FM channels with an LFO, the rhythm and the ADPCM unit, in stereo.
#include <algorithm>

#include "machine/memory.h"
#include "sound/registers.h"
#include "sound/sound.h"
#include "sound/stream.h"
#include "sound/talo/adpcma.h"
#include "sound/talo/opn.h"
#include "sound/talo/talo.h"
#include "sound/talo/ymdeltat.h"

namespace {

constexpr opn_model YM2608{.channel_count = 6, .pre_divider = 2, .has_lfo_and_pan = true, .catch_up_us = 100};

// How far each source is turned down in the sum.
constexpr int FM_SHIFT = 1;
constexpr int RHYTHM_SHIFT = 0;
// A decoded 32767 at volume 255 and 100 percent arrives as 8355585, and this shift makes it 16319.
constexpr int DELTAT_SHIFT = 9;

class ym2608_chip final : public opn_chip {
public:
    explicit ym2608_chip(const sound_chip_config& config);

    void reset() override;
    uint8_t read_status2() override;
    void write_address(uint8_t value) override;
    void write_data(uint8_t value) override;
    void write_address2(uint8_t value) override;
    void write_data2(uint8_t value) override;

private:
    void write_flag_control(uint8_t value);
    void mix(uint8_t pan, std::span<const int> samples, int shift);
    void update(stream_buffer left_out, stream_buffer right_out);

    adpcma_unit rhythm;
    ymdeltat deltat{adpcm_ram, status};
    // Both address ports write the same latch, so this remembers which one was last. A data write
    // through the other port is dropped.
    bool second_bank = false;  // of the one address latch
    uint8_t masked_flags = 0;

    std::vector<int> source;
    std::vector<int> left;
    std::vector<int> right;
};

ym2608_chip::ym2608_chip(const sound_chip_config& config) : opn_chip(config, YM2608) {
    // The outputs are listed left, then right, and `update` gets its buffers in that order.
    fm_stream = stream_create({{config.name + " #0 Ch1", {config.fm_level, MIXER_PAN_LEFT}},
                               {config.name + " #0 Ch2", {config.fm_level, MIXER_PAN_RIGHT}}},
                              config.sample_rate, [this](std::span<const stream_buffer> buffers) {
                                  update(buffers[0], buffers[1]);
                              });
}

void ym2608_chip::reset() {
    opn_chip::reset();
    rhythm = {};
    deltat.reset();
}

// The mask hides flags from this read only. `status` keeps them, so they show again once the mask
// is lifted. The busy bit is added after masking and cannot be hidden.
uint8_t ym2608_chip::read_status2() {
    return (status & ~masked_flags) | (deltat.busy() ? SOUND_STATUS_PCM_BUSY : 0);
}

void ym2608_chip::write_address(uint8_t value) {
    second_bank = false;
    opn_chip::write_address(value);
}

void ym2608_chip::write_data(uint8_t value) {
    if (second_bank) return;
    if (address == SOUND_REG_IRQ_ENABLE) {
        six_channel_keys = value & SOUND_IRQ_SIX_CHANNELS;
    } else if (address >= RHYTHM_REG_KEY && address < FM_REG_FIRST) {
        // The samples up to now must be rendered with the old drum settings.
        catch_up();
        rhythm.write(address, value, frequency_base());
    } else {
        opn_chip::write_data(value);
    }
}

void ym2608_chip::write_address2(uint8_t value) {
    second_bank = true;
    address = value;
}

void ym2608_chip::write_data2(uint8_t value) {
    if (!second_bank) return;
    catch_up();
    // This bound also keeps the write inside the Delta-T unit's register array, which has
    // SOUND2_REG_FLAG_CONTROL entries.
    if (address < SOUND2_REG_FLAG_CONTROL) {
        deltat.write(address, value, frequency_base());
    } else if (address == SOUND2_REG_FLAG_CONTROL) {
        write_flag_control(value);
    } else {
        write_channel_reg(1, address, value);
    }
}

// A write either clears the flags or sets the mask: with FLAGS_RESET in it, its other bits are
// ignored and the old mask stays.
void ym2608_chip::write_flag_control(uint8_t value) {
    if (value & FLAGS_RESET) {
        status = 0;
    } else {
        masked_flags = value;
    }
}

// Adds only as many samples as the source gave, so one that ended early is silent for the rest and
// an empty one adds nothing. `samples` must not be longer than `left` and `right`. With both pan
// bits set, each side gets the full level.
void ym2608_chip::mix(uint8_t pan, std::span<const int> samples, int shift) {
    const auto add_to = [&](int* sum) {
        for (const int sample : samples) *sum++ += sample >> shift;
    };
    if (pan & SOUND_PAN_LEFT) add_to(left.data());
    if (pan & SOUND_PAN_RIGHT) add_to(right.data());
}

void ym2608_chip::update(stream_buffer left_out, stream_buffer right_out) {
    const size_t length = left_out.size();
    left.assign(length, 0);
    right.assign(length, 0);
    source.resize(length);

    render_channels(length,
                    [this](uint8_t pan, std::span<const int> samples) { mix(pan, samples, FM_SHIFT); });
    // The Delta-T unit and the drums all render into `source`, so each result has to be mixed in
    // before the next one overwrites it.
    mix(deltat.pan(), deltat.render(source, sound_adpcm_volume), DELTAT_SHIFT);
    for (adpcma_channel& drum : rhythm.channels) {
        mix(drum.pan(), drum.render(source, sound_rhythm_volume), RHYTHM_SHIFT);
    }

    std::transform(left.begin(), left.end(), left_out.begin(), mixer_clip);
    std::transform(right.begin(), right.end(), right_out.begin(), mixer_clip);
}

}  // namespace

std::unique_ptr<sound_engine> ym2608_start(const sound_chip_config& config) {
    return std::make_unique<ym2608_chip>(config);
}
