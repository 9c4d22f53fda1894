/*
 * Checks the loop around the instructions: how a run is cut into slices, when interrupts are
 * accepted and what they cost, how HALT waits, and what undefined codes do. The machine notes the
 * length of a slice when the CPU calls intr_update at its end, and devices steer the run from
 * their callbacks. Most programs are a few bytes followed by zeros, so the expected numbers are
 * largely multiples of a NOP's 4 states.
 */
#include "cpu/z80.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flat_machine.h"
#include "support/assembler.h"
#include "support/console.h"
#include "verbose.h"

using testing::ElementsAre;

namespace {

// Leaves the interrupt enable to the caller, who sets iff or executes EI. With SP at 8000h the
// return address goes to 7FFEh.
void request_interrupt(flat_machine& machine, int mode, int vector) {
    machine.cpu.im = mode;
    machine.cpu.intr_line = 1;
    machine.cpu.sp = 0x8000;
    machine.vector = vector;
}

TEST(Z80Run, CutsTheRequestIntoSlicesOfWholeInstructions) {
    flat_machine machine({});
    machine.cpu.slice_length = 10;
    // Slices of 10 states are rounded up to three NOPs. After 12 + 12 the last 6 states become 8,
    // which makes 32.
    EXPECT_EQ(z80_cpu_run(machine.cpu, 30), 32U);
    // A slice length of 0 still lets one instruction through at a time.
    machine.cpu.slice_length = 0;
    EXPECT_EQ(z80_cpu_run(machine.cpu, 8), 8U);
    EXPECT_THAT(machine.slices, ElementsAre(12, 12, 8, 4, 4));
    // Ten NOPs have run, the last one at address 9.
    EXPECT_EQ(machine.cpu.last_pc, 9);
}

TEST(Z80Run, CountsWaitStatesThatAFetchAdds) {
    flat_machine machine({});
    machine.cpu.fetch = [](uint16_t) -> uint8_t {
        ++flat_machine::current->cpu.state_count;
        return 0;
    };
    EXPECT_EQ(machine.step(), 5U);
}

TEST(Z80Run, DevicesEndTheSliceOrTheRunAfterTheInstruction) {
    flat_machine machine(assemble("nop\n out (0),a\n inc a\n out (0),a\n jr $"));
    machine.cpu.slice_length = 1000;
    // The first output finds no finished slice and ends the current one; by the second a length is
    // recorded, so it stops the run.
    machine.on_output = [&] { machine.slices.empty() ? z80_end_slice() : z80_stop_run(); };
    // A request of 0 sets no limit here. Each half takes 4 + 11 states, and the PC stops at 6, in
    // front of the JR.
    EXPECT_EQ(z80_cpu_run(machine.cpu, 0), 30U);
    EXPECT_THAT(machine.slices, ElementsAre(15, 15));
    EXPECT_EQ(machine.cpu.pc, 6);
}

TEST(Z80Run, ResetRestartsTheProgramAndKeepsTheOwnersSettings) {
    flat_machine machine(assemble("ld a,r\n ld sp,0\n im 2\n ei\n halt"));
    machine.cpu.halt_ends_slice = 1;
    z80_cpu_run(machine.cpu, 100);
    z80_cpu_reset(machine.cpu);
    EXPECT_EQ(machine.cpu.sp, 0xFFFF);
    EXPECT_EQ(machine.cpu.im + machine.cpu.halt, 0);
    EXPECT_EQ(machine.cpu.halt_ends_slice, 1);
    machine.step();
    // R restarted at 0 and has counted the two fetches of LD A,R. PV is clear because the reset
    // also undid the EI.
    EXPECT_EQ(machine.cpu.af, 0x0200 | Z80_FLAG_C);
}

TEST(Z80Interrupt, EachModeActsAndChargesTheNextSlice) {
    const struct {
        int mode, vector, pc, states;
        const char* trace;
    } cases[] = {
        {0, 0, 0x0001, 6, "F0"},
        {0, 1, 0x0001, 9, "F0 WFFFF=FF"},
        {0, 3, 0x0002, 9, "F0 R1"},
        {0, 5, 0x0001, 9, "F0 RFFFF"},
        {0, 9, 0x0001, 13, "F0"},
        {0, 256, 0x0001, 2, "F0"},
        {1, 3, 0x0038, 13, "F0 W7FFF=00 W7FFE=01"},
        {2, 3, 0xABCD, 19, "F0 W7FFF=00 W7FFE=01 R1206 R1207"},
    };
    for (const auto& [mode, vector, pc, states, trace] : cases) {
        SCOPED_TRACE(text_format("IM %d, vector %d", mode, vector));
        flat_machine machine({});
        write_le16(machine.memory, 0x1206, 0xABCD);
        machine.cpu.i = 0x12;
        machine.cpu.iff = 1;
        request_interrupt(machine, mode, vector);
        EXPECT_EQ(machine.step(), 4U);
        EXPECT_EQ(machine.trace, trace);
        EXPECT_EQ(machine.cpu.pc, pc);
        EXPECT_EQ(machine.cpu.iff, 0);
        // One for the NOP and one for the acceptance.
        EXPECT_EQ(machine.cpu.r, 2);
        // The first step returns just the 4 states of the NOP although the interrupt was accepted
        // in it. The charge appears here, as 13 + 4 = 17 in IM 1.
        EXPECT_EQ(machine.step(), states + 4U);
    }
}

TEST(Z80Interrupt, AWithdrawnRequestChangesNothing) {
    flat_machine machine({});
    machine.cpu.iff = 1;
    // The device answers the acknowledge with this value, so the CPU must go on as if the line had
    // been quiet.
    request_interrupt(machine, 1, Z80_NO_INTERRUPT);
    EXPECT_EQ(z80_cpu_run(machine.cpu, 8), 8U);
    EXPECT_EQ(machine.cpu.pc, 2);
    EXPECT_EQ(machine.cpu.iff, 1);
}

TEST(Z80Interrupt, WaitsForTheInstructionAfterEiOrALonePrefix) {
    const struct {
        // After EI at 0 the NOP at 1 still runs, so 2 is pushed. The lone prefixes at 1 and 2 put
        // it off to the NOP at 3, hence 4. With DI nothing is pushed, and 0 is the untouched
        // memory at SP.
        const char* source;
        int return_address;
    } cases[] = {{"ei", 2}, {"ei\n ei", 3}, {"ei\n db 0DDh,0FDh", 4}, {"ei\n halt", 2}, {"ei\n di", 0}};
    for (const auto& [source, return_address] : cases) {
        flat_machine machine(assemble(source));
        machine.cpu.slice_length = 1000;
        request_interrupt(machine, 1, 0);
        z80_cpu_run(machine.cpu, 100);
        EXPECT_EQ(machine.stack_top(), return_address) << source;
        EXPECT_EQ(machine.cpu.halt, 0) << source;
    }
}

TEST(Z80Interrupt, EiAtTheEndOfASliceDelaysARequestThatComesThen) {
    flat_machine machine(assemble("ei"));
    // The request arrives after EI has finished, when the slice is already over, and must still
    // wait for one more instruction.
    machine.cpu.intr_update = [] { request_interrupt(*flat_machine::current, 1, 0); };
    machine.step();
    EXPECT_EQ(machine.cpu.pc, 1);
    machine.step();
    EXPECT_EQ(machine.cpu.pc, 0x38);
}

TEST(Z80Halt, RepeatsItselfAndEndsTheSliceOnlyWhenAsked) {
    flat_machine machine(assemble("halt"));
    machine.cpu.slice_length = 1000;
    z80_cpu_run(machine.cpu, 40);
    machine.cpu.halt_ends_slice = 1;
    z80_cpu_run(machine.cpu, 8);
    machine.cpu.halt_ends_slice = 0;
    // Interrupts are disabled, so the request is not accepted, yet a waiting line also makes HALT
    // end its slice.
    machine.cpu.intr_line = 1;
    z80_cpu_run(machine.cpu, 8);
    EXPECT_THAT(machine.slices, ElementsAre(40, 4, 4, 4, 4));
    EXPECT_EQ(machine.cpu.pc, 0);
    EXPECT_EQ(machine.cpu.halt, 1);
}

TEST(Z80Run, UndefinedCodesOnlyTakeTimeAndAreReported) {
    flat_machine machine({0xED, 0x77, 0xFD, 0xEB});
    machine.cpu.slice_length = 1000;
    machine.cpu.de = 0x1234;
    verbose_z80 = 1;
    EXPECT_EQ(stdout_of([&] { z80_cpu_run(machine.cpu, 16); }),
              "Unrecognized instruction: ED 77 at PC=0000\n"
              "Unrecognized instruction: FD EB at PC=0002\n");
    // The switch is global and would make later tests print.
    verbose_z80 = 0;
    EXPECT_THAT(machine.slices, ElementsAre(12, 4));
    // EB still acts as the plain EX DE,HL, which brings 1234h over from DE.
    EXPECT_EQ(machine.cpu.hl, 0x1234);
    EXPECT_EQ(machine.cpu.r, 4);
}

}  // namespace
