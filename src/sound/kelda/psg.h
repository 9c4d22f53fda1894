// The SSG of KELDA's chips: three square waves, noise and an envelope, oversampled four times.
#pragma once

#include <array>
#include <cstdint>

#include "sound/kelda/block.h"

class kelda_psg {
public:
    kelda_psg();

    void reset();
    void set_clock(int clock, int rate);
    void set_volume(int volume);
    void set_channel_mask(int muted);  ///< a bit for each channel
    void set_reg(uint8_t index, uint8_t value);
    void mix(kelda_block block);

private:
    static constexpr int CHANNELS = 3;
    static constexpr int LEVELS = 32;

    /// How a channel sounds throughout a block. `tone` and `noise` are 1 or 0.
    struct voice {
        uint32_t tone;
        uint32_t noise;
        bool enveloped;
        int level;
    };
    using voice_set = std::array<voice, CHANNELS>;

    void update_tone_period(int channel);
    void update_envelope_period();
    [[nodiscard]] uint32_t noise_period() const;
    [[nodiscard]] bool is_silent() const;
    [[nodiscard]] voice voice_of(int channel) const;
    [[nodiscard]] uint32_t wrap_envelope(uint64_t position, uint32_t length) const;
    int next_envelope();
    uint32_t next_noise();

    template <bool Noise, bool Envelope>
    void render(kelda_block block, voice_set voices);

    std::array<uint8_t, SSG_REG_COUNT> reg{};
    std::array<int, LEVELS> emit_table{};
    int muted_channels = 0;

    // A "period" is what a counter advances by in a sub-sample.
    uint32_t tperiodbase = 0;
    uint32_t eperiodbase = 0;
    uint32_t nperiodbase = 0;
    std::array<uint32_t, CHANNELS> speriod{};
    std::array<uint32_t, CHANNELS> scount{};
    uint32_t eperiod = 0;
    uint32_t ecount = 0;
    uint32_t nperiod = 0;
    uint64_t ncount = 0;
};
