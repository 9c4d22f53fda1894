/*
 * Builds short sine waves as WAV files, one pitch per drum, and writes them into the ROM
 * directory. Sample rates and the case of the names alternate from drum to drum.
 */
#include "support/drum_files.h"

#include <cmath>
#include <numbers>

#include "dir.h"
#include "text.h"

byte_vector drum_file(int drum) {
    const int rate = drum % 2 ? 22050 : 44100;
    const int count = rate / 10;
    byte_vector file;
    const auto chunk = [&](const char* name, uint32_t size) {
        append_le(file, read_le(bytes_of(name)), 4);
        append_le(file, size, 4);
    };
    // 48 is 4 for WAVE, 24 for the format chunk, 12 for the fact chunk and 8 for the data chunk's
    // header.
    chunk("RIFF", 48 + 2 * count);
    append_le(file, read_le(bytes_of("WAVE")), 4);
    chunk("fmt ", 16);
    // Two words hold a pair of 16-bit fields, low half first: format 1 and 1 channel, then 2 bytes
    // a frame and 16 bits a sample.
    for (const int field : {0x0001'0001, rate, 2 * rate, 0x0010'0002}) append_le(file, field, 4);
    chunk("fact", 4);
    append_le(file, count, 4);
    chunk("data", 2 * count);
    for (int i = 0; i < count; ++i) {
        append_le(file, std::lround(10000 * std::sin(2 * std::numbers::pi * drum_hz(drum) * i / rate)), 2);
    }
    return file;
}

void use_drum_files(const temp_dir& roms) {
    dir_set_rom(roms.path());
    for (int drum = 0; drum < std::ssize(DRUMS); ++drum) {
        const std::string name = text_format("2608_%s.WAV", DRUMS[drum]);
        write_file(roms / (drum % 2 ? text_lower(name) : name), drum_file(drum));
    }
}
