// How the Z80's instructions reach registers, operands and the stack. Devices and breakpoints see every
// access, so the order of the callbacks is part of the behaviour.
#pragma once

#include <bit>
#include <cstdint>

#include "cpu/z80.h"

// The place of the low byte within a 16-bit pair in the host's memory. z80_low and z80_high return
// references into the pair itself, so writing through them changes the register.
constexpr int Z80_LOW_BYTE = std::endian::native == std::endian::little ? 0 : 1;

inline uint8_t& z80_low(uint16_t& pair) { return reinterpret_cast<uint8_t*>(&pair)[Z80_LOW_BYTE]; }
inline uint8_t& z80_high(uint16_t& pair) { return reinterpret_cast<uint8_t*>(&pair)[1 - Z80_LOW_BYTE]; }
inline uint8_t& z80_a(z80_cpu& cpu) { return z80_high(cpu.af); }
inline uint8_t& z80_f(z80_cpu& cpu) { return z80_low(cpu.af); }

// Opcodes are read through `fetch` and operands through `mem_read`. Only this function advances R.
inline uint8_t z80_next_opcode(z80_cpu& cpu) {
    const uint8_t opcode = cpu.fetch(cpu.pc);
    ++cpu.pc;
    ++cpu.r;
    return opcode;
}

inline uint8_t z80_next_byte(z80_cpu& cpu) {
    const uint8_t byte = cpu.mem_read(cpu.pc);
    ++cpu.pc;
    return byte;
}

inline uint16_t z80_next_word(z80_cpu& cpu) {
    // A statement of its own, because C++ does not fix the order in which the operands of `|` are
    // evaluated, and the low byte must be read first.
    const uint8_t low = z80_next_byte(cpu);
    return z80_next_byte(cpu) << 8 | low;
}

inline uint16_t z80_read_word(const z80_cpu& cpu, uint16_t address) {
    const uint8_t low = cpu.mem_read(address);
    return cpu.mem_read(address + 1) << 8 | low;
}

inline void z80_write_word(const z80_cpu& cpu, uint16_t address, uint16_t value) {
    cpu.mem_write(address, value & 0xFF);
    cpu.mem_write(address + 1, value >> 8);
}

// The high byte goes first, to the higher address: with SP at C000h, 1234h puts 12h at BFFFh and
// 34h at BFFEh.
inline void z80_push(z80_cpu& cpu, uint16_t value) {
    cpu.mem_write(--cpu.sp, value >> 8);
    cpu.mem_write(--cpu.sp, value & 0xFF);
}

inline uint16_t z80_pop(z80_cpu& cpu) {
    const uint16_t value = z80_read_word(cpu, cpu.sp);
    cpu.sp += 2;
    return value;
}

// 80h to FFh count backwards: 8000h with FEh gives 7FFEh. The sum wraps at 16 bits.
constexpr uint16_t z80_displaced(uint16_t base, uint8_t displacement) {
    return base + static_cast<int8_t>(displacement);
}
