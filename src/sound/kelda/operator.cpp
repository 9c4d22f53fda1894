/*
 * Runs the envelope of an FM operator and turns its register values into the steps that `calc`
 * adds per sample. Setters store a value and raise `param_changed`, and `prepare` works out the
 * steps from it. Key changes and `eg_calc` move the envelope through its phases by `shift_phase`,
 * which lets `enter_phase` settle on one and then sets its rate. Levels are attenuations, so the
 * attack counts down to 0 and the decay, sustain and release count up.
 */
#include "sound/kelda/operator.h"

#include <algorithm>

#include "sound/registers.h"

namespace {

// Envelope levels are attenuations of 10 bits.
constexpr int EG_RANGE = 1024;
constexpr int EG_SILENT = EG_RANGE - 1;
constexpr int EG_OFF_LEVEL = 955;
constexpr int EG_SSG_RANGE = EG_RANGE / 2;
constexpr int EG_LEVELS_PER_TL = 8;
constexpr int TABLE_ENTRIES_PER_LEVEL = 8;

/// Every key-off can add an SSG-EG's offset to the level, and no step need come between two of them.
constexpr int EG_LEVEL_LIMIT = 1 << 20;

/// At the fastest pace a step takes three of the chip's samples.
constexpr int EG_STEP_COUNT = 3 * 128 * 2047;
constexpr int EG_INSTANT_ATTACK = 62;

constexpr int MAX_TL = 0x7F;
constexpr int DETUNE_DOWN = 0x04;
constexpr uint8_t AM_ON = 0x80;
constexpr uint8_t SSG_EG_ON = 0x08;

int rate_of(uint8_t value) { return (value & 0x1F) * 2; }

/// The last of the 16 steps goes nearly all the way down.
int sustain_level_of(int step) { return (step == 15 ? 31 : step) * 4; }

}  // namespace

void kelda_operator::reset() {
    tl = tl_latch = MAX_TL;
    keyon = false;
    shift_phase(KELDA_EG_OFF, {});
    eg_count = ssg_phase = 0;
    eg_curve_count = pg_count = 0;
    clear_output();
    param_changed = true;
}

void kelda_operator::set_parameter(uint8_t group, uint8_t value, bool hold_tl) {
    switch (group) {
        case FM_REG_DT_MUL:
            detune = value >> 4 & 7;
            multiple = value & 0x0F;
            break;
        case FM_REG_TL:
            tl_latch = value & MAX_TL;
            // `tl` has not changed, so there is nothing to prepare. `enter_phase` fetches the
            // latch at the next attack.
            if (hold_tl) return;
            tl = tl_latch;
            break;
        case FM_REG_KS_AR:
            ks = value >> 6;
            ar = rate_of(value);
            break;
        case FM_REG_AM_D1R:
            amon = value & AM_ON;
            dr = rate_of(value);
            break;
        case FM_REG_D2R: sr = rate_of(value); break;
        case FM_REG_SL_RR:
            sl = sustain_level_of(value >> 4);
            rr = (value & 0x0F) * 4 + 2;
            break;
        case FM_REG_SSG_EG: ssg_type = value & SSG_EG_ON ? value & 0x0F : 0; break;
    }
    param_changed = true;
}

void kelda_operator::set_fnum(int block_fnum) {
    // A `block_fnum` of 0x2400 is block 4 with F-number 0x400, and gives 0x400 << 4 = 0x4000.
    dp = (block_fnum & 0x7FF) << (block_fnum >> 11 & 7);
    bn = kelda_notetable[block_fnum >> 7 & 0x7F];
    param_changed = true;
}

void kelda_operator::set_ams(int depth) {
    am_depth = depth;
    param_changed = true;
}

void kelda_operator::set_mute(bool muted) {
    mute = muted;
    param_changed = true;
}

void kelda_operator::set_key(bool on, const kelda_ratio& chip) {
    if (on == keyon) return;
    keyon = on;
    if (!on) {
        shift_phase(KELDA_EG_RELEASE, chip);
    } else if (eg_phase >= KELDA_EG_RELEASE) {
        // `enter_phase` adds 1 on the attack, so the SSG-EG starts with segment 0.
        ssg_phase = -1;
        shift_phase(KELDA_EG_ATTACK, chip);
        eg_update();
        clear_output();
        pg_count = 0;
    }
}

void kelda_operator::prepare(const kelda_ratio& chip) {
    if (!param_changed) return;
    param_changed = false;

    const int offset = kelda_dttable[detune & ~DETUNE_DOWN][bn];
    const uint32_t pitch = dp + (detune & DETUNE_DOWN ? -offset : offset);
    // A multiple of 0 means one half, so the factor is doubled throughout: 0 gives 1, 1 gives 2
    // and 3 gives 6.
    pg_diff = pitch * chip.ratio * (multiple != 0 ? 2 * multiple : 1);
    pg_diff_lfo = static_cast<int32_t>(pg_diff) >> 11;

    // With a key code of 20, `ks` 0 adds 20 >> 3 = 2 to the rates and `ks` 3 adds all 20.
    key_scale_rate = bn >> (3 - ks);
    tl_out = mute ? EG_SILENT : tl * EG_LEVELS_PER_TL;
    update_eg_rate(chip);
    if (eg_phase == KELDA_EG_DECAY) eg_level_on_next_phase = sl * EG_LEVELS_PER_TL;
    // The release is left out because `enter_phase` has already worked the segment into the level;
    // selecting it again would apply it twice.
    if (ssg_type != 0 && eg_phase != KELDA_EG_RELEASE) {
        // The index is still -1 when the note began without an SSG-EG, and would read before the
        // table.
        ssg_phase = std::max(ssg_phase, 0);
        select_ssg_segment();
    }
    ams = &kelda_amtable[amon ? am_depth : 0];
    eg_update();
}

void kelda_operator::update_eg_rate(const kelda_ratio& chip) {
    const int rates[] = {ar, dr, sr, rr, 0};
    const int rate = rates[eg_phase - KELDA_EG_ATTACK];
    eg_rate = rate != 0 ? std::min(rate + key_scale_rate, KELDA_EG_RATES - 1) : 0;
    eg_count_diff = kelda_decaytable2[eg_rate / 4] * chip.ratio;
}

void kelda_operator::select_ssg_segment() {
    const bool sawtooth = ssg_type % 4 == 0;
    const bool fast_attack = ar >= (sawtooth ? 56 : 60);
    const kelda_ssg_segment& segment = kelda_ssgenvtable[ssg_type & ~SSG_EG_ON][fast_attack][ssg_phase];
    ssg_offset = segment.offset * EG_SSG_RANGE;
    ssg_vector = segment.vector;
}

void kelda_operator::eg_update() {
    const int level = ssg_type != 0 ? eg_level * ssg_vector + ssg_offset : eg_level;
    // A total level of 16 and an envelope level of 100 give (128 + 100) * 8 = 1824. The cap keeps
    // the result at or below 1023 * 8.
    eg_out = std::min(tl_out + level, EG_SILENT) * TABLE_ENTRIES_PER_LEVEL;
}

/// Returns the phase that the envelope comes to rest in, as it passes through those with nothing to do.
kelda_eg_phase kelda_operator::enter_phase(kelda_eg_phase phase) {
    switch (phase) {
        case KELDA_EG_ATTACK:
            tl = tl_latch;
            if (ssg_type != 0) {
                // The index runs 0, 1, 2, 1, 2 and so on: the first segment plays once and the
                // other two take turns.
                ssg_phase = ssg_phase == 2 ? 1 : ssg_phase + 1;
                select_ssg_segment();
            }
            // The level is kept here, so an attack sets out from wherever the envelope had got to.
            if (ar + key_scale_rate < EG_INSTANT_ATTACK) return KELDA_EG_ATTACK;
            [[fallthrough]];
        case KELDA_EG_DECAY:
            if (sl != 0) {
                eg_level = 0;
                eg_level_on_next_phase =
                    std::min(sl * EG_LEVELS_PER_TL, ssg_type != 0 ? EG_SSG_RANGE : EG_RANGE);
                return KELDA_EG_DECAY;
            }
            [[fallthrough]];
        case KELDA_EG_SUSTAIN:
            eg_level = sl * EG_LEVELS_PER_TL;
            eg_level_on_next_phase = ssg_type != 0 ? EG_SSG_RANGE : EG_RANGE;
            return KELDA_EG_SUSTAIN;
        case KELDA_EG_RELEASE:
            if (ssg_type != 0) {
                // Fixes the level as it was heard, so that the release goes on from there without
                // a jump.
                eg_level = std::min(eg_level * ssg_vector + ssg_offset, EG_LEVEL_LIMIT);
                ssg_vector = 1;
                ssg_offset = 0;
            }
            // `eg_phase` still holds the phase being left. A release out of the attack runs even
            // from a level that would otherwise switch the operator off.
            if (eg_phase == KELDA_EG_ATTACK || eg_level < EG_OFF_LEVEL) {
                eg_level_on_next_phase = EG_RANGE;
                return KELDA_EG_RELEASE;
            }
            [[fallthrough]];
        case KELDA_EG_OFF: break;
    }
    eg_level = eg_level_on_next_phase = EG_OFF_LEVEL;
    eg_update();
    return KELDA_EG_OFF;
}

void kelda_operator::shift_phase(kelda_eg_phase next, const kelda_ratio& chip) {
    eg_phase = enter_phase(next);
    update_eg_rate(chip);
}

void kelda_operator::eg_calc(const kelda_ratio& chip) {
    eg_count = EG_STEP_COUNT;
    const unsigned step = eg_curve_count++ % KELDA_EG_CURVE_STEPS;
    const auto following = static_cast<kelda_eg_phase>(std::min<int>(eg_phase + 1, KELDA_EG_OFF));

    if (eg_phase == KELDA_EG_ATTACK) {
        if (const int8_t shift = kelda_attacktable[eg_rate][step]; shift >= 0) {
            // The step shrinks with the level: 800 with a shift of 4 loses 1 + 50 = 51. The 1
            // makes sure that 0 is reached.
            eg_level -= 1 + (eg_level >> shift);
            if (eg_level <= 0) shift_phase(following, chip);
        }
    } else {
        eg_level += kelda_decaytable[eg_rate][step] * (ssg_type != 0 ? 4 : 1);
        // Under an SSG-EG the end of the sustain leads back to the attack, which picks the next
        // segment.
        const bool repeats = ssg_type != 0 && eg_phase == KELDA_EG_SUSTAIN;
        if (eg_level >= eg_level_on_next_phase) shift_phase(repeats ? KELDA_EG_ATTACK : following, chip);
    }
    eg_update();
}
