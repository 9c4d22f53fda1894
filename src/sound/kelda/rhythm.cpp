/*
 * Loads six WAV samples at construction and adds the keyed ones to each block, stepped to the
 * output rate. Register writes then change keys, positions, pans and levels, and mix() reads them
 * for every block. The four levels that apply to a sound are attenuations, so mix() adds them up
 * before gain_of() makes one factor of the sum. If any file fails to load, all samples are left
 * empty and play() returns at once.
 */
#include "sound/kelda/rhythm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "bytes.h"
#include "dir.h"
#include "file.h"
#include "platform/path.h"
#include "text.h"
#include "verbose.h"

namespace {

// The index is also the sound's bit in the key register and its offset from RHYTHM_REG_LEVEL, so
// the order matters.
constexpr const char* SOUND_NAMES[] = {"BD", "SD", "TOP", "HH", "TOM", "RIM"};

constexpr int POSITION_BITS = 10;
constexpr uint8_t KEY_DUMP = 0x80;
constexpr uint8_t KEY_BITS = 0x3F;
constexpr int MIN_ATTENUATION = -31;
constexpr int MAX_ATTENUATION = 127;

// The format chunk of a WAV file, by the offsets in the file.
constexpr size_t WAV_FORMAT_SIZE = 16;
constexpr size_t WAV_FORMAT_TAG = 20;
constexpr size_t WAV_CHANNELS = 22;
constexpr size_t WAV_RATE = 24;
constexpr size_t WAV_BITS = 34;
constexpr size_t WAV_HEADER_SIZE = 36;

constexpr int WAV_PCM = 1;
constexpr uint32_t SAMPLE_COUNT_LIMIT = 0x100000;

struct wave {
    uint32_t rate;
    std::vector<int16_t> samples;
};

bool read_all(const file_handle& file, byte_span buffer) { return file_read(file, buffer) == buffer.size(); }

/// Goes from chunk to chunk up to the samples, and returns their size in bytes.
std::optional<uint32_t> find_data(const file_handle& file, int64_t offset) {
    std::array<uint8_t, 8> chunk{};
    while (file_seek(file, offset) && read_all(file, chunk)) {
        const uint32_t size = read_le32(chunk, 4);
        // The file now stands at the first sample, where read_wave() goes on reading.
        if (text_of(byte_view(chunk).first(4)) == "data") return size;
        // A chunk at 36 with 26 bytes of contents leads to 36 + 8 + 26 = 70. The offset always
        // grows, so the search ends at the latest where the file does.
        offset += std::ssize(chunk) + size;
    }
    return std::nullopt;
}

std::optional<wave> read_wave(const file_handle& file) {
    std::array<uint8_t, WAV_HEADER_SIZE> header{};
    if (!read_all(file, header)) return std::nullopt;
    wave result{read_le32(header, WAV_RATE)};
    // play() knows only signed 16-bit mono. A rate of 0 would make the step 0, and the sound would
    // never end.
    const bool playable = read_le16(header, WAV_FORMAT_TAG) == WAV_PCM &&
                          read_le16(header, WAV_CHANNELS) == 1 && read_le16(header, WAV_BITS) == 16 &&
                          result.rate != 0;
    if (!playable) return std::nullopt;

    const auto size = find_data(file, int64_t{WAV_FORMAT_TAG} + read_le32(header, WAV_FORMAT_SIZE));
    // Checked before the buffers are allocated, as the size comes straight from the file.
    if (!size || *size / 2 >= SAMPLE_COUNT_LIMIT) return std::nullopt;
    result.samples.resize(*size / 2);
    byte_vector data(2 * result.samples.size());
    if (!read_all(file, data)) return std::nullopt;
    for (size_t i = 0; i < result.samples.size(); ++i) result.samples[i] = read_le16(data, 2 * i);
    return result;
}

std::optional<wave> load_wave(const char* sound) {
    const std::string name = text_format("2608_%s.WAV", sound);
    for (const std::string& spelling : {name, text_lower(name)}) {
        const auto path = path_join(dir_get_rom(), spelling, FILE_NAME_LIMIT);
        if (!path) break;
        // The first spelling that opens decides: if its contents are refused, the other one is not
        // tried.
        if (const file_handle file = file_open(FILE_KIND_DATA, *path, "rb")) return read_wave(file);
    }
    return std::nullopt;
}

// A positive volume gives a negative attenuation, which amplifies: 3 becomes -2, and -20 becomes
// 13.
int attenuation_of(int volume) { return -std::min(volume, KELDA_MAX_VOLUME) * 2 / 3; }

/// In 1/4096.
int gain_of(int attenuation) {
    const int steps = std::clamp(attenuation, MIN_ATTENUATION, MAX_ATTENUATION);
    // Eight steps halve the gain: 0 gives 4095, 8 gives 2047, and 127 gives 0. At the lower limit
    // of -31 the gain is about 60000, whose product with a 16-bit sample still fits an int.
    return (static_cast<int>(65536 * std::exp2(-steps / 8.0)) - 1) >> 4;
}

void play(kelda_rhythm_sample& sound, int gain, uint8_t pan, kelda_block block) {
    for (kelda_pair& pair : block) {
        const uint64_t index = sound.pos >> POSITION_BITS;
        // A finished sound keeps its key bit, and comes back here in every block until it is keyed
        // again or dumped.
        if (index >= sound.sample.size()) return;
        pair.add_panned(sound.sample[index] * gain >> 12, pan);
        sound.pos += sound.step;
    }
}

}  // namespace

kelda_rhythm::kelda_rhythm(int rate) {
    const bool loaded = load(rate);
    // load() may have filled some of the sounds before it failed.
    if (!loaded) sounds = {};
    if (verbose_proc) {
        std::printf("(Loading Rhythm file is %s)..", loaded ? "success[OK]" : "failure[FAILED]");
    }
}

bool kelda_rhythm::load(int rate) {
    for (size_t i = 0; i < sounds.size(); ++i) {
        std::optional<wave> file = load_wave(SOUND_NAMES[i]);
        if (!file) return false;
        sounds[i].sample = std::move(file->samples);
        // A 44100 Hz file played at 48000 Hz gets 44100 * 1024 / 48000 = 940. The output rate must
        // be positive.
        sounds[i].step = (uint64_t{file->rate} << POSITION_BITS) / rate;
    }
    return true;
}

void kelda_rhythm::set_total_volume(int volume) { rhythmtvol = attenuation_of(volume); }
void kelda_rhythm::set_volume(int sound, int volume) { sounds[sound].volume = attenuation_of(volume); }

void kelda_rhythm::set_reg(uint8_t reg, uint8_t value) {
    if (reg == RHYTHM_REG_KEY) set_keys(value);
    // The register counts loudness, so its complement is the attenuation: 0x3F gives 0.
    if (reg == RHYTHM_REG_TOTAL_LEVEL) rhythmtl = ~value & 0x3F;
    // For registers below RHYTHM_REG_LEVEL the difference wraps to a huge size_t and fails the
    // comparison.
    if (const size_t sound = reg - RHYTHM_REG_LEVEL; sound < sounds.size()) {
        sounds[sound].pan = value & (SOUND_PAN_LEFT | SOUND_PAN_RIGHT);
        sounds[sound].level = ~value & 0x1F;
    }
}

void kelda_rhythm::set_keys(uint8_t value) {
    // With the dump bit set, the other bits stop their sounds; without it they start them.
    if (value & KEY_DUMP) {
        rhythmkey &= ~value;
        return;
    }
    rhythmkey |= value & KEY_BITS;
    for (size_t i = 0; i < sounds.size(); ++i) {
        // A sound that is still playing starts over too.
        if (value >> i & 1) sounds[i].pos = 0;
    }
}

void kelda_rhythm::mix(kelda_block block) {
    // Reached from a total volume of -192 down, as 192 * 2 / 3 = 128. Positions stand still
    // meanwhile.
    if (rhythmtvol > MAX_ATTENUATION) return;
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (!(rhythmkey >> i & 1)) continue;
        kelda_rhythm_sample& sound = sounds[i];
        const int gain = gain_of(rhythmtl + rhythmtvol + sound.level + sound.volume);
        // A muted sound is played with a pan of 0 rather than skipped, so that its position moves
        // on.
        play(sound, gain, muted_sounds >> i & 1 ? 0 : sound.pan, block);
    }
}
