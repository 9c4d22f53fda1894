// One FM operator: a phase counter, an envelope, and the sine of the two. Register writes are only noted, and
// `prepare` folds them into the steps of the counters once a block.
#pragma once

#include <cstdint>

#include "sound/kelda/tables.h"

/// What the operators of a chip share.
struct kelda_ratio {
    int ratio = 0;  ///< the chip's samples to one of the output, in 1/128
    int aml = 0;    ///< the LFO's amplitude
    int pml = 0;    ///< the LFO's phase
};

enum kelda_eg_phase { KELDA_EG_ATTACK = 1, KELDA_EG_DECAY, KELDA_EG_SUSTAIN, KELDA_EG_RELEASE, KELDA_EG_OFF };

class kelda_operator {
public:
    void reset();

    /// `group` is FM_REG_DT_MUL or one of the six behind it. With `hold_tl`, a total level waits for the next
    /// attack.
    void set_parameter(uint8_t group, uint8_t value, bool hold_tl);
    void set_fnum(int block_fnum);
    void set_ams(int depth);
    void set_mute(bool muted);
    void set_key(bool on, const kelda_ratio& chip);

    void prepare(const kelda_ratio& chip);
    [[nodiscard]] bool is_on() const { return eg_phase != KELDA_EG_OFF; }
    [[nodiscard]] bool takes_am() const { return amon; }

    [[nodiscard]] int output() const { return out; }
    void clear_output() { out = out2 = 0; }

    /// The next sample. `input` modulates the phase, and `pmv` is the LFO's change of pitch.
    template <bool Lfo>
    int calc(int input, const kelda_ratio& chip, int pmv) {
        eg_count -= eg_count_diff;
        if (eg_count <= 0) {
            [[unlikely]] eg_calc(chip);
        }

        const uint32_t angle = (pg_count >> PG_FRACTION_BITS) + (input >> 1);
        // Unsigned, as an inverted SSG-EG can go below 0.
        uint32_t attenuation = eg_out + kelda_sinetable[angle % KELDA_SINE_STEPS];
        pg_count += pg_diff;
        if constexpr (Lfo) {
            pg_count += int64_t{pg_diff_lfo} * pmv >> 5;
            attenuation += (*ams)[chip.aml];
        }
        out = attenuation < kelda_cltable.size() ? kelda_cltable[attenuation] : 0;
        return out;
    }

    /// Modulates itself with its last two samples.
    template <bool Lfo>
    void calc_fb(int fb, const kelda_ratio& chip, int pmv) {
        const int input = fb == KELDA_NO_FEEDBACK ? 0 : (out + out2) >> (fb + 1);
        out2 = out;
        calc<Lfo>(input, chip, pmv);
    }

private:
    static constexpr int PG_FRACTION_BITS = 19;

    void eg_calc(const kelda_ratio& chip);
    void eg_update();
    void shift_phase(kelda_eg_phase next, const kelda_ratio& chip);
    kelda_eg_phase enter_phase(kelda_eg_phase phase);
    void update_eg_rate(const kelda_ratio& chip);
    void select_ssg_segment();

    int out = 0;
    int out2 = 0;

    uint32_t pg_count = 0;
    uint32_t pg_diff = 0;
    int pg_diff_lfo = 0;

    int eg_count = 0;
    int eg_count_diff = 0;
    int eg_out = 0;
    const kelda_lfo_row* ams = kelda_amtable.data();

    kelda_eg_phase eg_phase = KELDA_EG_OFF;
    int eg_level = 0;
    int eg_level_on_next_phase = 0;
    int eg_rate = 0;
    unsigned eg_curve_count = 0;
    int key_scale_rate = 0;
    int tl_out = 0;

    int ssg_phase = 0;  // -1 before the first attack
    int ssg_offset = 0;
    int ssg_vector = 0;

    int dp = 0;  // the F-number, shifted by the block
    int bn = 0;  // the key code
    int detune = 0;
    int multiple = 0;
    int tl = 0;
    int tl_latch = 0;
    int ks = 0;
    int ar = 0;
    int dr = 0;
    int sr = 0;
    int sl = 0;
    int rr = 0;
    int ssg_type = 0;
    int am_depth = 0;
    bool amon = false;
    bool keyon = false;
    bool mute = false;
    bool param_changed = true;
};
