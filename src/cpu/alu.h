// The Z80's arithmetic and its flags. The two undocumented flags are only ever kept or cleared, but by DAA.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "cpu/opcode.h"
#include "cpu/z80.h"

constexpr uint8_t alu_flag(bool condition, uint8_t flag) { return condition ? flag : 0; }

inline constexpr auto z80_sz_table = z80_tabulate(
    [](uint8_t result) -> uint8_t { return (result & Z80_FLAG_S) | alu_flag(result == 0, Z80_FLAG_Z); });

// P/V is set for an even number of ones: 03h sets it, 01h does not.
inline constexpr auto z80_szp_table = z80_tabulate([](uint8_t result) -> uint8_t {
    return z80_sz_table[result] | alu_flag(std::popcount(result) % 2 == 0, Z80_FLAG_PV);
});

// A low digit of 0 means that INC carried out of bit 3, and 80h can only have come from 7Fh, the
// one signed overflow. C is absent because INC and DEC keep it; alu_count adds the old one.
inline constexpr auto z80_inc_table = z80_tabulate([](uint8_t result) -> uint8_t {
    return z80_sz_table[result] | alu_flag((result & 0x0F) == 0, Z80_FLAG_H) |
           alu_flag(result == 0x80, Z80_FLAG_PV);
});

// The mirror of INC: a low digit of 0Fh shows a borrow, and 7Fh can only have come from 80h.
inline constexpr auto z80_dec_table = z80_tabulate([](uint8_t result) -> uint8_t {
    return z80_sz_table[result] | alu_flag((result & 0x0F) == 0x0F, Z80_FLAG_H) |
           alu_flag(result == 0x7F, Z80_FLAG_PV) | Z80_FLAG_N;
});

/// H, P/V and C, by the carries into bits 4 to 8 of a sum or a difference.
inline constexpr auto z80_carry_table = [] {
    std::array<uint8_t, 32> table{};
    for (unsigned carries = 0; carries < table.size(); ++carries) {
        // Bit 0 of the index is the carry into bit 4, bit 3 the carry into the sign and bit 4 the
        // carry out of it. Signed overflow is when the last two differ: 7Fh + 01h carries into the
        // sign but not out.
        const bool into_sign = carries & 0x08;
        const bool out_of_sign = carries & 0x10;
        table[carries] = alu_flag(carries & 1, Z80_FLAG_H) | alu_flag(into_sign != out_of_sign, Z80_FLAG_PV) |
                         alu_flag(out_of_sign, Z80_FLAG_C);
    }
    return table;
}();

/// AF after DAA, by A | C << 8 | H << 9 | N << 10.
inline constexpr auto z80_daa_table = [] {
    std::array<uint16_t, 2048> table{};
    for (unsigned index = 0; index < table.size(); ++index) {
        const uint8_t a = index;
        const int digit = a & 0x0F;
        const bool carry = (index & 0x100) || a > 0x99;
        const bool half = index & 0x200;
        const bool subtracted = index & 0x400;
        // Each decimal digit that went past 9 or carried is moved by 6. 15h + 27h leaves 3Ch, and
        // adding 06h makes it 42h. 42h - 15h leaves 2Dh with H set, and taking 06h off makes it
        // 27h.
        const int correction = (half || digit > 9 ? 0x06 : 0) + (carry ? 0x60 : 0);
        const uint8_t result = subtracted ? a - correction : a + correction;
        table[index] = result << 8 | z80_szp_table[result] | (result & Z80_FLAGS_UNDOCUMENTED) |
                       alu_flag(subtracted ? half && digit < 6 : digit > 9, Z80_FLAG_H) |
                       alu_flag(subtracted, Z80_FLAG_N) | alu_flag(carry, Z80_FLAG_C);
    }
    return table;
}();

/// What the rotations of A, SCF, CCF and ADD HL leave alone.
constexpr uint8_t ALU_RESULT_FLAGS = Z80_FLAG_S | Z80_FLAG_Z | Z80_FLAG_PV | Z80_FLAGS_UNDOCUMENTED;

// Moves C from bit 0 to 8, H from bit 4 to 9 and N from bit 1 to 10, which is the index of the
// table. The result is the whole of AF, not A alone.
inline uint16_t alu_daa(uint8_t a, uint8_t f) {
    return z80_daa_table[a | (f & Z80_FLAG_C) << 8 | (f & Z80_FLAG_H) << 5 | (f & Z80_FLAG_N) << 9];
}

/// ADD, ADC, SUB, SBC or CP, of bytes or of words.
template <int Operation, class Value>
Value alu_sum(uint8_t& f, Value left, Value right) {
    constexpr bool SUBTRACTS = Operation != Z80_ADD && Operation != Z80_ADC;
    // 0 for bytes and 8 for words, so that the same flag code looks at the top byte of either: H
    // of a word comes from the carry into bit 12, C from the one into bit 16.
    constexpr int TOP_BYTE = 8 * (sizeof(Value) - 1);
    const unsigned carry = Operation == Z80_ADC || Operation == Z80_SBC ? f & Z80_FLAG_C : 0;
    // Calculated in more bits than Value has, so the carry or borrow out of the top stays visible.
    // The operand and the carry are added first without loss: FFh and 1 make 100h.
    const unsigned wide = SUBTRACTS ? left - (right + carry) : left + (right + carry);
    const Value result = wide;
    const uint8_t sign_and_zero = sizeof(Value) == 1
                                      ? z80_sz_table[result & 0xFF]
                                      : (result >> TOP_BYTE & Z80_FLAG_S) | alu_flag(result == 0, Z80_FLAG_Z);
    // The exclusive or of both operands and the sum leaves the carry into each bit. 7Fh + 01h =
    // 80h gives FEh, shifted by 4 it is 0Fh: carries into bits 4 and 7 but none into 8, so H and
    // P/V are set and C is clear.
    f = sign_and_zero | z80_carry_table[(left ^ right ^ wide) >> (TOP_BYTE + 4) & 0x1F] |
        alu_flag(SUBTRACTS, Z80_FLAG_N);
    return result;
}

template <int Operation>
void alu_accumulate(uint8_t& a, uint8_t& f, uint8_t operand) {
    // CP is a subtraction of which only the flags are kept. It has to be tested before the
    // comparison with Z80_AND, which separates the arithmetic from the logic by the order of the
    // constants.
    if constexpr (Operation == Z80_CP) {
        alu_sum<Z80_CP>(f, a, operand);
    } else if constexpr (Operation < Z80_AND) {
        a = alu_sum<Operation>(f, a, operand);
    } else {
        a = Operation == Z80_AND ? a & operand : Operation == Z80_XOR ? a ^ operand : a | operand;
        // The logical operations clear C and N and make P/V the parity. H is set by AND alone.
        f = z80_szp_table[a] | alu_flag(Operation == Z80_AND, Z80_FLAG_H);
    }
}

inline uint16_t alu_add_words(uint8_t& f, uint16_t left, uint16_t right) {
    const unsigned wide = left + right;
    // H is the carry into bit 12, shifted down to bit 4. `wide >> 16` is 0 or 1 and lands on C.
    f = (f & ALU_RESULT_FLAGS) | ((left ^ right ^ wide) >> 8 & Z80_FLAG_H) | wide >> 16;
    return wide;
}

/// INC for a step of 1, DEC for -1.
template <int Step>
uint8_t alu_count(uint8_t& f, uint8_t value) {
    const uint8_t result = value + Step;
    f = (f & Z80_FLAG_C) | (Step > 0 ? z80_inc_table : z80_dec_table)[result];
    return result;
}

// `carry` must be 0 or 1, and only RL and RR use it. The return type cuts off what a left shift
// pushes past bit 7.
constexpr uint8_t alu_shifted(int shift, uint8_t value, uint8_t carry) {
    switch (shift) {
        case Z80_RLC: return std::rotl(value, 1);
        case Z80_RRC: return std::rotr(value, 1);
        case Z80_RL: return value << 1 | carry;
        case Z80_RR: return value >> 1 | carry << 7;
        case Z80_SLA: return value << 1;
        case Z80_SRA: return value >> 1 | (value & 0x80);
        case Z80_SLL: return value << 1 | 1;
        default: return value >> 1;
    }
}

// Relies on the numbering of the shifts: the even ones go left and lose bit 7, the odd ones go
// right and lose bit 0.
constexpr uint8_t alu_shifted_out(int shift, uint8_t value) {
    return shift % 2 == 0 ? value >> 7 : value & 1;
}

template <int Shift>
uint8_t alu_shift(uint8_t& f, uint8_t value) {
    // The old carry must be read before the next line overwrites F.
    const uint8_t result = alu_shifted(Shift, value, f & Z80_FLAG_C);
    f = z80_szp_table[result] | alu_shifted_out(Shift, value);
    return result;
}

/// RLCA, RRCA, RLA and RRA.
template <int Shift>
uint8_t alu_rotate_accumulator(uint8_t& f, uint8_t a) {
    const uint8_t result = alu_shifted(Shift, a, f & Z80_FLAG_C);
    // Unlike alu_shift, this keeps S, Z and P/V. Only C is new, while H and N are cleared.
    f = (f & ALU_RESULT_FLAGS) | alu_shifted_out(Shift, a);
    return result;
}

inline void alu_test_bit(uint8_t& f, int bit, uint8_t value) {
    constexpr uint8_t KEPT = Z80_FLAG_PV | Z80_FLAG_C | Z80_FLAGS_UNDOCUMENTED;
    // The tested bit stays in its place for the table, so Z is set when it is clear, and S only
    // when bit 7 is tested and set.
    f = (f & KEPT) | Z80_FLAG_H | z80_sz_table[value & 1 << bit];
}
