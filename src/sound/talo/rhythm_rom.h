// The rhythm's sample memory. The drums are VELMORA's own, synthesised and encoded when first needed.
#pragma once

#include <array>
#include <cstdint>

constexpr int RHYTHM_SOUNDS = 6;

/// The first and the last byte of a sound.
struct rhythm_extent {
    int start;
    int end;
};

/// Bass drum, snare, cymbal, hi-hat, tom and rim shot.
constexpr rhythm_extent ym2608_rhythm_addr_table[RHYTHM_SOUNDS] = {
    {0x0000, 0x01BF}, {0x01C0, 0x043F}, {0x0440, 0x1B7F},
    {0x1B80, 0x1CFF}, {0x1D00, 0x1F7F}, {0x1F80, 0x1FFF},
};

using rhythm_memory = std::array<uint8_t, 0x2000>;

/// ADPCM-A, the high nibble first.
const rhythm_memory& ym2608_rhythm_rom();
