// What the targets that make sound begin with.
#pragma once

#include <cstdint>
#include <vector>

#include "bytes.h"

constexpr const char* FUZZ_DRUM_FILES[] = {"2608_BD.WAV", "2608_SD.WAV",  "2608_TOP.WAV",
                                           "2608_hh.wav", "2608_tom.wav", "2608_rim.wav"};

/// A short sound, with `other_chunks` before its samples.
byte_vector fuzz_wave_file(uint32_t rate, const byte_vector& other_chunks = {});
void fuzz_write_drums();

struct fuzz_sound_write {
    bool second_bank;
    uint8_t reg;
    uint8_t value;
};

/// Random settings with which the FM channels, the SSG, the drums or the ADPCM are heard, by `seed` in turn.
std::vector<fuzz_sound_write> fuzz_sound_writes(uint32_t seed);
