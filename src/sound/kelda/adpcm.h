// The ADPCM unit of KELDA's YM2608, which plays from a memory of its own.
#pragma once

#include <array>
#include <cstdint>

#include "bytes.h"
#include "sound/kelda/block.h"

class kelda_adpcm {
public:
    kelda_adpcm(int clock, int rate);

    void reset();
    void set_volume(int volume);
    void set_mute(bool muted) { mute = muted; }

    /// Replaces the memory, and ends the playback or transfer that was using it.
    void load_memory(byte_view contents);

    // Both return the SOUND_EVENT_ bits of what has happened.
    [[nodiscard]] uint8_t set_reg(uint8_t index, uint8_t value);
    [[nodiscard]] uint8_t mix(kelda_block block);

    [[nodiscard]] bool is_playing() const { return adpcmplay; }

private:
    void set_control(uint8_t value);
    uint8_t write_memory(uint8_t value);
    [[nodiscard]] uint32_t address_in(uint8_t index) const;
    [[nodiscard]] int granularity() const;
    uint8_t& current_byte();

    void rewind();
    void decode(int nibble);
    int next_decoded();
    void step();

    void interpolate(kelda_block block, uint8_t pan);
    void fade(kelda_block block, uint8_t pan);
    void average(kelda_block block, uint8_t pan);

    byte_vector memory;
    std::array<uint8_t, ADPCM_REG_LIMIT + 2> reg{};
    bool adpcmplay = false;
    bool mute = false;
    int adpcmvol = 0;

    // A byte is 1 << granularity() of these units.
    uint32_t memaddr = 0;
    uint32_t startaddr = 0;
    uint32_t stopaddr = 0;
    uint32_t limitaddr = 0;

    int adpcmx = 0;  // the decoder's value
    int adpcmd = 0;  // and its step size

    // In 1/8192 of a sample.
    int adplbase;
    int adpld = 0;  // the step for each sample of the output
    int adplc = 0;  // what is left until the next one is decoded

    int adpcmout = 0;
    int apout0 = 0;
    int apout1 = 0;
};
