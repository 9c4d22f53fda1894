// One FM operator: a sine oscillator behind an envelope.
#pragma once

#include <algorithm>
#include <cstdint>

#include "sound/talo/opn_tables.h"

class opn_slot {
public:
    /// `group` is the register's upper digit, from FM_REG_DT_MUL to FM_REG_SSG_EG. True when the pitch has to
    /// be set again.
    bool write(uint8_t group, uint8_t value);
    void set_key(bool on);

    /// `fc` is the phase step of the note itself, and `frequency_base` the chip's samples to one of ours.
    [[nodiscard]] uint32_t phase_step(int fc, int key_code, double frequency_base) const;
    void scale_rates(int key_code);

    /// In CSM mode the envelope runs, but is not heard.
    void advance_eg(uint32_t eg_cnt, bool csm) {
        const opn_eg_rate& rate = rates[state];
        if (eg_cnt & ((1 << rate.shift) - 1)) return set_output(csm);
        const int swap = move_envelope(rate.increments[eg_cnt >> rate.shift & 7]);
        set_output(csm);
        ssgn ^= swap;
    }

    /// `modulation` is added to the phase, and `tremolo` to the attenuation if the operator takes it.
    [[nodiscard]] int output(uint32_t modulation, int tremolo) const {
        const uint32_t index = ((phase >> 16) + (modulation >> 16)) % OPN_SINE_STEPS;
        const int attenuation = opn_sin_table[index] + 8 * (vol_out + (tremolo & am_mask));
        return opn_tl_table[std::min(attenuation, OPN_SILENT)];
    }

    void advance_phase(uint32_t step) { phase += step; }

private:
    enum eg_state : uint8_t { EG_OFF, EG_REL, EG_SUS, EG_DEC, EG_ATT, EG_STATES };

    static constexpr int MAX_ATTENUATION = 1023;
    static constexpr uint8_t SSG_HOLD = 0x01;
    static constexpr uint8_t SSG_ALTERNATE = 0x02;
    static constexpr uint8_t SSG_ATTACK = 0x04;
    static constexpr uint8_t SSG_ENABLE = 0x08;

    void look_up_rates();

    /// These two return the bits of `ssgn` that flip after this tick.
    int move_envelope(int increment) {
        const int decay = ssg & SSG_ENABLE ? 4 * increment : increment;
        switch (state) {
            case EG_ATT:
                volume = std::max(0, volume + (~volume * increment >> 4));
                if (volume == 0) state = EG_DEC;
                break;
            case EG_DEC:
                volume += decay;
                if (volume >= sl) state = EG_SUS;
                break;
            case EG_SUS:
                volume = std::min(volume + decay, MAX_ATTENUATION);
                if (volume == MAX_ATTENUATION && (ssg & SSG_ENABLE)) return end_ssg_cycle();
                break;
            default:
                volume = std::min(volume + increment, MAX_ATTENUATION);
                if (volume == MAX_ATTENUATION) state = EG_OFF;
        }
        return 0;
    }
    int end_ssg_cycle();

    /// Only a sounding note is turned upside down: a released one fades out.
    [[nodiscard]] bool inverted() const {
        return (ssg & SSG_ENABLE) && (ssgn & SSG_ALTERNATE) && state > EG_REL;
    }

    void set_output(bool csm) {
        vol_out = csm ? tl : tl + volume;
        if (inverted()) vol_out ^= MAX_ATTENUATION;
    }

    uint32_t phase = 0;  // 16.16 steps of the sine table

    // Attenuations, in 1/64 octaves.
    int volume = MAX_ATTENUATION;
    int vol_out = MAX_ATTENUATION;
    int tl = 0;
    int sl = 0;
    int am_mask = 0;

    eg_state state = EG_OFF;
    bool key = false;
    uint8_t ssg = 0;
    uint8_t ssgn = 0;  // SSG_HOLD once it holds, and SSG_ALTERNATE while it is upside down
    std::array<opn_eg_rate, EG_STATES> rates{};

    uint8_t dt = 0;
    uint8_t mul = 1;  // in halves
    uint8_t key_scale_shift = 3;
    uint8_t ksr = 0;
    uint8_t ar = 0;
    uint8_t d1r = 0;
    uint8_t d2r = 0;
    uint8_t rr = 1;
};
