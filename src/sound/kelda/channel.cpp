/*
 * Combines four operators into one FM voice. Settings and keys are passed on to the operators,
 * while feedback, algorithm and LFO sensitivity also stay here for connect, which runs the
 * operators once for each sample. calc and calc_lfo differ only in whether the LFO takes part.
 */
#include "sound/kelda/channel.h"

#include <algorithm>

namespace {

constexpr uint8_t PMS_BITS = 0x07;
constexpr uint8_t AMS_BITS = 0x30;

}  // namespace

void kelda_fm_channel::reset() {
    for (kelda_operator& each : op) each.reset();
}

void kelda_fm_channel::set_fnum(int block_fnum) {
    for (kelda_operator& each : op) each.set_fnum(block_fnum);
}

void kelda_fm_channel::set_algorithm(uint8_t value) {
    // 3Ah selects feedback entry 7 and algorithm 2.
    fb = kelda_fbtable[value >> 3 & 7];
    algo = value & 7;
    op[0].clear_output();
}

void kelda_fm_channel::set_ms(uint8_t value) {
    ms = value;
    for (kelda_operator& each : op) each.set_ams((value & AMS_BITS) >> 4);
}

void kelda_fm_channel::set_mute(bool muted) {
    for (kelda_operator& each : op) each.set_mute(muted);
}

void kelda_fm_channel::key_control(int keys, const kelda_ratio& chip) {
    for (size_t i = 0; i < op.size(); ++i) op[i].set_key(keys >> i & 1, chip);
}

bool kelda_fm_channel::prepare(const kelda_ratio& chip) {
    // All operators are prepared before the question, which may stop at the first that is on.
    for (kelda_operator& each : op) each.prepare(chip);
    return std::ranges::any_of(op, &kelda_operator::is_on);
}

bool kelda_fm_channel::takes_lfo() const {
    // Pitch modulation needs only its depth, amplitude modulation also an operator that takes it.
    return (ms & PMS_BITS) || ((ms & AMS_BITS) && std::ranges::any_of(op, &kelda_operator::takes_am));
}

/// Operator 0 is always heard a sample late, and so is operator 1 by operator 2.
template <bool Lfo>
int kelda_fm_channel::connect(const kelda_ratio& chip, int pmv) {
    const auto run = [&](int index, int input) { return op[index].calc<Lfo>(input, chip, pmv); };
    // Both are read before the operators run, so they are the outputs of the previous sample.
    const int old0 = op[0].output();
    const int old1 = op[1].output();
    op[0].calc_fb<Lfo>(fb, chip, pmv);

    switch (algo) {
        case 0: run(1, old0); return run(3, run(2, old1));
        case 1: run(1, 0); return run(3, run(2, old0 + old1));
        case 2: run(1, 0); return run(3, old0 + run(2, old1));
        case 3: return run(3, run(1, old0) + run(2, 0));
        case 4: return run(1, old0) + run(3, run(2, 0));
        case 5: return run(1, old0) + run(2, old0) + run(3, old0);
        case 6: return run(1, old0) + run(2, 0) + run(3, 0);
        // Algorithm 7, as the value is masked to three bits: no operator modulates another.
        default: return old0 + run(1, 0) + run(2, 0) + run(3, 0);
    }
}

int kelda_fm_channel::calc(const kelda_ratio& chip) { return connect<false>(chip, 0); }

int kelda_fm_channel::calc_lfo(const kelda_ratio& chip) {
    return connect<true>(chip, kelda_pmtable[ms & PMS_BITS][chip.pml]);
}
