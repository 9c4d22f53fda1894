/*
 * Builds the sound data that fuzz targets start from: small WAV images put together from nested
 * chunks, and lists of register writes. The writes come from a table of register runs. The seed
 * picks the row of the table and also starts the generator, so the same seed gives the same list
 * again.
 */
#include "fuzz/sounds.h"

#include <random>

#include "fuzz/harness.h"
#include "support/disk_image.h"
#include "support/files.h"

namespace {

byte_vector chunk(std::string_view tag, const byte_vector& body) {
    // The size counts the body alone, not the eight bytes of tag and size in front of it.
    byte_vector head = fuzz_bytes(tag);
    append_le(head, body.size(), 4);
    return fuzz_join({head, body});
}

/// Registers that get random values, but for the bits that are set and cleared.
struct register_run {
    int first;
    int last;
    int step = 1;
    uint8_t set = 0;
    uint8_t cleared = 0;
};

// clang-format off
const std::vector<register_run> SOURCES[] = {
    {{0x22, 0x22}, {0x30, 0x3C, 4}, {0x40, 0x4C, 4, 0, 0x70}, {0x50, 0x5C, 4, 0x18}, {0x60, 0x9C, 4},
     {0xA4, 0xA4}, {0xA0, 0xA0}, {0xA8, 0xAE}, {0xB0, 0xB4, 4}, {0x27, 0x27}, {0x28, 0x28, 1, 0xF0, 0x0F}},
    {{0x00, 0x0D}, {0x2D, 0x2F}},
    {{0x11, 0x11}, {0x18, 0x1D}, {0x10, 0x10, 1, 0, 0x80}, {0x10, 0x10}},
    {{0x101, 0x101}, {0x102, 0x104, 2, 0, 0xFC}, {0x109, 0x10D}, {0x110, 0x110}, {0x100, 0x100, 1, 0x60, 0x9F},
     {0x108, 0x108}, {0x108, 0x108}, {0x100, 0x100, 1, 0x01}, {0x100, 0x100, 1, 0x80, 0x41}, {0x108, 0x108}},
};
// clang-format on

}  // namespace

byte_vector fuzz_wave_file(uint32_t rate, const byte_vector& other_chunks) {
    byte_vector format{1, 0, 1, 0};
    append_le(format, rate, 4);
    // One channel of 16-bit samples takes two bytes per sample, so a rate of 44100 gives 88200
    // bytes per second.
    append_le(format, 2 * rate, 4);
    format.insert(format.end(), {2, 0, 16, 0});
    return chunk("RIFF", fuzz_join({fuzz_bytes("WAVE"), chunk("fmt ", format), other_chunks,
                                    chunk("data", disk_pattern(40, rate))}));
}

void fuzz_write_drums() {
    for (const char* name : FUZZ_DRUM_FILES) write_file(name, fuzz_wave_file(44100));
}

std::vector<fuzz_sound_write> fuzz_sound_writes(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<fuzz_sound_write> writes;
    for (const register_run& run : SOURCES[seed % std::size(SOURCES)]) {
        for (int reg = run.first; reg <= run.last; reg += run.step) {
            // Cleared bits win over set ones. With 0xF0 set and 0x0F cleared, the random part
            // vanishes and the value is 0xF0.
            const uint8_t value = (random() | run.set) & ~run.cleared;
            // A number above 0xFF means the second bank, and the cast drops its high part: 0x110
            // becomes register 0x10 there.
            writes.push_back({reg > UINT8_MAX, static_cast<uint8_t>(reg), value});
        }
    }
    return writes;
}
