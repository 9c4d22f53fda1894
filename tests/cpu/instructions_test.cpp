/*
 * Executes Z80 instructions on a flat_machine and compares flags, bus accesses, states and results
 * with expected values. Sums are checked against reference_sum, which works in plain integers, and
 * the other tests list their expectations in tables. The source is assembled to address 0,
 * registers are set, and the machine steps or runs before anything is read back. The flag tests go
 * through af_after, which rewinds the program counter, so one machine can serve a whole loop of
 * operands.
 */
#include <gtest/gtest.h>

#include <bitset>

#include "flat_machine.h"
#include "support/assembler.h"

namespace {

/// Executes the instruction at address 0 on the given AF, and returns the new one.
uint16_t af_after(flat_machine& machine, int af) {
    // The loops come here up to 131072 times with one machine, and its trace would grow with each
    // call.
    machine.tracing = false;
    machine.cpu.pc = 0;
    machine.cpu.af = af;
    machine.step();
    return machine.cpu.af;
}

struct sum {
    int result, flags;
};

/// By plain signed and unsigned arithmetic. `sign` is 1 to add and -1 to subtract.
sum reference_sum(int bits, int left, int sign, int right, int carry) {
    const int size = 1 << bits;
    // One more than the largest value below the top four bits: 16 for bytes and 1000h for words,
    // so H tells of a carry out of bit 3 or bit 11.
    const int half = size / 16;
    const auto as_signed = [&](int value) { return value < size / 2 ? value : value - size; };
    // Not wrapped yet, so a carry or borrow shows later as a difference from the result.
    const int whole = left + sign * (right + carry);
    const int lower = left % half + sign * (right % half + carry);
    // Adding the size once is enough, because the lowest possible value is 0 - (size - 1 + 1) =
    // -size.
    const int result = (whole + size) % size;
    // The signed sum has left the range if wrapping changed it: 7Fh + 1 is 128, but 80h reads as
    // -128.
    const bool overflow = as_signed(left) + sign * (as_signed(right) + carry) != as_signed(result);
    // For 7Fh + 1 in 8 bits this gives S, H and PV: the result is 80h, the lower part reaches 16,
    // and the whole still equals the result. Bits 3 and 5 stay 0, and the byte and word tests
    // expect the same of the CPU.
    return {result, (result >= size / 2) * Z80_FLAG_S + (result == 0) * Z80_FLAG_Z +
                        (lower < 0 || lower >= half) * Z80_FLAG_H + overflow * Z80_FLAG_PV +
                        (sign < 0) * Z80_FLAG_N + (whole != result) * Z80_FLAG_C};
}

TEST(Z80Flags, ByteArithmeticMatchesTheFormulaForAllOperands) {
    // Members left out of a row are false, so only ADC and SBC take the carry and only CP keeps A.
    const struct {
        const char* source;
        int sign;
        bool takes_carry, keeps_a;
    } cases[] = {{"add a,c", 1},
                 {"adc a,c", 1, true},
                 {"sub c", -1},
                 {"sbc a,c", -1, true},
                 {"cp c", -1, false, true}};
    for (const auto& [source, sign, takes_carry, keeps_a] : cases) {
        flat_machine machine(assemble(source));
        // The 17 bits hold A, then C, then the carry.
        for (int inputs = 0; inputs < 0x20000; ++inputs) {
            const int a = inputs & 0xFF, c = inputs >> 8 & 0xFF, carry = inputs >> 16;
            machine.cpu.bc = c;
            const auto [result, flags] = reference_sum(8, a, sign, c, takes_carry && carry);
            // The other flags go in set, so one that the instruction forgets to clear is noticed.
            // The carry varies even for ADD, SUB and CP, which must ignore it.
            ASSERT_EQ(af_after(machine, a << 8 | 0xFE | carry), (keeps_a ? a : result) << 8 | flags)
                << source << " with " << a << ", " << c << ", " << carry;
        }
    }
}

TEST(Z80Flags, WordArithmeticMatchesTheFormulaAtTheBoundaries) {
    // Values on both sides of the points where the half carry, the sign and the carry change.
    constexpr int VALUES[] = {0, 1, 0xFF, 0x100, 0xFFF, 0x1000, 0x7FFF, 0x8000, 0x8001, 0xF000, 0xFFFF};
    for (const int sign : {1, -1}) {
        flat_machine machine(assemble(sign > 0 ? "adc hl,de" : "sbc hl,de"));
        for (const int hl : VALUES) {
            for (const int de : VALUES) {
                for (const int carry : {0, 1}) {
                    machine.cpu.hl = hl;
                    machine.cpu.de = de;
                    const auto [result, flags] = reference_sum(16, hl, sign, de, carry);
                    // A goes in as 0 and word arithmetic leaves it alone, so the whole AF must
                    // equal the flags.
                    ASSERT_EQ(af_after(machine, carry), flags) << hl << ", " << sign * de << ", " << carry;
                    ASSERT_EQ(machine.cpu.hl, result);
                }
            }
        }
    }
}

TEST(Z80Flags, DaaMakesSumsAndDifferencesDecimal) {
    // 47 becomes 47h.
    const auto bcd = [](int value) { return value / 10 * 16 + value % 10; };
    flat_machine machine(assemble("daa"));
    for (const int sign : {1, -1}) {
        for (int inputs = 0; inputs < 100 * 100; ++inputs) {
            const int left = inputs / 100, right = inputs % 100, whole = left + sign * right;
            // DAA gets the A and the flags that an ADD or SUB of the two decimal bytes would have
            // left.
            const auto [result, flags] = reference_sum(8, bcd(left), sign, bcd(right), 0);
            // Only A and the carry are compared. 38 + 45 leaves 7Dh, which becomes 83h; 20 - 35
            // leaves EBh with a borrow, which becomes 85h with the carry still set.
            ASSERT_EQ(af_after(machine, result << 8 | flags) & (0xFF00 | Z80_FLAG_C),
                      bcd((whole + 100) % 100) << 8 | (whole < 0 || whole > 99))
                << left << ", " << sign * right;
        }
    }
}

TEST(Z80Flags, EachKindOfInstructionKeepsOrClearsItsOwnFlags) {
    // Both numbers are AF. INC A turns 7FFFh into 8095h: S, H and PV are set, the carry is kept,
    // and the rest is cleared.
    const struct {
        const char* source;
        int before, after;
    } cases[] = {
        {"and 28h", 0xFFFF, 0x2814}, {"xor 7", 0x0FFF, 0x0800},    {"or 0", 0x00FF, 0x0044},
        {"inc a", 0x7FFF, 0x8095},   {"dec a", 0x80FF, 0x7F17},    {"neg", 0x8000, 0x8087},
        {"rlca", 0x40FF, 0x80EC},    {"rra", 0x0100, 0x0001},      {"sll a", 0x94FF, 0x2901},
        {"sra a", 0x8100, 0xC085},   {"bit 7,a", 0x8000, 0x8090},  {"bit 0,a", 0x00FF, 0x007D},
        {"bit 0,a", 0x0000, 0x0050}, {"cpl", 0x0F00, 0xF012},      {"scf", 0x00FE, 0x00ED},
        {"ccf", 0x00FF, 0x00FC},     {"daa", 0x2210, 0x282C},      {"add hl,bc", 0x00EE, 0x00FD},
        {"ld a,i", 0xFFFF, 0x0041},  {"in a,(c)", 0x00FF, 0x5A05}, {"in a,(0)", 0x00FF, 0x5AFF},
        {"rld", 0xABFF, 0xA085},     {"ldi", 0x00FB, 0x00ED},      {"cpi", 0x00FF, 0x0047},
        {"ini", 0x00FD, 0x0003},     {"outd", 0x00FC, 0x0002},
    };
    for (const auto& [source, before, after] : cases) {
        flat_machine machine(assemble(source));
        // As bitsets, a mismatch is printed bit by bit, which shows the wrong flag at once.
        EXPECT_EQ(std::bitset<16>(af_after(machine, before)), std::bitset<16>(after)) << source;
    }
}

TEST(Z80Instructions, AccessInOrderAndTakeTheirStates) {
    // The flags are all set after the reset, so Z, C and M conditions hold and NZ and NC fail. A
    // jump or call that is not taken reads no operand, and its trace ends at F0.
    const struct {
        const char* source;
        unsigned states;
        const char* trace;
    } cases[] = {
        {"ld (0FFFFh),hl", 16, "F0 R1 R2 WFFFF=34 W0=12"},
        {"ld de,(5000h)", 20, "F0 F1 R2 R3 R5000 R5001"},
        {"push ix", 15, "F0 F1 W7FFF=20 W7FFE=00"},
        {"ex (sp),hl", 19, "F0 R8000 W8000=34 R8001 W8001=12"},
        {"call z,100h", 17, "F0 R1 R2 W7FFF=00 W7FFE=03"},
        {"call nz,100h", 10, "F0"},
        {"jp nc,100h", 10, "F0"},
        {"jr nz,$", 7, "F0"},
        {"djnz $", 13, "F0 R1"},
        {"ret m", 11, "F0 R8000 R8001"},
        {"retn", 14, "F0 F1 R8000 R8001"},
        {"out (10h),a", 11, "F0 R1 O10=FF"},
        {"db 0EDh,71h", 12, "F0 F1 O44=00"},
        {"ldir", 21, "F0 F1 R1234 WFFFF=00"},
        {"ind", 16, "F0 F1 I44 W1234=5A"},
        {"otir", 21, "F0 F1 R1234 O44=00"},
        {"set 1,(hl)", 15, "F0 F1 R1234 W1234=02"},
        {"ld (ix-2),7Ah", 19, "F0 F1 R2 R3 W1FFE=7A"},
        {"ld (iy+1),h", 19, "F0 F1 R2 W0=12"},
        {"inc (ix+5)", 23, "F0 F1 R2 R2005 R2 W2005=01"},
        {"set 7,(ix+5)", 23, "F0 F1 R2 F3 R2005 W2005=80"},
        {"bit 7,(ix-128)", 20, "F0 F1 R2 F3 R1F80"},
    };
    for (const auto& [source, states, trace] : cases) {
        flat_machine machine(assemble(source));
        // B = 2 and BC above 1 make DJNZ, LDIR and OTIR repeat, so their rows have the longer
        // times. C = 44h is the port.
        machine.cpu.bc = 0x0244;
        machine.cpu.hl = 0x1234;
        machine.cpu.ix = 0x2000;
        machine.cpu.sp = 0x8000;
        EXPECT_EQ(machine.step(), states) << source;
        EXPECT_EQ(machine.trace, trace) << source;
    }
}

TEST(Z80Instructions, ShortProgramsLeaveTheirResultInHl) {
    // CPIR finds the EDh operand of LD A at address 4 and stops one behind it, at 5. OTDR with B =
    // 0 goes round 256 times, from 2000h down to 1F00h.
    const struct {
        const char* source;
        int hl;
    } cases[] = {
        {"ld a,0FFh\n ld r,a\n ld a,r\n ld l,a", 0xFF81},
        {"ld ix,1234h\n ld ixh,ixl\n inc ixl\n push ix\n pop hl", 0x3435},
        {"ld iy,100h\n db 0FDh,0CBh,1,0C5h\n ld h,(iy+1)", 0x0101},  // SET 0,(IY+1),L
        {"ld hl,0\n ld a,0EDh\n cpir", 0x0005},
        {"ld hl,2000h\n ld b,0\n otdr", 0x1F00},
        {"ld hl,1\n exx\n ld hl,2\n exx", 0x0001},
        {"ei\n ld hl,$+6\n push hl\n retn\n ld a,i\n push af\n pop hl", 0x0045},
    };
    for (const auto& [source, hl] : cases) {
        // HALT repeats without touching HL, so the run may be longer than the program needs.
        flat_machine machine(assemble(std::string(source) + "\n halt"));
        z80_cpu_run(machine.cpu, 10000);
        EXPECT_EQ(machine.cpu.hl, hl) << source;
    }
}

}  // namespace
