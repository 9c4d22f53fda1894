// The tables of the FM core. An operator adds attenuations to the logarithm of a sine, and a second table
// turns the sum back into a level.
#pragma once

#include <array>
#include <cstdint>

constexpr int OPN_SINE_STEPS = 1024;

/// Indexes of `opn_tl_table` are twice an attenuation in 1/256 octaves, plus 1 for a negative level. From
/// this one on, the level is 0.
constexpr int OPN_SILENT = 13 * 512;

extern const std::array<uint16_t, OPN_SINE_STEPS> opn_sin_table;
extern const std::array<int16_t, OPN_SILENT + 1> opn_tl_table;

/// How an envelope moves: once in every 1 << `shift` ticks, by the next of eight increments.
struct opn_eg_rate {
    uint8_t shift = 0;
    std::array<uint8_t, 8> increments{};
};

/// `rate` is that of the register, from 0 to 31, and `key_scaling` from 0 to 31 too.
opn_eg_rate opn_eg_rate_of(int rate, int key_scaling);
opn_eg_rate opn_eg_attack_rate_of(int rate, int key_scaling);

/// In phase steps of the chip's own sample rate.
int opn_detune(int dt, int key_code);

/// Block and note in 5 bits, from the block above an 11-bit F-number.
int opn_key_code(int block_fnum);

/// The vibrato's offset in half F-numbers, at one of the 32 steps of its wave.
int opn_lfo_pm(int block_fnum, int depth, int step);
