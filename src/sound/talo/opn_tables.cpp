/*
 * Builds the sine and level tables once at start-up, and turns register values into envelope
 * rates, detune, key codes and vibrato offsets. The sine table holds attenuations with the sign in
 * bit 0, and the level table is indexed by the same format, so operators can add attenuations
 * without a multiplication. Rates are split into an octave, which sets the speed, and a quarter,
 * which picks a row of increments.
 */
#include "sound/talo/opn_tables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int OCTAVE_STEPS = 256;

constexpr uint8_t opn_detune_source[4][32] = {
    {},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
    {2, 2, 2, 2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,
     8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
};

constexpr uint8_t opn_fktable[16] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3};

// Four rates make an octave. The slow octaves skip more and more ticks, and the fast ones double their steps.
using increment_row = std::array<uint8_t, 8>;
// The rows hold 4, 5, 6 and 7 ones, so each rate is a little faster than the one before, and the
// next octave goes on with 8.
constexpr increment_row SLOW_INCREMENTS[4] = {
    {0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 1, 0, 1}, {0, 1, 1, 1, 0, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1}};
constexpr increment_row FAST_INCREMENTS[4] = {
    {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 2, 1, 1, 1, 2}, {1, 2, 1, 2, 1, 2, 1, 2}, {1, 2, 2, 2, 1, 2, 2, 2}};
constexpr int FIRST_FAST_OCTAVE = 12;
constexpr int TOP_RATE = 60;
// An increment of 16 makes the attack's step equal to ~volume, which takes any volume below 0, and
// so to 0, in one tick.
constexpr int INSTANT_ATTACK_RATE = 62;

// What each of the F-number's bits 4 to 8 adds in a quarter of the wave, by depth. Bits 9 and 10 add twice
// and four times as much as bit 8.
constexpr int FIRST_PM_BIT = 4;
constexpr int LAST_PM_BIT = 8;
// clang-format off
constexpr uint8_t opn_lfo_pm_output[5][8][8] = {
    {{}, {}, {}, {},
     {}, {}, {}, {0, 0, 0, 0, 1, 1, 1, 1}},
    {{}, {}, {}, {},
     {}, {}, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 1, 1, 2, 2, 2, 3}},
    {{}, {}, {}, {},
     {0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 1, 1, 2, 2, 2, 3}, {0, 0, 2, 3, 4, 4, 5, 6}},
    {{}, {}, {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1},
     {0, 0, 0, 1, 1, 1, 1, 2}, {0, 0, 1, 1, 2, 2, 2, 3}, {0, 0, 2, 3, 4, 4, 5, 6}, {0, 0, 4, 6, 8, 8, 10, 12}},
    {{}, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 2, 2}, {0, 0, 1, 1, 2, 2, 3, 3},
     {0, 0, 1, 2, 2, 2, 3, 4}, {0, 0, 2, 3, 4, 4, 5, 6}, {0, 0, 4, 6, 8, 8, 10, 12},
     {0, 0, 8, 12, 16, 16, 20, 24}},
};
// clang-format on

int halve_rounding(int value) { return (value + 1) >> 1; }

std::array<uint16_t, OPN_SINE_STEPS> build_sin_table() {
    std::array<uint16_t, OPN_SINE_STEPS> table{};
    for (int i = 0; i < OPN_SINE_STEPS; ++i) {
        // Taken at the middle of each step, so the sine is never 0 and its logarithm stays finite.
        const double sine = std::sin((2 * i + 1) * std::numbers::pi / OPN_SINE_STEPS);
        const int attenuation =
            halve_rounding(static_cast<int>(-2 * OCTAVE_STEPS * std::log2(std::abs(sine))));
        // Entry 0 has an attenuation of 2137 and is stored as 4274. Entry 512, its negative twin,
        // is 4275.
        table[i] = 2 * attenuation + (sine < 0);
    }
    return table;
}

std::array<int16_t, OPN_SILENT + 1> build_tl_table() {
    std::array<int16_t, OPN_SILENT + 1> table{};
    // The last entry, OPN_SILENT, keeps its 0, and operators clamp their index to it.
    for (int attenuation = 0; attenuation < OPN_SILENT / 2; ++attenuation) {
        const int exact =
            static_cast<int>(65536 / std::exp2((attenuation % OCTAVE_STEPS + 1.0) / OCTAVE_STEPS));
        // Attenuation 0 gives 65358 >> 4 = 4084, halved to 2042, and so a level of 8168. One
        // octave on, the same value is shifted down to 4084.
        const int level = halve_rounding(exact >> 4) * 4 >> (attenuation / OCTAVE_STEPS);
        table[2 * attenuation] = level;
        table[2 * attenuation + 1] = -level;
    }
    return table;
}

opn_eg_rate fast_rate(increment_row increments, int doublings) {
    for (uint8_t& increment : increments) increment <<= doublings;
    return {0, increments};
}

}  // namespace

const std::array<uint16_t, OPN_SINE_STEPS> opn_sin_table = build_sin_table();
const std::array<int16_t, OPN_SILENT + 1> opn_tl_table = build_tl_table();

opn_eg_rate opn_eg_rate_of(int rate, int key_scaling) {
    // A rate of 0 stands still whatever the key scaling adds.
    if (rate == 0) return {};
    const int scaled = std::min(2 * rate + key_scaling, TOP_RATE);
    const int octave = scaled / 4;
    if (octave >= FIRST_FAST_OCTAVE) {
        return fast_rate(FAST_INCREMENTS[scaled % 4], octave - FIRST_FAST_OCTAVE);
    }
    // Rate 10 with a scaling of 3 makes 23, octave 5 and row 3: a shift of 6, so one step in 64
    // ticks, and seven of eight steps move.
    return {static_cast<uint8_t>(FIRST_FAST_OCTAVE - 1 - octave), SLOW_INCREMENTS[scaled % 4]};
}

opn_eg_rate opn_eg_attack_rate_of(int rate, int key_scaling) {
    // Tested on the unclamped sum, since opn_eg_rate_of() cuts it to TOP_RATE.
    const bool instant = 2 * rate + key_scaling >= INSTANT_ATTACK_RATE;
    return instant ? fast_rate(FAST_INCREMENTS[0], 4) : opn_eg_rate_of(rate, key_scaling);
}

int opn_detune(int dt, int key_code) {
    const int amount = opn_detune_source[dt & 3][key_code];
    return dt & 4 ? -amount : amount;
}

int opn_key_code(int block_fnum) { return (block_fnum >> 11) << 2 | opn_fktable[block_fnum >> 7 & 15]; }

int opn_lfo_pm(int block_fnum, int depth, int step) {
    // Bit 3 runs the quarter wave backwards, so steps 8 to 15 read entries 7 to 0, and bit 4
    // negates the second half.
    const int quarter_step = step & 8 ? ~step & 7 : step & 7;
    int offset = 0;
    for (int bit = FIRST_PM_BIT; bit <= LAST_PM_BIT; ++bit) {
        // Bits 8 to 10 are taken together as a factor of 0 to 7. F-number 0x400 at depth 7 and
        // step 7 gives 4 * 24 = 96.
        const int weight = block_fnum >> bit & (bit == LAST_PM_BIT ? 7 : 1);
        offset += weight * opn_lfo_pm_output[bit - FIRST_PM_BIT][depth][quarter_step];
    }
    return step & 16 ? -offset : offset;
}
