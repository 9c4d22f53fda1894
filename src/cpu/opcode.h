// The structure of the Z80's opcodes, from which the interpreter, its timing and the disassembler are built.
#pragma once

#include <array>
#include <cstdint>

constexpr uint8_t Z80_PREFIX_CB = 0xCB;
constexpr uint8_t Z80_PREFIX_DD = 0xDD;
constexpr uint8_t Z80_PREFIX_ED = 0xED;
constexpr uint8_t Z80_PREFIX_FD = 0xFD;
constexpr uint8_t Z80_OPCODE_HALT = 0x76;

/// The values of a register field. Z80_MEMORY is (HL), or (IX+d) after a prefix.
enum { Z80_B, Z80_C, Z80_D, Z80_E, Z80_H, Z80_L, Z80_MEMORY, Z80_A };
/// The values of a pair field. PUSH and POP have AF in the place of SP.
enum { Z80_BC, Z80_DE, Z80_HL, Z80_SP };

// The quarters of the unprefixed opcodes and of the CB group.
enum { Z80_QUARTER_ASSORTED, Z80_QUARTER_LOAD, Z80_QUARTER_ARITHMETIC, Z80_QUARTER_CONTROL };
enum { Z80_QUARTER_SHIFT, Z80_QUARTER_BIT, Z80_QUARTER_RES, Z80_QUARTER_SET };

// The rows of the arithmetic and of the shift quarter, and the columns of the block instructions.
enum { Z80_ADD, Z80_ADC, Z80_SUB, Z80_SBC, Z80_AND, Z80_XOR, Z80_OR, Z80_CP };
enum { Z80_RLC, Z80_RRC, Z80_RL, Z80_RR, Z80_SLA, Z80_SRA, Z80_SLL, Z80_SRL };
enum { Z80_BLOCK_LOAD, Z80_BLOCK_COMPARE, Z80_BLOCK_IN, Z80_BLOCK_OUT };

/// An opcode read as three octal digits. The column mostly selects the kind of instruction or the source
/// register; the row the destination, the operation, the bit or the condition.
struct z80_opcode {
    constexpr z80_opcode(uint8_t byte)
        : code(byte),
          quarter(byte >> 6),
          row(byte >> 3 & 7),
          column(byte & 7),
          pair(row >> 1),
          odd(row & 1) {}

    uint8_t code;
    int quarter;
    int row;
    int column;
    int pair;  ///< where two rows share a register pair,
    bool odd;  ///< this tells them apart
};

/// A table with what `rule` gives for each byte.
template <class Rule>
constexpr auto z80_tabulate(Rule rule) {
    std::array<decltype(rule(uint8_t{})), 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = rule(static_cast<uint8_t>(byte));
    return table;
}

/// The interrupt mode that each row of the IM column selects.
constexpr std::array<uint8_t, 8> Z80_IM_OF_ROW = {0, 0, 1, 2, 0, 0, 1, 2};

/// Whether an unprefixed opcode has `reg` in one of its register fields.
constexpr bool z80_names_register(z80_opcode op, int reg) {
    switch (op.quarter) {
        case Z80_QUARTER_ASSORTED: return op.column >= 4 && op.column <= 6 && op.row == reg;
        case Z80_QUARTER_LOAD: return op.code != Z80_OPCODE_HALT && (op.row == reg || op.column == reg);
        case Z80_QUARTER_ARITHMETIC: return op.column == reg;
        default: return false;
    }
}

/// Whether DD or FD turns the opcode's H and L into the halves of the index register.
constexpr bool z80_uses_index_half(z80_opcode op) {
    return (z80_names_register(op, Z80_H) || z80_names_register(op, Z80_L)) &&
           !z80_names_register(op, Z80_MEMORY);
}

/// Whether the byte makes an instruction after DD or FD. Before any other, the prefix acts alone.
constexpr bool z80_is_indexed(z80_opcode op) {
    for (const int code :
         {0x09, 0x19, 0x21, 0x22, 0x23, 0x29, 0x2A, 0x2B, 0x39, 0xE1, 0xE3, 0xE5, 0xE9, 0xF9}) {
        if (op.code == code) return true;
    }
    return op.code == Z80_PREFIX_CB || z80_names_register(op, Z80_MEMORY) || z80_uses_index_half(op);
}

// After ED, a byte that is neither of these two is no instruction.
constexpr bool z80_is_extended(z80_opcode op) {
    return op.quarter == 1 && op.code != 0x77 && op.code != 0x7F;
}
constexpr bool z80_is_block(z80_opcode op) { return op.quarter == 2 && op.row >= 4 && op.column < 4; }
