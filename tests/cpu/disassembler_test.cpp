/*
 * Checks the Z80 disassembler against two references: the CPU core for instruction lengths and the
 * assembler for the text. Both checks run over the same generated set of opcodes, each placed in a
 * flat_machine and listed by capturing standard output. Fixed cases then pin the exact layout of
 * single lines and of the register dump.
 */
#include "cpu/disassembler.h"

#include <gtest/gtest.h>

#include <regex>

#include "flat_machine.h"
#include "support/assembler.h"
#include "support/console.h"

namespace {

// Four address digits, a space, room for four bytes in hex (columns 5 to 12) and a space come
// before the mark, which is '+' or blank. The mnemonic follows it.
constexpr size_t MARK_COLUMN = 14;

struct listing {
    std::string line;
    int length = 0;
};

listing disassemble(const flat_machine& machine, uint16_t address = 0) {
    listing result;
    result.line = stdout_of([&] { result.length = z80_disassemble(machine.cpu, address); });
    return result;
}

/// Every opcode of every group, followed by zeros.
std::vector<byte_vector> all_opcodes() {
    // After DD CB and FD CB the displacement precedes the opcode, so it belongs to the prefix
    // here: 5, and FE for -2.
    const byte_vector prefixes[] = {{}, {0xCB}, {0xED}, {0xDD}, {0xFD}, {0xDD, 0xCB, 5}, {0xFD, 0xCB, 0xFE}};
    std::vector<byte_vector> programs;
    for (const byte_vector& prefix : prefixes) {
        for (int code = 0; code < 256; ++code) programs.emplace_back(prefix).push_back(code);
    }
    return programs;
}

/// Steps the CPU. A branch hides how far PC had got, but has then read all of its bytes.
int bytes_consumed(flat_machine& machine) {
    machine.trace.clear();
    machine.step();
    // The program starts at address 0, so a PC of 1 to 4 is itself the count. Otherwise the trace
    // decides: C3 00 00 jumps to 0, but its trace starts with F0 R1 R2, which gives 3.
    if (machine.cpu.pc >= 1 && machine.cpu.pc <= 4) return machine.cpu.pc;
    if (machine.trace.starts_with("F0 R1 R2")) return 3;
    return machine.trace.starts_with("F0 F1") ? 2 : 1;
}

TEST(Disassembler, LengthIsWhatTheCpuConsumes) {
    for (const byte_vector& program : all_opcodes()) {
        flat_machine machine(program);
        // Listed before the step, which may write to memory.
        const auto [line, length] = disassemble(machine);
        EXPECT_EQ(length, bytes_consumed(machine)) << line;
    }
}

TEST(Disassembler, DocumentedInstructionsAssembleToTheirOwnBytes) {
    std::string source;
    byte_vector expected;
    for (const byte_vector& program : all_opcodes()) {
        flat_machine machine({});
        // Relative jumps are printed with absolute targets, so each instruction is listed at the
        // address it will have in the assembled source.
        const size_t address = expected.size();
        std::copy(program.begin(), program.end(), &machine.memory[address]);
        const auto [line, length] = disassemble(machine, address);
        const bool other_operand_order = line.ends_with(",(SP)");
        if (line[MARK_COLUMN] == '+' || other_operand_order) continue;
        source += line.substr(MARK_COLUMN) + "\n";
        // Copies from memory, not from the program: 3E alone takes the zero after it as its
        // operand.
        expected.insert(expected.end(), &machine.memory[address], &machine.memory[address + length]);
    }
    // Keeps the comparison from passing on next to nothing if too many lines were skipped.
    ASSERT_GT(expected.size(), 1000U);
    // A leading 0 keeps the assembler from reading a number such as FFFDH as a name.
    EXPECT_EQ(assemble(std::regex_replace(source, std::regex("[0-9A-F]{2,4}H\\b"), "0$&")), expected);
}

TEST(Disassembler, FormatsOperandsAndMarksUndocumentedForms) {
    const struct {
        byte_vector program;
        const char* line;
    } cases[] = {
        {{0x3E, 0x05}, "0000 3E05      LD\tA,05H"},
        {{0xC3, 0xCD, 0xAB}, "0000 C3CDAB    JP\tABCDH"},
        {{0x18, 0xFB}, "0000 18FB      JR\tFFFDH"},
        {{0xE3}, "0000 E3        EX\tHL,(SP)"},
        {{0xCB, 0x30}, "0000 CB30     +SLL\tB"},
        {{0xED, 0x4C}, "0000 ED4C     +NEG"},
        {{0xED, 0x71}, "0000 ED71     +OUT\t(C),F"},
        {{0xED, 0x6B, 0x34, 0x12}, "0000 ED6B3412 +LD\tHL,(1234H)"},
        {{0xED, 0x77}, "0000 ED77     +DB\tEDH,77H"},
        {{0xDD, 0x00}, "0000 DD       +DB\tDDH"},
        {{0xFD, 0x65}, "0000 FD65     +LD\tIYH,IYL"},
        {{0xDD, 0x36, 0xFE, 0x7A}, "0000 DD36FE7A  LD\t(IX-2),7AH"},
        {{0xDD, 0xCB, 0x05, 0x40}, "0000 DDCB0540 +BIT\t0,(IX+5)"},
        {{0xDD, 0xCB, 0x00, 0x04}, "0000 DDCB0004 +RLC\tH,(IX+0)"},
        {{0xFD, 0xCB, 0x80, 0x88}, "0000 FDCB8088 +RES\t1,(IY-128),B"},
    };
    for (const auto& [program, line] : cases) EXPECT_EQ(disassemble(flat_machine(program)).line, line);
}

TEST(Disassembler, RegisterDumpShowsThreeInstructionsAcrossTheEndOfMemory) {
    flat_machine machine({0xC9});
    // Stored low byte first: 18 at FFFE and 10 at FFFF. The jump counts from the next address,
    // which wraps to 0000, hence the target 0010H.
    write_le16(machine.memory, 0xFFFE, 0x1018);
    const z80_cpu cpu = {.af = 0x01FF,
                         .bc = 2,
                         .de = 3,
                         .hl = 4,
                         .ix = 5,
                         .iy = 6,
                         .pc = 0xFFFE,
                         .sp = 7,
                         .alt_af = 0x0869,
                         .alt_bc = 9,
                         .alt_de = 10,
                         .alt_hl = 11,
                         .i = 12,
                         .iff = 1,
                         .im = 2,
                         .slice_length = 999999,
                         .mem_read = machine.cpu.mem_read,
                         .last_pc = 0x100};
    // The %s must come out unchanged, so the heading cannot serve as a format string. Flag bits 5
    // and 3 print as dots even when set, as FF shows.
    EXPECT_EQ(stdout_of([&] { z80_print_registers(cpu, "[100%s]\n"); }),
              "[100%s]\n"
              "  AF:01FF[SZ.H.PNC]  BC:0002  DE:0003  HL:0004  IX:0005  PC:FFFE  I:0C  IM:2 \n"
              "  A':0869[.Z.....C]  B':0009  D':000A  H':000B  IY:0006  SP:0007  IFF:1 (99999)\n"
              "            0100 00        NOP\n"
              "    ------> FFFE 1810      JR\t0010H\n"
              "            0000 C9        RET\n");
}

}  // namespace
