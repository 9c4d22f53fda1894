// The YM2608's rhythm: six drums in ADPCM-A, played from the chip's own memory.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sound/registers.h"
#include "sound/talo/rhythm_rom.h"

/// Four bits a sample, for a level of twelve bits that wraps around.
struct adpcma_decoder {
    int level = 0;
    int step_index = 0;

    void decode(int nibble);
};

class adpcma_channel {
public:
    void key_on(rhythm_extent extent, double frequency_base);
    void key_off() { playing = false; }
    void write_level(uint8_t value);
    void set_total_level(int attenuation) { total_level = attenuation; }

    /// Returns as much of `out` as was played.
    std::span<const int> render(std::span<int> out, int percent);

    [[nodiscard]] uint8_t pan() const { return pan_bits; }

private:
    bool playing = false;
    int now_addr = 0;  // in nibbles
    int end_addr = 0;
    int step = 0;  // 16.16 nibbles to an output sample
    int now_step = 0;
    adpcma_decoder decoder;

    // Attenuations, in steps of 0.75 dB.
    int total_level = 0x3F;
    int instrument_level = 0;
    uint8_t pan_bits = SOUND_PAN_LEFT | SOUND_PAN_RIGHT;
};

struct adpcma_unit {
    std::array<adpcma_channel, RHYTHM_SOUNDS> channels;

    void write(uint8_t reg, uint8_t value, double frequency_base);
};
