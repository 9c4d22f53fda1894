// One FM channel: four operators, wired by one of eight algorithms. A channel depends on the others only
// through the chip's clocks, so each renders a whole block on its own.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sound/talo/opn_slot.h"

/// The clocks of the envelopes and the LFO, counted in output samples.
struct opn_clock {
    static constexpr uint32_t EG_TIMER_OVERFLOW = 3 << 16;

    double frequency_base = 0;  ///< the chip's own samples to one of the output
    uint32_t eg_timer = 0;      ///< 16.16 samples of the chip
    uint32_t eg_timer_add = 0;
    uint32_t eg_cnt = 0;
    uint32_t lfo_cnt = 0;  ///< 8.24 steps
    uint32_t lfo_inc = 0;  ///< 0 while the LFO is off
};

/// A note, as two registers give it.
struct opn_pitch {
    int block_fnum = 0;
    int fc = 0;  ///< its phase step
};

opn_pitch opn_pitch_of(int block_fnum, double frequency_base);

class opn_channel {
public:
    static constexpr int SLOTS = 4;

    /// A register from FM_REG_DT_MUL to FM_REG_SSG_EG.
    void write_slot(uint8_t reg, uint8_t value);
    void write_algorithm(uint8_t value);
    void write_pan(uint8_t value);

    void set_pitch(opn_pitch note);

    /// `index` counts the three registers of the three-slot mode.
    void set_slot_pitch(int index, opn_pitch note);

    /// Bits 0 to 3 are the keys of S1 to S4.
    void set_keys(int keys);

    /// Brings the operators up to date, if a register asks for it.
    void refresh(bool three_slot, double frequency_base);

    /// Returns the clocks as they are after the block.
    opn_clock render(const opn_clock& clock, bool csm, std::span<int> out);

    [[nodiscard]] uint8_t pan() const { return pan_bits; }

private:
    using phase_steps = std::array<uint32_t, SLOTS>;

    template <int Algorithm>
    opn_clock render_with(opn_clock clock, bool csm, std::span<int> out);
    template <int Algorithm>
    int calc(int tremolo);
    [[nodiscard]] phase_steps vibrato_steps(int lfo_step, double frequency_base) const;

    std::array<opn_slot, SLOTS> slots;  // S1 to S4
    phase_steps steps{};
    bool stale = true;
    opn_pitch pitch;
    std::array<opn_pitch, SLOTS - 1> slot_pitches;

    int algorithm = 0;
    int feedback_gain = 0;
    std::array<int, 2> op1_out{};  // the last two, the older first
    int mem_value = 0;

    int pms = 0;
    int ams_shift = 8;
    uint8_t pan_bits = 0;
};
