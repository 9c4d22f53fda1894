/*
 * Boots the emulator with tiny ROMs for its main and sub CPU and checks how the driver shares time
 * between them under the -cpu settings 0, 1 and 2. Tests start the emulator, then run a mode or
 * some frames, and read progress from DE and PC. What the monitor prints tells which CPU was
 * stepped, traced or stopped.
 */
#include "cpu_driver.h"

#include <gmock/gmock.h>

#include "emu.h"
#include "machine/main_board.h"
#include "machine/sub_board.h"
#include "monitor/breakpoints.h"
#include "support/console.h"
#include "support/emulator.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// Both CPUs count in DE, with two instructions and 16 states a round.
constexpr const char* COUNTER = R"(
        ld de,0
loop:   inc de
        jp loop
)";

// LD takes 3 bytes and IN takes 2, so a PC of 5 means that the link was just read.
constexpr const char* LOOK_AT_THE_LINK_THEN_COUNT = R"(
        ld de,0
        in a,(0FEh)
loop:   inc de
        jp loop
)";

class CpuDriver : public testing::Test {
protected:
    // The ROMs are put in place before the start. The sub CPU counts in each test.
    void start(const char* main_program, const std::vector<std::string>& options) {
        emulator.set_main_rom(main_program);
        emulator.set_sub_rom(COUNTER);
        emulator.start(options);
    }

    // The request comes first, because emu_run_mode acts on it and its output is what gets
    // captured.
    static std::string run(emu_mode way, int instructions = 0) {
        trace_count = instructions;
        emu_request_mode(way);
        return stdout_of(emu_run_mode);
    }

    test_emulator emulator;
};

TEST_F(CpuDriver, SwitchingRunsOneCpuUntilItLooksAtTheLink) {
    start(LOOK_AT_THE_LINK_THEN_COUNT, {"-cpu", "0"});
    EXPECT_THAT(run(EXEC_STEP), testing::StartsWith("[MAIN CPU]\n"));
    EXPECT_EQ(sub_cpu.pc, 0);

    EXPECT_THAT(run(EXEC_TRACE_CHANGE), testing::StartsWith("[SUB CPU]\n"));
    EXPECT_EQ(main_cpu.pc, 5);

    // One LD and ten rounds of two instructions make 21, so DE ends at 10.
    EXPECT_THAT(run(EXEC_TRACE, 21), Not(HasSubstr("[MAIN CPU]")));
    EXPECT_EQ(sub_cpu.de, 10);
    EXPECT_EQ(main_cpu.pc, 5);
    EXPECT_EQ(emu_get_request(), MODE_MONITOR);
}

TEST_F(CpuDriver, LockstepGivesTheDiskUnitItsRoundsAndNoMore) {
    start(LOOK_AT_THE_LINK_THEN_COUNT, {"-cpu", "1", "-cpu1count", "101"});
    EXPECT_THAT(run(EXEC_TRACE, 3), HasSubstr("[SUB CPU]\n"));
    emulator.run_frames(1);
    // The allowance of 101 instructions is one LD and 50 rounds, and the main CPU counts on after
    // it is spent.
    EXPECT_EQ(sub_cpu.de, 50);
    EXPECT_GT(main_cpu.de, 4000);
    EXPECT_THAT(run(EXEC_STEP), Not(HasSubstr("[SUB CPU]")));
    EXPECT_EQ(run(EXEC_TRACE_CHANGE), "command 'trace change' can use when -cpu 0\n");
}

TEST_F(CpuDriver, InParallelEachCpuKeepsItsOwnClock) {
    start(COUNTER, {"-cpu", "2", "-8mhz"});
    emulator.run_frames(5);
    // About 9011 rounds a frame, 45054 in all. DE holds this without wrapping, but would not for 8
    // frames.
    EXPECT_NEAR(main_cpu.de, 5 * 7.9872e6 / 55.4 / 16, 5);
    EXPECT_NEAR(sub_cpu.de, 5 * 3.9936e6 / 55.4 / 16, 5);
    EXPECT_THAT(run(EXEC_STEP), testing::AllOf(HasSubstr("[MAIN CPU]\n"), HasSubstr("[SUB CPU]\n")));
}

TEST_F(CpuDriver, AStopInMidTurnDoesNotLetTheDiskUnitGoFirst) {
    start(LOOK_AT_THE_LINK_THEN_COUNT, {"-cpu", "2", "-cpu2us", "1000"});
    break_point[BREAK_MAIN][0] = {BP_IN, 0xFE};
    // Called once the port breakpoint is in the table; the PC breakpoints further down work
    // without this call.
    main_set_accessors();
    run(EXEC_GO);
    EXPECT_EQ(main_cpu.pc, 5);
    EXPECT_EQ(sub_cpu.pc, 0);
}

TEST_F(CpuDriver, TheSlowestClockStillGetsItsTurns) {
    // A turn this short at this clock is worth less than one instruction, yet the main CPU must
    // get ahead in the end.
    start(COUNTER, {"-cpu", "2", "-cpu2us", "1", "-clock", "0.002"});
    emulator.run_frames(2);
    EXPECT_GT(main_cpu.de, 0);
}

TEST_F(CpuDriver, PcBreakpointsStopEitherCpuAndTheLastOnlyOnce) {
    start(COUNTER, {"-cpu", "2"});
    break_point[BREAK_SUB][BREAK_ONE_SHOT] = {BP_PC, 3};
    EXPECT_THAT(run(EXEC_GO), testing::StartsWith("*** Break at 0003 *** ( SUB[#10] : PC )\n[SUB CPU]\n"));
    // A one-shot breakpoint removes itself when it is hit.
    EXPECT_EQ(break_point[BREAK_SUB][BREAK_ONE_SHOT].kind, BP_NONE);

    break_point[BREAK_MAIN][0] = {BP_PC, 4};
    // The second run starts on the breakpoint itself and has to leave it, go round once and stop
    // there again with DE one higher.
    for (int round = 1; round <= 2; ++round) {
        EXPECT_THAT(run(EXEC_GO), testing::StartsWith("*** Break at 0004 *** ( MAIN[#1] : PC )\n"));
        EXPECT_EQ(main_cpu.de, round);
    }
}

TEST_F(CpuDriver, AnInterruptedTraceShowsNoRegisters) {
    start(COUNTER, {});
    main_cpu.fetch = [](uint16_t address) -> uint8_t {
        // The NOP at 39 still completes, so the PC is 40 and the other 60 instructions of the
        // trace are dropped.
        if (address == 39) emu_request_mode(MODE_PAUSE);
        return 0;
    };
    EXPECT_EQ(run(EXEC_TRACE, 100), "");
    EXPECT_EQ(main_cpu.pc, 40);
    EXPECT_EQ(emu_get_request(), MODE_PAUSE);
}

TEST_F(CpuDriver, ASignalJustBeforeTheRunIsNotLost) {
    start(COUNTER, {});
    emu_request_mode(MODE_QUIT);
    // Starting the CPUs must not wipe out the request made before, so emu_run_mode still sees it
    // and returns false.
    emu_run_cpus();
    EXPECT_FALSE(emu_run_mode());
}

}  // namespace
