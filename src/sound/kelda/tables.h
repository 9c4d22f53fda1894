// The lookup tables of KELDA's FM operators. Levels are attenuations, so that they add where amplitudes would
// multiply: in the level table 512 entries halve the amplitude, and the odd ones are the negative half.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

constexpr int KELDA_OCTAVE_ENTRIES = 512;
constexpr int KELDA_SINE_STEPS = 1024;
constexpr int KELDA_LFO_STEPS = 256;
constexpr int KELDA_KEY_CODES = 32;
constexpr int KELDA_EG_RATES = 64;
constexpr int KELDA_EG_CURVE_STEPS = 8;

inline const auto kelda_cltable = [] {
    std::array<int16_t, 16 * KELDA_OCTAVE_ENTRIES> table{};
    for (int i = 0; i < KELDA_OCTAVE_ENTRIES / 2; ++i) {
        const int amplitude = (static_cast<int>(std::exp2(13 - i / 256.0)) + 2) & ~3;
        table[2 * i] = amplitude;
        table[2 * i + 1] = -amplitude;
    }
    for (size_t i = KELDA_OCTAVE_ENTRIES; i < table.size(); ++i) {
        table[i] = table[i - KELDA_OCTAVE_ENTRIES] / 2;
    }
    return table;
}();

inline const auto kelda_sinetable = [] {
    std::array<int16_t, KELDA_SINE_STEPS> table{};
    for (int i = 0; i < KELDA_SINE_STEPS / 2; ++i) {
        const double angle = (2 * i + 1) * std::numbers::pi / KELDA_SINE_STEPS;
        const int attenuation = std::lround(-256 * std::log2(std::sin(angle))) + 1;
        table[i] = 2 * attenuation;
        table[KELDA_SINE_STEPS / 2 + i] = 2 * attenuation + 1;
    }
    return table;
}();

using kelda_lfo_row = std::array<int16_t, KELDA_LFO_STEPS>;

/// By PMS and the LFO's phase: the change of pitch, in 1/65536.
inline const auto kelda_pmtable = [] {
    constexpr int DEPTHS[] = {0, 1, 2, 3, 4, 6, 12, 24};
    std::array<kelda_lfo_row, std::size(DEPTHS)> table{};
    for (size_t pms = 0; pms < table.size(); ++pms) {
        for (int i = 0; i < KELDA_LFO_STEPS; ++i) {
            const double wave = std::sin(2 * std::numbers::pi * i / KELDA_LFO_STEPS);
            table[pms][i] = static_cast<int16_t>(65536 * 0.6 * DEPTHS[pms] / 360 * wave);
        }
    }
    return table;
}();

/// By AMS and the LFO's amplitude: the attenuation to add.
inline constexpr auto kelda_amtable = [] {
    constexpr int SHIFTS[] = {31, 6, 4, 3};
    std::array<kelda_lfo_row, std::size(SHIFTS)> table{};
    for (size_t ams = 0; ams < table.size(); ++ams) {
        for (int i = 0; i < KELDA_LFO_STEPS; ++i) table[ams][i] = (4 * i >> SHIFTS[ams]) << 3;
    }
    return table;
}();

/// The key code, by the block and the top four bits of the F-number.
inline constexpr auto kelda_notetable = [] {
    std::array<uint8_t, 128> table{};
    for (int i = 0; i < std::ssize(table); ++i) table[i] = i / 16 * 4 + std::clamp(i % 16 - 6, 0, 3);
    return table;
}();

/// By the low two bits of DT and the key code. The third bit is the sign.
inline constexpr uint8_t kelda_dttable[4][KELDA_KEY_CODES] = {
    {},
    {0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 8, 8, 8, 10, 10, 12, 12, 14, 16, 16, 16, 16},
    {2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  8,  8,  8,  10,
     10, 12, 12, 14, 16, 16, 18, 20, 22, 24, 26, 28, 32, 32, 32, 32},
    {4,  4,  4,  4,  4,  6,  6,  6,  8,  8,  8,  10, 10, 12, 12, 14,
     16, 16, 18, 20, 22, 24, 26, 28, 32, 34, 38, 40, 44, 44, 44, 44},
};

/// By FB: the right shift of an operator's own output.
constexpr int KELDA_NO_FEEDBACK = 31;
inline constexpr int kelda_fbtable[] = {KELDA_NO_FEEDBACK, 7, 6, 5, 4, 3, 2, 1};

/// By a quarter of the rate: how fast the envelope's steps follow each other.
inline constexpr int kelda_decaytable2[] = {1,   2,   4,    8,    16,   32,   64,   128,
                                            256, 512, 1024, 2047, 2047, 2047, 2047, 2047};

using kelda_eg_curve = std::array<int8_t, KELDA_EG_CURVE_STEPS>;

/// By the rate: what each step adds to the level. Slow rates leave steps out, and fast ones take larger
/// steps.
inline constexpr auto kelda_decaytable = [] {
    constexpr kelda_eg_curve TAKEN[] = {{1, 0, 1, 0, 1, 0, 1, 0},
                                        {1, 1, 1, 0, 1, 0, 1, 0},
                                        {1, 1, 1, 0, 1, 1, 1, 0},
                                        {1, 1, 1, 1, 1, 1, 1, 0}};
    constexpr kelda_eg_curve DOUBLED[] = {{0, 0, 0, 0, 0, 0, 0, 0},
                                          {1, 0, 0, 0, 1, 0, 0, 0},
                                          {1, 0, 1, 0, 1, 0, 1, 0},
                                          {1, 1, 1, 0, 1, 1, 1, 0}};
    const auto step_of = [&](int rate, int step) -> int {
        if (rate < 6) return rate >= 2;
        if (rate < 8) return TAKEN[2][step];
        if (rate < 48) return TAKEN[rate % 4][step];
        return rate < 60 ? 1 << ((rate - 48) / 4 + DOUBLED[rate % 4][step]) : 16;
    };
    std::array<kelda_eg_curve, KELDA_EG_RATES> table{};
    for (int rate = 0; rate < KELDA_EG_RATES; ++rate) {
        for (int step = 0; step < KELDA_EG_CURVE_STEPS; ++step) table[rate][step] = step_of(rate, step);
    }
    return table;
}();

/// The attack takes as many sixteenths off the level as the decay adds units. Here they are as right shifts,
/// with -1 for no step.
inline constexpr auto kelda_attacktable = [] {
    auto table = kelda_decaytable;
    for (kelda_eg_curve& curve : table) {
        for (int8_t& step : curve) step = step == 0 ? -1 : 4 - std::countr_zero<uint8_t>(step);
    }
    return table;
}();

struct kelda_ssg_segment {
    int offset;  ///< in halves of the envelope's range
    int vector;
};

/// By the SSG-EG's shape, whether the attack is fast, and the segment: the first, then two in turns.
inline constexpr kelda_ssg_segment kelda_ssgenvtable[8][2][3] = {
    {{{1, 1}, {1, 1}, {1, 1}}, {{0, 1}, {1, 1}, {1, 1}}},
    {{{0, 1}, {2, 0}, {2, 0}}, {{0, 1}, {2, 0}, {2, 0}}},
    {{{1, -1}, {0, 1}, {1, -1}}, {{0, 1}, {1, -1}, {0, 1}}},
    {{{1, -1}, {0, 0}, {0, 0}}, {{0, 1}, {0, 0}, {0, 0}}},
    {{{2, -1}, {2, -1}, {2, -1}}, {{1, -1}, {2, -1}, {2, -1}}},
    {{{1, -1}, {0, 0}, {0, 0}}, {{1, -1}, {0, 0}, {0, 0}}},
    {{{0, 1}, {1, -1}, {0, 1}}, {{1, -1}, {0, 1}, {1, -1}}},
    {{{0, 1}, {2, 0}, {2, 0}}, {{1, -1}, {2, 0}, {2, 0}}},
};
