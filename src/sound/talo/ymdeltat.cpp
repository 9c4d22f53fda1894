/*
 * Turns 4-bit ADPCM into samples at the output rate. Register writes set the addresses, the step
 * and the mode; `render` then advances nibble by nibble, takes its data from memory or from the
 * last byte the CPU wrote, and interpolates between the last two decoded values. Both sides share
 * `portstate`, `now_addr` and the chip's status byte, where events are raised. The start address
 * has to be written before control 1, which copies it into `now_addr`.
 */
#include "sound/talo/ymdeltat.h"

#include <algorithm>

#include "sound/mixer.h"

namespace {

constexpr int ONE_NIBBLE = 0x10000;
constexpr uint32_t NIBBLE_ADDRESS_MASK = 0x1FFFFFF;
constexpr uint8_t MODE_BITS = ADPCM_START | ADPCM_RECORD | ADPCM_MEMORY;

constexpr int MIN_STEP_SIZE = 127;
constexpr int MAX_STEP_SIZE = 24576;

// By nibble: the move in eighths of the step size, and the new step size in 64ths of the old.
constexpr int ymdeltat_decode_table_b1[] = {1, 3, 5, 7, 9, 11, 13, 15, -1, -3, -5, -7, -9, -11, -13, -15};
constexpr int ymdeltat_decode_table_b2[] = {57, 57, 57, 57, 77, 102, 128, 153,
                                            57, 57, 57, 57, 77, 102, 128, 153};

}  // namespace

void ymdeltat::reset() {
    portstate = 0;
    pan_bits = SOUND_PAN_LEFT | SOUND_PAN_RIGHT;
    volume = step = now_step = 0;
    address_shift = ADPCM_SHIFT_1_BIT;
    start = end = now_addr = 0;
    // Doubled, this lies beyond NIBBLE_ADDRESS_MASK, so `now_addr` cannot meet it and playback
    // does not wrap at a limit until one is set.
    limit = UINT32_MAX;
    restart_decoder();
}

void ymdeltat::write(uint8_t reg, uint8_t value, double frequency_base) {
    regs[reg] = value;
    switch (reg) {
        case ADPCM_REG_CONTROL_1: write_control_1(value); break;
        case ADPCM_REG_CONTROL_2: write_control_2(value); break;
        case ADPCM_REG_START:
        case ADPCM_REG_START + 1: start = first_byte(ADPCM_REG_START); break;
        case ADPCM_REG_STOP:
        case ADPCM_REG_STOP + 1: end = last_byte(ADPCM_REG_STOP); break;
        case ADPCM_REG_LIMIT:
        case ADPCM_REG_LIMIT + 1: limit = last_byte(ADPCM_REG_LIMIT); break;
        case ADPCM_REG_DATA: write_data(value); break;
        case ADPCM_REG_DELTA_N:
        case ADPCM_REG_DELTA_N + 1:
            // A Delta-N of 32768 with a base of 2.0 gives 65536, which is one nibble to an output
            // sample.
            step = static_cast<int>(read_le16(regs, ADPCM_REG_DELTA_N) * frequency_base);
            break;
        case ADPCM_REG_LEVEL: volume = value; break;
    }
}

uint32_t ymdeltat::first_byte(uint8_t reg) const { return read_le16(regs, reg) << address_shift; }
// The last byte of the unit that the register names. With a shift of 5, 0x0010 covers the bytes
// 0x200 to 0x21F.
uint32_t ymdeltat::last_byte(uint8_t reg) const { return first_byte(reg) + (1 << address_shift) - 1; }

void ymdeltat::write_control_1(uint8_t value) {
    portstate = value & ADPCM_RESET ? 0 : value & (MODE_BITS | ADPCM_REPEAT);
    if (value & ADPCM_START) {
        now_step = 0;
        restart_decoder();
    }

    now_addr = 0;
    if (!(value & ADPCM_MEMORY)) return;
    now_addr = start << 1;
    // The end is held inside the memory, and a start outside it stops the unit. That covers an
    // empty memory too, where `current_byte` would take a remainder by zero.
    end = std::min<uint32_t>(end, memory.size() - 1);
    if (start >= memory.size()) portstate = 0;
}

void ymdeltat::write_control_2(uint8_t value) {
    pan_bits = value & (SOUND_PAN_LEFT | SOUND_PAN_RIGHT);
    const int shift = value & (ADPCM_ROM | ADPCM_8_BIT_RAM) ? ADPCM_SHIFT_8_BIT : ADPCM_SHIFT_1_BIT;
    // Working the addresses out again would undo the clipped `end` and the open `limit` of a
    // reset, so a write that only moves the pan leaves them alone.
    if (shift == address_shift) return;
    address_shift = shift;
    start = first_byte(ADPCM_REG_START);
    end = last_byte(ADPCM_REG_STOP);
    limit = last_byte(ADPCM_REG_LIMIT);
}

void ymdeltat::write_data(uint8_t value) {
    const uint8_t mode = portstate & MODE_BITS;
    if (mode == ADPCM_START) now_data = value;
    if (mode != (ADPCM_RECORD | ADPCM_MEMORY)) return;

    if (now_addr == end << 1) {
        status |= SOUND_EVENT_EOS;
        return;
    }
    current_byte() = value;
    now_addr += 2;
    status |= SOUND_EVENT_BRDY;
}

void ymdeltat::restart_decoder() {
    acc = prev_acc = 0;
    adpcmd = MIN_STEP_SIZE;
}

// After a restart the step size is 127. Nibble 7 moves `acc` by 15 * 127 / 8 = 238 and makes the
// step size 127 * 153 / 64 = 303; nibble 8 then moves it back by 37. The address advances here, so
// callers pick their half of the byte first.
void ymdeltat::decode(int nibble) {
    prev_acc = acc;
    acc = mixer_clip(acc + ymdeltat_decode_table_b1[nibble] * adpcmd / 8);
    adpcmd = std::clamp(adpcmd * ymdeltat_decode_table_b2[nibble] / 64, MIN_STEP_SIZE, MAX_STEP_SIZE);
    now_addr = (now_addr + 1) & NIBBLE_ADDRESS_MASK;
}

/// False at the end of the sample.
bool ymdeltat::decode_memory() {
    if (now_addr == end << 1) {
        if (!(portstate & ADPCM_REPEAT)) {
            status |= SOUND_EVENT_EOS;
            portstate = 0;
            return false;
        }
        now_addr = start << 1;
        restart_decoder();
    } else if (now_addr == limit << 1) {
        now_addr = 0;
    }

    if (now_addr % 2 == 0) now_data = current_byte();
    decode(now_addr % 2 ? now_data & 15 : now_data >> 4);
    return true;
}

void ymdeltat::decode_cpu() {
    // The low nibble is the last of the byte, so the next one is asked for now. Nothing waits for
    // it: if the CPU is late, the old byte is decoded again.
    if (now_addr % 2) status |= SOUND_EVENT_BRDY;
    decode(now_addr % 2 ? now_data & 15 : now_data >> 4);
}

std::span<const int> ymdeltat::render(std::span<int> out, int percent) {
    if ((portstate & (ADPCM_START | ADPCM_RECORD)) != ADPCM_START) return {};

    for (size_t i = 0; i < out.size(); ++i) {
        for (now_step += step; now_step >= ONE_NIBBLE; now_step -= ONE_NIBBLE) {
            if (!(portstate & ADPCM_MEMORY)) {
                decode_cpu();
            } else if (!decode_memory()) {
                return out.first(i);
            }
        }
        // `now_step` is what is left below one nibble, and so the weight of the newer value. At
        // 0x4000, going from 0 to 238 gives 59.
        const int between = (now_step * acc + (ONE_NIBBLE - now_step) * prev_acc) >> 16;
        out[i] = between * volume * percent / 100;
    }
    return out;
}
