/*
 * Decodes the rhythm sounds from the ROM and plays them at the output rate. Register writes reach
 * the channels through `adpcma_unit::write`, which keys them on or off and sets their attenuation.
 * Rendering moves through the ROM nibble by nibble and holds the decoded level until the next
 * nibble is due.
 */
#include "sound/talo/adpcma.h"

#include <algorithm>

namespace {

constexpr int ONE_NIBBLE = 0x10000;
constexpr int CHIP_SAMPLES_PER_NIBBLE = 3;
constexpr int MUTED = 63;
constexpr uint8_t KEY_DUMP = 0x80;
constexpr uint8_t TOTAL_LEVEL_MASK = 0x3F;
constexpr uint8_t INSTRUMENT_LEVEL_MASK = 0x1F;

constexpr std::array adpcma_step_table{16,  17,  19,  21,  23,  25,   28,   31,   34,   37,  41,  45,  50,
                                       55,  60,  66,  73,  80,  88,   97,   107,  118,  130, 143, 157, 173,
                                       190, 209, 230, 253, 279, 307,  337,  371,  408,  449, 494, 544, 598,
                                       658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};
constexpr int adpcma_index_shift[] = {-1, -1, -1, -1, 2, 5, 7, 9};

}  // namespace

void adpcma_decoder::decode(int nibble) {
    // From a fresh decoder, nibble 7 gives 16 * 15 / 8 = 30 and raises the step index to 9; nibble
    // 15 gives -30.
    const int distance = adpcma_step_table[step_index] * (2 * (nibble & 7) + 1) / 8;
    // Wraps within -2048..2047: 2047 + 1 becomes -2048.
    level = ((level + (nibble & 8 ? -distance : distance) + 0x800) & 0xFFF) - 0x800;
    step_index =
        std::clamp<int>(step_index + adpcma_index_shift[nibble & 7], 0, adpcma_step_table.size() - 1);
}

void adpcma_channel::key_on(rhythm_extent extent, double frequency_base) {
    playing = true;
    now_addr = 2 * extent.start;
    end_addr = 2 * extent.end;
    // A nibble lasts three chip samples: a base of 1.0 gives 21845, about a third of a nibble for
    // each output sample.
    step = static_cast<int>(frequency_base * ONE_NIBBLE / CHIP_SAMPLES_PER_NIBBLE);
    now_step = 0;
    decoder = {};
}

void adpcma_channel::write_level(uint8_t value) {
    instrument_level = ~value & INSTRUMENT_LEVEL_MASK;
    pan_bits = value & (SOUND_PAN_LEFT | SOUND_PAN_RIGHT);
}

std::span<const int> adpcma_channel::render(std::span<int> out, int percent) {
    if (!playing) return {};
    const rhythm_memory& rom = ym2608_rhythm_rom();
    const int attenuation = total_level + instrument_level;
    // Eight steps halve the volume. Attenuation 10 gives a factor of 13 and a shift of 2, so level
    // 1000 becomes 3250, then 3248 once the low two bits are cleared.
    const int vol_mul = attenuation < MUTED ? 15 - attenuation % 8 : 0;
    const int vol_shift = 1 + attenuation / 8;

    for (size_t i = 0; i < out.size(); ++i) {
        // Every nibble passed must be decoded, even several in one sample, because each builds on
        // the one before.
        for (now_step += step; now_step >= ONE_NIBBLE; now_step -= ONE_NIBBLE, ++now_addr) {
            // The end is exclusive. Only the samples before this one are returned.
            if (now_addr == end_addr) {
                playing = false;
                return out.first(i);
            }
            // The high nibble of a byte comes first.
            decoder.decode(rom[now_addr / 2] >> (now_addr % 2 ? 0 : 4) & 15);
        }
        out[i] = (decoder.level * vol_mul >> vol_shift & ~3) * percent / 100;
    }
    return out;
}

// One write can key several sounds: 0x03 starts sounds 0 and 1, and 0x83 stops them. Level
// registers hold loudness, so their bits are inverted into attenuation.
void adpcma_unit::write(uint8_t reg, uint8_t value, double frequency_base) {
    for (int i = 0; i < RHYTHM_SOUNDS; ++i) {
        adpcma_channel& channel = channels[i];
        if (reg == RHYTHM_REG_KEY && (value >> i & 1)) {
            (value & KEY_DUMP) ? channel.key_off()
                               : channel.key_on(ym2608_rhythm_addr_table[i], frequency_base);
        }
        if (reg == RHYTHM_REG_TOTAL_LEVEL) channel.set_total_level(~value & TOTAL_LEVEL_MASK);
        if (reg == RHYTHM_REG_LEVEL + i) channel.write_level(value);
    }
}
