/*
 * Routes the register writes of a six-channel FM chip to its units and mixes FM, SSG, ADPCM and
 * rhythm into one block. `set_reg` splits off rhythm, ADPCM and the chip's own registers before
 * the shared FM code gets the rest. In `mix_fm` the channels are prepared once a block, then
 * rendered with or without the LFO. ADPCM events pass through `stmask` into `status`, from which
 * `read_status_ex` makes the second bank's flags.
 */
#include "sound/kelda/opna.h"

#include <utility>

namespace {

/// The chip halves its clock before the prescaler.
constexpr int CLOCK_DIVIDER = 2;

constexpr uint8_t LFO_ON = 0x08;
constexpr int LFO_FRACTION_BITS = 15;
constexpr int LFO_SAMPLES_PER_STEP[] = {108, 77, 71, 67, 62, 44, 8, 5};

constexpr uint8_t ADPCM_EVENTS = SOUND_EVENT_EOS | SOUND_EVENT_BRDY | SOUND_EVENT_ZERO;
constexpr uint8_t ALL_EVENTS = SOUND_EVENT_TIMER_A | SOUND_EVENT_TIMER_B | ADPCM_EVENTS;

constexpr int MASK_ADPCM = 1 << 9;
constexpr int MASK_RHYTHM_SHIFT = 10;

}  // namespace

kelda_opna::kelda_opna(int chip_clock, int sample_rate)
    : kelda_opn_base(chip_clock / CLOCK_DIVIDER, sample_rate, 2),
      adpcm(chip_clock / CLOCK_DIVIDER, sample_rate),
      rhythm(sample_rate) {
    reset();
}

void kelda_opna::reset() {
    kelda_opn_base::reset();
    for (int reg = FM_REG_FIRST; reg < FM_REG_KEY; ++reg) set_reg(reg, 0);
    for (int reg = FM_REG_DT_MUL; reg <= LAST_FM_REG; ++reg) {
        set_reg(reg, 0);
        set_reg(KELDA_BANK_2 + reg, 0);
    }
    for (kelda_fm_channel& channel : channels) channel.reset();
    // The zeros written above have turned both sides off for each channel, so this must come after
    // them.
    pan.fill(SOUND_PAN_LEFT | SOUND_PAN_RIGHT);
    lfocount = 0;

    adpcm.reset();
    rhythm.reset();
    reg29 = ALL_EVENTS;
    statusnext = 0;
    // Keeps the ADPCM unit's events out of the status until a flag control write admits them; the
    // timers' pass.
    stmask = ~ADPCM_EVENTS;
}

void kelda_opna::set_channel_mask(int mask) {
    kelda_opn_base::set_channel_mask(mask);
    adpcm.set_mute(mask & MASK_ADPCM);
    rhythm.set_mask(mask >> MASK_RHYTHM_SHIFT);
}

void kelda_opna::set_reg(int reg, uint8_t value) {
    if (reg >= RHYTHM_REG_KEY && reg < FM_REG_FIRST) return rhythm.set_reg(reg, value);
    if (reg >= KELDA_BANK_2 && reg < KELDA_BANK_2 + SOUND2_REG_FLAG_CONTROL) {
        return set_adpcm_reg(reg - KELDA_BANK_2, value);
    }
    switch (reg) {
        case FM_REG_LFO: set_lfo(value); break;
        case FM_REG_KEY:
            if (const auto channel = channel_of(value & FM_KEY_SECOND_BANK ? KELDA_BANK_2 + value : value)) {
                key_control(*channel, value);
            }
            break;
        case SOUND_REG_IRQ_ENABLE: reg29 = value; break;
        case KELDA_BANK_2 + SOUND2_REG_FLAG_CONTROL: set_flag_control(value); break;
        default: set_fm_reg(reg, value);
    }
}

void kelda_opna::set_fm_reg(int reg, uint8_t value) {
    set_common_reg(reg, value);
    const auto channel = channel_of(reg);
    if (!channel) return;
    const uint8_t group = reg & 0xFC;
    // `mix_fm` hands over F-numbers for the special channel alone, so the others get theirs here,
    // after `set_common_reg` has stored them.
    if (group == FM_REG_FNUM_LOW) channels[*channel].set_fnum(fnum[*channel]);
    if (group == FM_REG_PAN) {
        pan[*channel] = value;
        channels[*channel].set_ms(value);
    }
}

void kelda_opna::set_adpcm_reg(uint8_t index, uint8_t value) {
    const uint8_t events = adpcm.set_reg(index, value);
    set_status(events);
    statusnext |= events & SOUND_EVENT_EOS;
}

void kelda_opna::set_lfo(uint8_t value) {
    // Only switching the LFO on or off restarts it. A change of speed goes on from the present
    // phase.
    if ((reg22 ^ value) & LFO_ON) lfocount = 0;
    reg22 = value;
    // With a ratio of 128 and speed 0 the count grows by 65536 / 108 = 606 a sample; a step is
    // 32768 and so lasts some 54 samples.
    lfodcount = value & LFO_ON ? chip.ratio * 512 / LFO_SAMPLES_PER_STEP[value & 7] : 0;
}

void kelda_opna::set_flag_control(uint8_t value) {
    if (value & FLAGS_RESET) {
        status = 0;
    } else {
        stmask = ~(value & ALL_EVENTS);
    }
}

uint8_t kelda_opna::read_status_ex() {
    const uint8_t flags = (status | SOUND_EVENT_BRDY) & stmask;
    // The flags were taken before this, so a SOUND_EVENT_EOS that was reset after `set_adpcm_reg`
    // raised it shows again from the second read, if not masked.
    status |= std::exchange(statusnext, 0);
    return flags | (adpcm.is_playing() ? SOUND_STATUS_PCM_BUSY : 0);
}

/// The pitch follows a sine and the amplitude a triangle.
void kelda_opna::step_lfo() {
    const int phase = (lfocount >> LFO_FRACTION_BITS) % KELDA_LFO_STEPS;
    chip.pml = phase;
    // Phases 0, 127, 128 and 255 give 252, 0, 0 and 252.
    chip.aml = (phase < KELDA_LFO_STEPS / 2 ? 255 - 2 * phase : 2 * phase - 256) & ~3;
    lfocount += lfodcount;
}

template <bool Lfo>
void kelda_opna::render_fm(kelda_block block, const channel_flags& active) {
    for (kelda_pair& pair : block) {
        // Once a sample and not once a channel, since the channels share `chip`.
        if constexpr (Lfo) step_lfo();
        int left = 0;
        int right = 0;
        for (int i = 0; i < CHANNELS; ++i) {
            if (!active[i]) continue;
            const int sample = Lfo ? channels[i].calc_lfo(chip) : channels[i].calc(chip);
            if (pan[i] & SOUND_PAN_LEFT) left += sample;
            if (pan[i] & SOUND_PAN_RIGHT) right += sample;
        }
        pair.add(scale_fm(left), scale_fm(right));
    }
}

void kelda_opna::mix_fm(kelda_block block) {
    // With FM at no volume the operators are neither prepared nor computed, and their envelopes
    // stand still.
    if (fm_volume <= 0) return;
    apply_special_fnums();

    channel_flags active{};
    bool lfo = false;
    for (int i = 0; i < (reg29 & SOUND_IRQ_SIX_CHANNELS ? CHANNELS : FM_BANK_CHANNELS); ++i) {
        active[i] = channels[i].prepare(chip);
        lfo |= channels[i].takes_lfo();
    }
    if (active == channel_flags{}) return;
    lfo && (reg22 & LFO_ON) ? render_fm<true>(block, active) : render_fm<false>(block, active);
}

void kelda_opna::mix(kelda_block block) {
    mix_fm(block);
    psg.mix(block);
    set_status(adpcm.mix(block));
    rhythm.mix(block);
}
