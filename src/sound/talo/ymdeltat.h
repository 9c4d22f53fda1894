// The YM2608's Delta-T unit: one channel of 4-bit ADPCM, from the board's memory or fed by the CPU.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "bytes.h"
#include "sound/registers.h"

class ymdeltat {
public:
    /// The unit raises its events in `chip_status`.
    ymdeltat(byte_span ram, uint8_t& chip_status) : memory(ram), status(chip_status) {}

    void reset();
    void write(uint8_t reg, uint8_t value, double frequency_base);

    /// Returns as much of `out` as was played, in samples of 24 bits.
    std::span<const int> render(std::span<int> out, int percent);

    [[nodiscard]] uint8_t pan() const { return pan_bits; }
    [[nodiscard]] bool busy() const { return portstate & ADPCM_START; }

private:
    void write_control_1(uint8_t value);
    void write_control_2(uint8_t value);
    void write_data(uint8_t value);
    [[nodiscard]] uint32_t first_byte(uint8_t reg) const;
    [[nodiscard]] uint32_t last_byte(uint8_t reg) const;
    uint8_t& current_byte() { return memory[now_addr / 2 % memory.size()]; }

    void restart_decoder();
    void decode(int nibble);
    bool decode_memory();
    void decode_cpu();

    byte_span memory;
    uint8_t& status;

    std::array<uint8_t, SOUND2_REG_FLAG_CONTROL> regs{};
    uint8_t portstate = 0;
    uint8_t pan_bits = 0;
    int volume = 0;

    int address_shift = 0;
    uint32_t start = 0;  // in bytes
    uint32_t end = 0;
    uint32_t limit = 0;
    uint32_t now_addr = 0;  // in nibbles
    uint8_t now_data = 0;

    int step = 0;  // 16.16 nibbles to an output sample
    int now_step = 0;
    int acc = 0;
    int prev_acc = 0;
    int adpcmd = 0;
};
