// What the YM2203 and the YM2608 have in common: the SSG, the FM channels, the prescaler and the status.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/engine.h"
#include "sound/talo/ay8910.h"
#include "sound/talo/opn_channel.h"

struct opn_model {
    int channel_count;
    int pre_divider;
    bool has_lfo_and_pan;
    int catch_up_us;  ///< a shorter stretch of time is not worth rendering apart
};

class opn_chip : public sound_engine {
public:
    void reset() override;
    uint8_t read_data() override;
    uint8_t read_status() override;
    void write_address(uint8_t value) override;
    void write_data(uint8_t value) override;
    void timer_over(int timer) override;

protected:
    opn_chip(const sound_chip_config& config, const opn_model& chip_model);

    void catch_up() const;

    /// A register from FM_REG_DT_MUL on, of bank 0 or 1.
    void write_channel_reg(int bank, uint8_t reg, uint8_t value);

    /// Calls `mix(pan, samples)` for each channel with its next `length` samples.
    template <class Mix>
    void render_channels(size_t length, Mix mix) {
        channel_samples.resize(length);
        opn_clock after;
        for (opn_channel& channel : channels) {
            after = render_channel(channel);
            mix(channel.pan(), std::span<const int>(channel_samples));
        }
        clock = after;
    }

    [[nodiscard]] double frequency_base() const { return clock.frequency_base; }

    int fm_stream = 0;
    uint8_t address = 0;
    uint8_t status = 0;
    bool six_channel_keys = false;

private:
    void apply_prescaler();
    void write_mode(uint8_t reg, uint8_t value);
    void write_keys(uint8_t value);
    opn_clock render_channel(opn_channel& channel);

    const opn_model model;
    const int clock_hz;
    const int sample_rate;

    ay8910_chip ssg;
    std::vector<opn_channel> channels;
    std::vector<int> channel_samples;
    opn_clock clock;
    int prescaler_select = 0;
    uint8_t mode = 0;

    // The block and upper F-number bits, which wait for the lower ones.
    uint8_t fn_h = 0;
    uint8_t slot_fn_h = 0;
};
