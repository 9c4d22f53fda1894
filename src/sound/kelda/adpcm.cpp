/*
 * Plays 4-bit ADPCM from its own memory and fits it to the output rate. Register writes set
 * addresses, speed and control, or store bytes in the memory. For each block, mix picks
 * interpolation or averaging by the speed; both call step, which decodes a nibble, applies the
 * volume and moves the points of the wave along. Transfers and playback share memaddr and the stop
 * and limit addresses.
 */
#include "sound/kelda/adpcm.h"

#include <algorithm>
#include <utility>

namespace {

constexpr uint32_t MEMORY_SIZE = 0x40000;
// One step of an address register is 64 units: 4 bytes at 16 units a byte, or 32 bytes with
// ADPCM_8_BIT_RAM.
constexpr int ADDRESS_SHIFT = 6;
constexpr uint32_t ADDRESS_MASK = (0x10000 << ADDRESS_SHIFT) - 1;
constexpr uint8_t MEMORY_WRITE = ADPCM_MEMORY | ADPCM_RECORD;

constexpr int CLOCKS_PER_SAMPLE = 72;
constexpr int MIN_DELTA_N = 256;
constexpr int FRACTION_BITS = 13;
constexpr int ONE_SAMPLE = 1 << FRACTION_BITS;
constexpr int RESET_STEP = 256;

constexpr int NIBBLE_NEGATIVE = 0x08;
constexpr int MIN_STEP_SIZE = 127;
constexpr int MAX_STEP_SIZE = 24576;
constexpr int STEP_SIZE_FACTORS[] = {57, 57, 57, 57, 77, 102, 128, 153};  // in 1/64

}  // namespace

kelda_adpcm::kelda_adpcm(int clock, int rate)
    : memory(MEMORY_SIZE), adplbase(int64_t{clock} * ONE_SAMPLE / CLOCKS_PER_SAMPLE / rate) {
    set_volume(0);
}

void kelda_adpcm::reset() {
    adpcmplay = false;
    limitaddr = MEMORY_SIZE - 1;
    memaddr = 0;
    adpcmx = adplc = 0;
    adpcmd = MIN_STEP_SIZE;
    adpld = RESET_STEP;
}

void kelda_adpcm::set_volume(int volume) { adpcmvol = kelda_volume_factor(volume, 1 << 16); }

void kelda_adpcm::load_memory(byte_view contents) {
    // Shorter contents leave the rest of the memory as it was.
    std::copy_n(contents.begin(), std::min(contents.size(), memory.size()), memory.begin());
    reg[ADPCM_REG_CONTROL_1] = 0;
    adpcmplay = false;
}

uint8_t kelda_adpcm::set_reg(uint8_t index, uint8_t value) {
    if (index >= reg.size()) return 0;
    // Stored first, because the 16-bit values below are put together from both registers whichever
    // half was written.
    reg[index] = value;
    switch (index) {
        case ADPCM_REG_CONTROL_1: set_control(value); break;
        case ADPCM_REG_START:
        // Also moves the current address, so a transfer begins here without a rewind.
        case ADPCM_REG_START + 1: memaddr = startaddr = address_in(ADPCM_REG_START); break;
        case ADPCM_REG_STOP:
        // The register names the last block included, so the end lies one block further: 3 gives
        // 256.
        case ADPCM_REG_STOP + 1: stopaddr = address_in(ADPCM_REG_STOP) + (1 << ADDRESS_SHIFT); break;
        case ADPCM_REG_LIMIT:
        case ADPCM_REG_LIMIT + 1: limitaddr = address_in(ADPCM_REG_LIMIT) + (1 << ADDRESS_SHIFT); break;
        case ADPCM_REG_DELTA_N:
        case ADPCM_REG_DELTA_N + 1:
            // With a base of 16384, a delta-N of 4000h gives 4096, half a sample for each of the
            // output.
            adpld = std::max<int64_t>(read_le16(reg, ADPCM_REG_DELTA_N), MIN_DELTA_N) * adplbase >> 16;
            break;
        case ADPCM_REG_DATA: return write_memory(value);
    }
    return 0;
}

void kelda_adpcm::set_control(uint8_t value) {
    // A start during playback does not begin again.
    if ((value & ADPCM_START) && !adpcmplay) {
        adpcmplay = true;
        rewind();
        adplc = 0;
    }
    // Comes last, so that reset wins if both bits are set.
    if (value & ADPCM_RESET) adpcmplay = false;
}

uint8_t kelda_adpcm::write_memory(uint8_t value) {
    if ((reg[ADPCM_REG_CONTROL_1] & MEMORY_WRITE) != MEMORY_WRITE) return 0;
    current_byte() = value;
    memaddr += 1 << granularity();

    const bool ended = memaddr == stopaddr;
    if (ended) memaddr &= ADDRESS_MASK;
    if (memaddr == limitaddr) memaddr = 0;
    return SOUND_EVENT_BRDY | (ended ? SOUND_EVENT_EOS : 0);
}

uint32_t kelda_adpcm::address_in(uint8_t index) const { return read_le16(reg, index) << ADDRESS_SHIFT; }
int kelda_adpcm::granularity() const { return reg[ADPCM_REG_CONTROL_2] & ADPCM_8_BIT_RAM ? 1 : 4; }
uint8_t& kelda_adpcm::current_byte() { return memory[(memaddr >> granularity()) % MEMORY_SIZE]; }

void kelda_adpcm::rewind() {
    memaddr = startaddr;
    adpcmx = 0;
    adpcmd = MIN_STEP_SIZE;
}

void kelda_adpcm::decode(int nibble) {
    const int size = nibble & ~NIBBLE_NEGATIVE;
    // From step size 127, nibble 7 adds 15 * 127 / 8 = 238 and raises the step size to 127 * 153 /
    // 64 = 303; nibble Fh subtracts 238.
    const int change = (2 * size + 1) * adpcmd / 8;
    adpcmx = mixer_clip(adpcmx + (nibble & NIBBLE_NEGATIVE ? -change : change));
    adpcmd = std::clamp(adpcmd * STEP_SIZE_FACTORS[size] / 64, MIN_STEP_SIZE, MAX_STEP_SIZE);
}

int kelda_adpcm::next_decoded() {
    const uint8_t byte = current_byte();
    const uint32_t half_byte = 1 << (granularity() - 1);
    // The high nibble comes first. At 16 units a byte, going from 0 to 8 sets the half bit, and
    // going on to 16 clears it, for the low nibble of the byte read above.
    memaddr += half_byte;
    const bool high = memaddr & half_byte;
    decode(high ? byte >> 4 : byte & 0x0F);
    // Kept because rewind clears the decoder's value.
    const int value = adpcmx;
    if (high) return value;

    if (memaddr == stopaddr) {
        if (reg[ADPCM_REG_CONTROL_1] & ADPCM_REPEAT) {
            rewind();
            return value;
        }
        memaddr %= MEMORY_SIZE;
        adpcmplay = false;
    }
    if (memaddr == limitaddr) memaddr = 0;
    return value;
}

/// Each point of the wave is the sum of two decoded values.
void kelda_adpcm::step() {
    const int volume = adpcmvol * reg[ADPCM_REG_LEVEL] >> 12;
    const int value = next_decoded() * volume >> 13;
    // The older point moves to apout0, the new one to apout1.
    apout0 = std::exchange(apout1, adpcmout + value);
    adpcmout = value;
}

/// For samples that come no faster than those of the output.
void kelda_adpcm::interpolate(kelda_block block, uint8_t pan) {
    for (size_t i = 0; i < block.size(); ++i) {
        // One step is enough, as `adpld` is at most ONE_SAMPLE here.
        if (adplc < 0) {
            adplc += ONE_SAMPLE;
            step();
            if (!adpcmplay) return fade(block.subspan(i), pan);
        }
        block[i].add_panned((adplc * apout0 + (ONE_SAMPLE - adplc) * apout1) >> FRACTION_BITS, pan);
        adplc -= adpld;
    }
}

void kelda_adpcm::fade(kelda_block block, uint8_t pan) {
    for (kelda_pair& pair : block) {
        if (apout0 == 0) return;
        if (adplc < 0) {
            adplc += ONE_SAMPLE;
            apout0 = std::exchange(apout1, 0);
        }
        pair.add_panned(adplc * apout1 >> FRACTION_BITS, pan);
        adplc -= adpld;
    }
}

/// For faster ones. Here `adplc` counts in samples of the output.
void kelda_adpcm::average(kelda_block block, uint8_t pan) {
    // The part of an output sample that one decoded sample covers: 4096, or half, for a step of
    // 16384.
    const int share = ONE_SAMPLE * ONE_SAMPLE / adpld;
    for (kelda_pair& pair : block) {
        // Begins with what the last point had left over from the output sample before.
        int sum = apout0 * (ONE_SAMPLE + adplc);
        for (; adplc < 0; adplc += share) {
            step();
            if (!adpcmplay) return;
            // The last point counts only as far as this output sample reaches.
            sum += apout0 * std::min(-adplc, share);
        }
        adplc -= ONE_SAMPLE;
        pair.add_panned(sum >> FRACTION_BITS, pan);
    }
}

uint8_t kelda_adpcm::mix(kelda_block block) {
    const bool was_playing = adpcmplay;
    if (adpcmplay) {
        // Muting only removes the pan bits; decoding goes on, so playback still ends on time.
        const uint8_t pan = mute ? 0 : reg[ADPCM_REG_CONTROL_2];
        adpld <= ONE_SAMPLE ? interpolate(block, pan) : average(block, pan);
    }
    if (adpcmplay) return 0;
    // The next playback starts from silence.
    apout0 = apout1 = adpcmout = adplc = 0;
    return was_playing ? SOUND_EVENT_EOS : 0;
}
