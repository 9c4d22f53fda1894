// The states that the Z80's instructions take. A prefix has 0, and the entry of the opcode after it counts
// the whole instruction. Branches are listed as not taken, even JR, CALL and RET, which always are.
#pragma once

#include "cpu/opcode.h"

// Comes on top of the table entry when the jump is made: JR is listed with 7, so a taken one costs
// 12.
constexpr int Z80_STATES_JR_TAKEN = 5;
// RET is listed with 4 and a conditional RET with 5, so taken they come to 10 and 11.
constexpr int Z80_STATES_RET_TAKEN = 6;
constexpr int Z80_STATES_CALL_TAKEN = 7;
constexpr int Z80_STATES_BLOCK_REPEAT = 5;
constexpr int Z80_STATES_PREFIX = 4;
constexpr int Z80_STATES_UNDEFINED_ED = 8;

inline constexpr auto z80_states_main = z80_tabulate([](z80_opcode op) {
    // clang-format off
    constexpr int ASSORTED[8][8] = {
        {4, 10,  7, 6,  4,  4,  7, 4},
        {4, 11,  7, 6,  4,  4,  7, 4},
        {8, 10,  7, 6,  4,  4,  7, 4},
        {7, 11,  7, 6,  4,  4,  7, 4},
        {7, 10, 16, 6,  4,  4,  7, 4},
        {7, 11, 16, 6,  4,  4,  7, 4},
        {7, 10, 13, 6, 11, 11, 10, 4},
        {7, 11, 13, 6,  4,  4,  7, 4},
    };
    constexpr int CONTROL[8][8] = {
        {5, 10, 10, 10, 10, 11, 7, 11},
        {5,  4, 10,  0, 10, 10, 7, 11},
        {5, 10, 10, 11, 10, 11, 7, 11},
        {5,  4, 10, 11, 10,  0, 7, 11},
        {5, 10, 10, 19, 10, 11, 7, 11},
        {5,  4, 10,  4, 10,  0, 7, 11},
        {5, 10, 10,  4, 10, 11, 7, 11},
        {5,  6, 10,  4, 10,  0, 7, 11},
    };
    // clang-format on
    if (op.quarter == Z80_QUARTER_ASSORTED) return ASSORTED[op.row][op.column];
    if (op.quarter == Z80_QUARTER_CONTROL) return CONTROL[op.row][op.column];
    // Only a memory operand adds to the basic 4 states: ADD A,B takes 4, ADD A,(HL) takes 7.
    return z80_names_register(op, Z80_MEMORY) ? 7 : 4;
});

inline constexpr auto z80_states_cb = z80_tabulate([](z80_opcode op) {
    if (op.column != Z80_MEMORY) return 8;
    // BIT merely reads (HL) and is done after 12 states; the others write the result back as well,
    // hence 15.
    return op.quarter == Z80_QUARTER_BIT ? 12 : 15;
});

inline constexpr auto z80_states_ed = z80_tabulate([](z80_opcode op) {
    constexpr int BY_COLUMN[8] = {12, 12, 15, 20, 8, 8, 8, 9};
    if (z80_is_block(op)) return 16;
    if (!z80_is_extended(op)) return 0;
    const bool rotates_digits = op.column == 7 && op.row >= 4;
    // Column 7 holds two groups: 0x47 is in row 0 and takes 9 from BY_COLUMN, while 0x67 is in row
    // 4 and takes 18.
    return rotates_digits ? 18 : BY_COLUMN[op.column];
});

inline constexpr auto z80_states_xy = z80_tabulate([](z80_opcode op) {
    if (!z80_is_indexed(op) || op.code == Z80_PREFIX_CB) return 0;
    // Without a memory operand the prefix costs just its own 4 states on top of the plain opcode:
    // 0x09 takes 4 + 11 = 15.
    if (!z80_names_register(op, Z80_MEMORY)) return Z80_STATES_PREFIX + z80_states_main[op.code];
    const bool inc_or_dec = op.code == 0x34 || op.code == 0x35;
    return inc_or_dec ? 23 : 19;
});

inline constexpr auto z80_states_xycb =
    z80_tabulate([](z80_opcode op) { return op.quarter == Z80_QUARTER_BIT ? 20 : 23; });
