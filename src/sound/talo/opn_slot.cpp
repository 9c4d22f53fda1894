/*
 * Keeps the registers of one operator in the form its envelope and oscillator use. A write that
 * touches rates looks them up again with the last key scaling, and its result tells the channel
 * whether pitch and scaling must be redone. Keying moves the envelope's state, which selects the
 * rate in use.
 */
#include "sound/talo/opn_slot.h"

#include "sound/registers.h"

namespace {

constexpr uint8_t RATE_MASK = 0x1F;
constexpr uint8_t AM_ENABLE = 0x80;

int sustain_level(int code) { return 32 * (code == 15 ? 31 : code); }

}  // namespace

bool opn_slot::write(uint8_t group, uint8_t value) {
    const int old_shift = key_scale_shift;
    switch (group) {
        case FM_REG_DT_MUL:
            dt = value >> 4 & 7;
            // In halves, so a multiple of 0 becomes 1, half the pitch, and 15 becomes 30.
            mul = std::max(2 * (value & 15), 1);
            return true;
        case FM_REG_TL: tl = (value & 0x7F) << 3; return false;
        case FM_REG_SSG_EG:
            ssg = value & 15;
            ssgn = value & SSG_ATTACK ? SSG_ALTERNATE : 0;
            return false;
        case FM_REG_KS_AR:
            key_scale_shift = 3 - (value >> 6);
            ar = value & RATE_MASK;
            break;
        case FM_REG_AM_D1R:
            am_mask = value & AM_ENABLE ? ~0 : 0;
            d1r = value & RATE_MASK;
            break;
        case FM_REG_D2R: d2r = value & RATE_MASK; break;
        case FM_REG_SL_RR:
            sl = sustain_level(value >> 4);
            // Odd and so never 0: a release always gets to its end.
            rr = 2 * (value & 15) + 1;
            break;
    }
    look_up_rates();
    return key_scale_shift != old_shift;
}

void opn_slot::set_key(bool on) {
    if (on == key) return;
    key = on;
    if (on) {
        phase = 0;
        // The volume isn't reset, so the attack starts from where the envelope stands.
        state = EG_ATT;
        return;
    }
    if (state <= EG_REL) return;
    // An upside-down envelope is let go from the level it is heard at, and then falls like any other.
    if (inverted()) volume = std::clamp(((tl + volume) ^ MAX_ATTENUATION) - tl, 0, MAX_ATTENUATION);
    // Set only now, because inverted() is false for a released note.
    state = EG_REL;
}

uint32_t opn_slot::phase_step(int fc, int key_code, double frequency_base) const {
    // May be negative, hence the signed 64 bits. For a detune of 2 at a base of 1.0 it is 128.
    const auto detune = static_cast<int64_t>(opn_detune(dt, key_code) * frequency_base * 64);
    return (fc + detune) * mul >> 1;
}

void opn_slot::scale_rates(int key_code) {
    ksr = key_code >> key_scale_shift;
    look_up_rates();
}

void opn_slot::look_up_rates() {
    rates[EG_ATT] = opn_eg_attack_rate_of(ar, ksr);
    rates[EG_DEC] = opn_eg_rate_of(d1r, ksr);
    rates[EG_SUS] = opn_eg_rate_of(d2r, ksr);
    rates[EG_REL] = opn_eg_rate_of(rr, ksr);
}

int opn_slot::end_ssg_cycle() {
    if (!(ssg & SSG_HOLD)) state = EG_ATT;
    const bool holding = ssg & ssgn & SSG_HOLD;
    // A held envelope flips once, on its first end, and SSG_HOLD in `ssgn` then stops further
    // flips.
    return holding ? 0 : ssg & (SSG_HOLD | SSG_ALTERNATE);
}
