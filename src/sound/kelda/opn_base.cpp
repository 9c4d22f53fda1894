/*
 * Sorts register writes to the SSG, the timers, the prescaler and the FM channels, and keeps what
 * spans them: status, clock ratio and F-numbers. A write passes `set_common_reg`, which finds the
 * channel, then `set_channel_reg`, which takes the group, and for operator values `set_parameter`,
 * which takes the slot. F-numbers wait in `fnum` and `fnum3` until a derived chip or
 * `apply_special_fnums` hands them to the operators.
 */
#include "sound/kelda/opn_base.h"

namespace {

constexpr struct {
    int fm;
    int psg;
} PRESCALERS[] = {{6, 4}, {3, 2}, {2, 1}};

constexpr int CLOCKS_PER_SAMPLE = 12;
constexpr int FM_UNITY = 1 << 14;
constexpr int ALL_KEYS = 0x0F;
constexpr int MASK_PSG_SHIFT = 6;

// In the timer control.
constexpr uint8_t MODE_CSM = 0x80;
constexpr uint8_t MODE_SINGLE_FNUMS = 0xC0;

// The registers list the operators in the order 0, 2, 1, 3: 0x44 is slot 1 and so `op[2]`.
constexpr int OPERATOR_OF_SLOT[] = {0, 2, 1, 3};

}  // namespace

kelda_opn_base::kelda_opn_base(int chip_clock, int sample_rate, int banks)
    : channels(banks * FM_BANK_CHANNELS), clock(chip_clock), rate(sample_rate) {
    // `prescale` starts at -1, so this call is not taken for a repeat and sets the ratio and the
    // clocks.
    set_prescaler(0);
    set_volume_fm(0);
}

void kelda_opn_base::reset() {
    status = 0;
    set_prescaler(0);
    stop_timers();
    psg.reset();
}

uint8_t kelda_opn_base::read_status() const { return status & (SOUND_EVENT_TIMER_A | SOUND_EVENT_TIMER_B); }

void kelda_opn_base::set_volume_fm(int volume) { fm_volume = kelda_volume_factor(volume, FM_UNITY); }

void kelda_opn_base::set_channel_mask(int mask) {
    for (size_t i = 0; i < channels.size(); ++i) channels[i].set_mute(mask >> i & 1);
    psg.set_channel_mask(mask >> MASK_PSG_SHIFT);
}

void kelda_opn_base::set_prescaler(int index) {
    if (index == prescale) return;
    prescale = index;
    const int fm_clock = clock / PRESCALERS[index].fm / CLOCKS_PER_SAMPLE;
    // A clock of 4000000 gives 4000000 / 6 / 12 = 55555, and at a rate of 44100 a ratio of 161, or
    // about 1.26 chip samples to one of the output.
    chip.ratio = (fm_clock * 128 + rate / 2) / rate;
    set_base(fm_clock);
    psg.set_clock(clock / PRESCALERS[index].psg, rate);
}

void kelda_opn_base::timer_a() {
    if (!(regtc & MODE_CSM)) return;
    // An operator ignores a key that does not change, so the keys must go up before they can start
    // a new attack.
    channels[SPECIAL_CHANNEL].key_control(0, chip);
    channels[SPECIAL_CHANNEL].key_control(ALL_KEYS, chip);
}

void kelda_opn_base::key_control(int channel, uint8_t value) {
    channels[channel].key_control(value >> 4, chip);
}

std::optional<int> kelda_opn_base::channel_of(int reg) {
    const int index = reg & 3;
    if (index == FM_BANK_CHANNELS) return std::nullopt;
    return reg & KELDA_BANK_2 ? FM_BANK_CHANNELS + index : index;
}

void kelda_opn_base::set_common_reg(int reg, uint8_t value) {
    if (reg < SSG_REG_COUNT) return psg.set_reg(reg, value);
    switch (reg) {
        case FM_REG_TIMER_A_HIGH:
        case FM_REG_TIMER_A_LOW: set_a(reg, value); break;
        case FM_REG_TIMER_B: set_b(value); break;
        case SOUND_REG_TIMER_CONTROL: set_control(value); break;
        case FM_REG_PRESCALER_6:
        case FM_REG_PRESCALER_3:
        case FM_REG_PRESCALER_2: set_prescaler(reg - FM_REG_PRESCALER_6); break;
        default:
            if (const auto channel = channel_of(reg)) set_channel_reg(reg, *channel, value);
    }
}

void kelda_opn_base::set_channel_reg(int reg, int channel, uint8_t value) {
    const uint8_t group = reg & 0xFC;
    const bool first_bank = channel < FM_BANK_CHANNELS;
    switch (group) {
        // The low byte completes the number with the high byte written before it; a high byte
        // alone changes no pitch.
        case FM_REG_FNUM_LOW: fnum[channel] = fnum_latch[channel] << 8 | value; break;
        case FM_REG_FNUM_HIGH: fnum_latch[channel] = value; break;
        case FM_REG_SLOT_FNUM_LOW:
            if (first_bank) fnum3[channel] = fnum3_latch[channel] << 8 | value;
            break;
        case FM_REG_SLOT_FNUM_HIGH:
            if (first_bank) fnum3_latch[channel] = value;
            break;
        case FM_REG_ALGORITHM: channels[channel].set_algorithm(value); break;
        default:
            if (group >= FM_REG_DT_MUL && group < FM_REG_FNUM_LOW) set_parameter(group, channel, value);
    }
}

void kelda_opn_base::set_parameter(uint8_t reg, int channel, uint8_t value) {
    const bool hold_tl = (regtc & MODE_CSM) && channel == SPECIAL_CHANNEL;
    channels[channel].op[OPERATOR_OF_SLOT[reg >> 2 & 3]].set_parameter(reg & 0xF0, value, hold_tl);
}

void kelda_opn_base::apply_special_fnums() {
    kelda_fm_channel& channel = channels[SPECIAL_CHANNEL];
    // Operators 0 to 2 may get numbers of their own below; `op[3]` keeps the channel's.
    channel.set_fnum(fnum[SPECIAL_CHANNEL]);
    if (!(regtc & MODE_SINGLE_FNUMS)) return;
    channel.op[0].set_fnum(fnum3[1]);
    channel.op[1].set_fnum(fnum3[2]);
    channel.op[2].set_fnum(fnum3[0]);
}
