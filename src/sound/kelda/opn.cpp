/*
 * Takes the register writes of a three-channel FM chip with an SSG and mixes both into a block.
 * Key writes go to a channel, and others below the second bank to the shared code. F-numbers are
 * stored by the writes and reach the operators in `mix`.
 */
#include "sound/kelda/opn.h"

#include <array>

kelda_opn::kelda_opn(int chip_clock, int sample_rate) : kelda_opn_base(chip_clock, sample_rate, 1) {
    reset();
}

void kelda_opn::reset() {
    for (int reg = FM_REG_FIRST; reg < FM_REG_KEY; ++reg) set_reg(reg, 0);
    for (int reg = FM_REG_DT_MUL; reg <= LAST_FM_REG; ++reg) set_reg(reg, 0);
    kelda_opn_base::reset();
    for (kelda_fm_channel& channel : channels) channel.reset();
}

void kelda_opn::set_reg(int reg, uint8_t value) {
    if (reg == FM_REG_KEY) {
        if (const auto channel = channel_of(value)) key_control(*channel, value);
    } else if (reg < KELDA_BANK_2) {
        set_common_reg(reg, value);
    }
}

void kelda_opn::mix(kelda_block block) {
    // The SSG comes first, as the return below would skip it when no FM channel sounds.
    psg.mix(block);

    for (int i = 0; i < SPECIAL_CHANNEL; ++i) channels[i].set_fnum(fnum[i]);
    apply_special_fnums();
    std::array<bool, FM_BANK_CHANNELS> active{};
    for (int i = 0; i < FM_BANK_CHANNELS; ++i) active[i] = channels[i].prepare(chip);
    if (active == decltype(active){}) return;

    for (kelda_pair& pair : block) {
        int sum = 0;
        for (int i = 0; i < FM_BANK_CHANNELS; ++i) {
            if (active[i]) sum += channels[i].calc(chip);
        }
        const int sample = scale_fm(sum);
        pair.add(sample, sample);
    }
}
