// The SSG: three square waves, a noise generator and an envelope. Time is counted in fractions of an output
// sample, and each sample is the share of it for which the channel was high.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sound/engine.h"
#include "sound/registers.h"
#include "sound/stream.h"

class ay8910_chip {
public:
    /// Creates a stream of three mixer channels.
    explicit ay8910_chip(const sound_chip_config& config);

    /// A period follows the new clock when its register is next written.
    void set_clock(int clock);
    void reset();
    [[nodiscard]] uint8_t read(uint8_t reg) const { return regs[reg]; }
    void write(uint8_t reg, uint8_t value);

private:
    static constexpr int CHANNELS = 3;

    struct divider {
        int period = 0;
        int count = 0;  // until it next runs out

        void set_period(int length);
        void hold_for(int time);
    };

    struct tone_generator : divider {
        bool output = false;

        /// Returns for how much of `time` the output was high.
        int advance(int time);
    };

    struct noise_generator : divider {
        uint32_t rng = 1;
        bool output = true;

        void advance(int time);
    };

    struct envelope_generator : divider {
        int position = 0;  // counts down
        int attack = 0;    // all ones while it rises
        bool hold = false;
        bool alternate = false;
        bool holding = false;

        void restart(uint8_t shape);
        void advance();
    };

    void write_reg(uint8_t reg, uint8_t value);
    void hold_idle_generators(int time);
    [[nodiscard]] int volume_of(int channel) const;
    void update(std::span<const stream_buffer> buffers);

    const int sample_rate;
    int stream = 0;
    int update_step = 0;  // the time of one count of a period register
    std::array<uint8_t, SSG_REG_COUNT> regs{};
    std::array<tone_generator, CHANNELS> tones;
    noise_generator noise;
    envelope_generator envelope;
};
