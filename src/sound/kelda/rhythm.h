// The six drums of KELDA's YM2608. They are WAV files in the ROM directory; without all six there is no
// rhythm.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sound/kelda/block.h"

struct kelda_rhythm_sample {
    std::vector<int16_t> sample;

    // In 1/1024 of a sample.
    uint64_t pos = 0;
    uint64_t step = 0;

    uint8_t pan = 0;

    // Attenuations, in steps of 0.75 dB.
    int level = 0;
    int volume = 0;
};

class kelda_rhythm {
public:
    explicit kelda_rhythm(int rate);

    void reset() { rhythmkey = 0; }
    void set_total_volume(int volume);
    void set_volume(int sound, int volume);
    void set_mask(int muted) { muted_sounds = muted; }  ///< a bit for each sound
    void set_reg(uint8_t reg, uint8_t value);
    void mix(kelda_block block);

private:
    [[nodiscard]] bool load(int rate);
    void set_keys(uint8_t value);

    std::array<kelda_rhythm_sample, 6> sounds;
    int rhythmkey = 0;
    int rhythmtl = 0;
    int rhythmtvol = 0;
    int muted_sounds = 0;
};
