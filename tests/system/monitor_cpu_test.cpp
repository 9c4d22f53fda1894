// Running, stepping and stopping the CPUs from the monitor.
#include <gmock/gmock.h>

#include "support/assembler.h"
#include "support/disk_image.h"
#include "support/monitor_session.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// Runs alike on both boards.
constexpr const char* ACCESSES = R"(
        ld a,5Ah        ; 0000
        ld (7000h),a    ; 0002
        ld a,(0001h)    ; 0005
        out (70h),a     ; 0008
        in a,(70h)      ; 000A
        jr $            ; 000C
)";

// Holds one of each instruction that a step can enter, repeat or pass over. B starts at 3, so DJNZ
// takes three rounds and leaves B at 0; with C at 4, LDIR then has BC = 4 and repeats too. OR 1 in
// the routine clears the zero flag, so CALL NZ is taken. The routine sits at 0038 to serve both
// the calls and RST 38h.
constexpr const char* DETOURS = R"(
        ld sp,0E000h    ; 0000
        call routine    ; 0003
        ld b,3          ; 0006
        djnz $          ; 0008
        ld c,4          ; 000A
        ldir            ; 000C
        rst 38h         ; 000E
        call nz,routine ; 000F
        neg             ; 0012
        jr $            ; 0014
        org 38h
routine: or 1
        ret
)";

/// Gives the disk controller the command in 4000h for all of the first track, and serves its transfer.
constexpr const char* WHOLE_TRACK = R"(
        ld a,(4000h)
        out (0FBh),a
        ld hl,sectors
        ld b,8
send:   in a,(0FAh)
        rla
        jr nc,send
        ld a,(hl)
        out (0FBh),a
        inc hl
        djnz send
serve:  in a,(0FAh)
        rla
        jr nc,serve
        rla
        jr c,take
        out (0FBh),a
        jr serve
take:   in a,(0FBh)
        jr serve
sectors: db 0, 0, 0, 1, 1, 16, 0Eh, 0FFh
)";

// Both boards get the same program at address 0, so one listing gives the addresses for either
// CPU. The ROM files must be written before the session is made, because the program starts with
// it. A later call with the same home overwrites them.
monitor_session start_with(const temp_dir& home, const char* source,
                           const std::vector<std::string>& arguments = {}) {
    write_file(home / "N88.ROM", assemble(source));
    write_file(home / "N88SUB.ROM", assemble(source));
    return monitor_session(home, arguments);
}

// Takes the four digits after the first "PC:", so the text must contain one. Where a reply shows
// both CPUs this is the first one shown, and a caller who wants the other must cut the text first.
std::string pc_in(const std::string& registers) { return registers.substr(registers.find("PC:") + 3, 4); }

// hit holds the address and access that are reported, pc the register after the stop, and the two
// can differ. A PC breakpoint stops before its instruction, but a read at 0005 is reported once
// the three-byte load there is done, with PC at 0008. The number 10 is decimal, so "read 10"
// watches 000A. A breakpoint without a number of its own takes #1.
TEST(MonitorCpu, EachKindOfBreakpointStopsItsOwnCpu) {
    const struct {
        const char* cpu;
        const char* breakpoint;
        bool memory_wait;
        const char* hit;
        const char* pc;
    } cases[] = {
        {"main", "8 #2", false, "0008 *** ( MAIN[#2] : PC )\n[MAIN CPU]\n", "0008"},
        {"main", "write 0x7000", false, "0005 *** ( MAIN - #1 [ WRITE to 7000H , data = 5AH ]\n", "0005"},
        {"main", "read 5 #3", false, "0005 *** ( MAIN - #3 [ READ from 0005H , data = 3AH ]\n", "0008"},
        {"main", "read 5", true, "0005 *** ( MAIN - #1 [ FETCH from 0005H , data = 3AH ]\n", "0008"},
        {"main", "out 0x70", false, "000a *** ( MAIN - #1 [ OUT to 0070H , data = 5AH ]\n", "000A"},
        {"main", "in 0x70 10", false, "000c *** ( MAIN - #10 [ IN from 0070H , data = 5AH ]\n", "000C"},
        {"sub", "pc 8", false, "0008 *** ( SUB[#1] : PC )\n[SUB CPU]\n", "0008"},
        {"sub", "write 0x7000", false, "0005 *** ( SUB[#1] : WRITE to 7000 )\n", "0005"},
        {"sub", "read 10", false, "000a *** ( SUB[#1] : READ from 000a )\n", "000C"},
        {"sub", "read 10", true, "000a *** ( SUB[#1] : FETCH from 000a )\n", "000C"},
        {"sub", "out 0x70", false, "000a *** ( SUB[#1] : OUT to 0070 )\n", "000A"},
        {"sub", "in 0x70 #4", false, "000c *** ( SUB[#4] : IN from 0070 )\n", "000C"},
    };
    const temp_dir home;
    monitor_session monitor = start_with(home, ACCESSES, {"-cpu", "2"});
    for (const auto& [cpu_name, breakpoint, memory_wait, hit, pc] : cases) {
        const std::string cpu = cpu_name;
        SCOPED_TRACE(cpu + " " + breakpoint);
        // This setting decides whether the read of an opcode is reported as FETCH or as READ, as
        // the paired "read 5" and "read 10" rows show.
        monitor.ask("set memory_wait " + std::to_string(memory_wait));
        monitor.ask("break " + cpu + " " + breakpoint);
        // The session is shared by all cases, so the program has to start again from 0000 each
        // time.
        monitor.ask("reset");
        // The listing runs over addresses that some cases watch, and must not count as an access
        // by the CPU.
        EXPECT_THAT(monitor.ask("disasm " + cpu + " 0"), Not(HasSubstr("Break")));

        EXPECT_THAT(monitor.ask("go"), StartsWith(std::string("*** Break at ") + hit));
        EXPECT_EQ(pc_in(monitor.ask("reg " + cpu)), pc);
        // Breakpoints outlast a reset, so one left set could stop a later case in the wrong place.
        monitor.ask("break " + cpu + " clear 0");
        monitor.ask("break " + cpu + " clear 10");
    }
}

/// Stops at 0004h: a dump there shows the instruction at 0006h, which the CPU never reads.
constexpr const char* SPIN = R"(
        di              ; 0000
        ld sp,0B000h    ; 0001
        jr $            ; 0004
)";

// Callers need the number and not just the presence, because one stop must not be announced twice.
// Searching on from at + 1 keeps the loop from finding the same match again.
int break_lines(const std::string& reply) {
    int count = 0;
    for (size_t at = reply.find("*** Break at"); at != std::string::npos;
         at = reply.find("*** Break at", at + 1)) {
        ++count;
    }
    return count;
}

TEST(MonitorCpu, LookingAtMemoryTripsNoReadBreakpoint) {
    const temp_dir home;
    monitor_session monitor = start_with(home, SPIN);
    monitor.ask("break read 6");

    // The dump shows the instruction after the one at PC, at 0006h, which the CPU never reads.
    const std::string traced = monitor.ask("trace 2");
    EXPECT_EQ(break_lines(traced), 0) << traced;
    EXPECT_EQ(pc_in(traced), "0004");
    // Proves that the dump did reach the watched address; without this, a count of zero would say
    // nothing.
    EXPECT_THAT(traced, HasSubstr("\n            0006 "));
    EXPECT_EQ(break_lines(monitor.ask("step")), 0);
    EXPECT_EQ(break_lines(monitor.ask("disasm 4 #2")), 0);

    monitor.ask("reset");
    monitor.ask("break 4 #2");
    const std::string stopped = monitor.ask("go");
    EXPECT_THAT(stopped, StartsWith("*** Break at 0004 *** ( MAIN[#2] : PC )\n[MAIN CPU]\n"));
    // The breakpoint on reading 0006 is still set here, so a second line would come from the dump
    // printed after the stop.
    EXPECT_EQ(break_lines(stopped), 1) << stopped;

    // Only the PC breakpoint needs clearing. The next line names no number, so it takes #1 and
    // replaces the watch on 0006.
    monitor.ask("break clear #2");
    monitor.ask("break read 3");
    monitor.ask("reset");
    // The counterpart to the zero counts: a read by the CPU itself does stop. LD SP,0B000h lies at
    // 0001 to 0003, low byte first, so 0003 holds B0.
    EXPECT_THAT(monitor.ask("go"),
                AllOf(StartsWith("*** Break at "), HasSubstr("[ READ from 0003H , data = B0H ]")));
}

TEST(MonitorCpu, TheDiskUnitsDumpTripsNoReadBreakpointEither) {
    const temp_dir home;
    monitor_session monitor = start_with(home, SPIN, {"-cpu", "2"});
    monitor.ask("break sub read 6");

    const std::string traced = monitor.ask("trace 4");
    EXPECT_EQ(break_lines(traced), 0) << traced;
    // Must be an ASSERT: without the heading, find would return npos and substr would throw.
    ASSERT_THAT(traced, HasSubstr("[SUB CPU]\n"));
    // Cuts off the main CPU's part, since pc_in reads the first PC it meets.
    const std::string sub = traced.substr(traced.find("[SUB CPU]\n"));
    EXPECT_EQ(pc_in(sub), "0004") << traced;
    EXPECT_THAT(sub, HasSubstr("\n            0006 "));

    monitor.ask("break sub read 3");
    monitor.ask("reset");
    EXPECT_THAT(monitor.ask("go"),
                AllOf(StartsWith("*** Break at "), HasSubstr("( SUB[#1] : READ from 0003 )")));
}

TEST(MonitorCpu, BreakpointsAreSetListedAndCleared) {
    const temp_dir home;
    monitor_session monitor(home);
    // Numbers run from 1 to 10, with or without the #; 0 is accepted only by clear, where it means
    // all. An address of -1 wraps to FFFFH, while a port above FFH is refused. Each refused line
    // leaves the list as it was, which the listing below relies on.
    monitor.expect({
        {"break 0x1234", "set break point MAIN - #1 [ PC : 1234H ]\n"},
        {"break read -1 #2", "set break point MAIN - #2 [ READ : FFFFH ]\n"},
        {"break write 3 3", "set break point MAIN - #3 [ WRITE : 0003H ]\n"},
        {"break in 4 4", "set break point MAIN - #4 [ IN : 04H ]\n"},
        {"break sub out 0xF7 10", "set break point SUB - #10 [ OUT : F7H ]\n"},
        {"break sub 0", "set break point SUB - #1 [ PC : 0000H ]\n"},
        {"break sub clear #0", "clear break point SUB - all\n"},
        {"break 1 11", monitor_refusal(3)},
        {"break 1 #0", monitor_refusal(3)},
        {"break in 0x100", monitor_refusal(3)},
        {"break sub read", monitor_refusal(3)},
        {"break clear 1 2", monitor_refusal(4)},
    });
    EXPECT_THAT(monitor.ask("break"),
                AllOf(StartsWith("  MAIN:\n    #1   PC   reach 1234H\n    #2   READ  from FFFFH\n"
                                 "    #3   WRITE   to 0003H\n    #4   INPUT from 04H\n    #5   -- none --\n"),
                      HasSubstr("  SUB:\n    #1   -- none --\n"), HasSubstr("    #10  OUTPUT  to 00F7H\n")));

    // A clear without a number takes #1 alone. For disks the kind defaults to READ and the number
    // to #1; drive 3 and track 164 lie just past the limits. In "write 1 163 16 2" the third
    // number is the sector and the fourth the breakpoint, so leaving out the sector calls for the
    // # form, as in the diag row.
    monitor.expect({
        {"break clear", "clear break point MAIN - #1\n"},
        {"fbreak 2 40", "set break point - #1 [ READ : D:2 T:40 ]\n"},
        {"fbreak write 1 163 16 2", "set break point - #2 [ WRITE : D:1 T:163 S:16 ]\n"},
        {"fbreak diag 1 0 #10", "set break point - #10 [ DIAG : D:1 T:0 ]\n"},
        {"fbreak 3 0", monitor_refusal(2)},
        {"fbreak 1 164", monitor_refusal(3)},
        {"fbreak 1 0 0xFFFF", monitor_refusal(4)},
    });
    EXPECT_THAT(
        monitor.ask("fbreak"),
        AllOf(StartsWith("  FDC:\n    #1   FDC READ from D:2 T:40\n    #2   FDC WRITE  to D:1 T:163 S:16\n"),
              HasSubstr("    #10  FDC DIAG   in D:1 T:0\n")));
    EXPECT_EQ(monitor.ask("fbreak clear #0"), "clear break point FDC - all\n");
    // A disk breakpoint that is set prints its drive as "D:", so none of them may be left.
    EXPECT_THAT(monitor.ask("fbreak"), Not(HasSubstr("D:")));
}

TEST(MonitorCpu, EachKindOfDiskBreakpointStopsItsOwnCommand) {
    const struct {
        const char* command;
        const char* hit;
    } cases[] = {
        {"0x46", "D:1 T:0 S:3 *** ( Read )\n"},
        {"0x45", "D:1 T:0 S:2 *** ( Write )\n"},
        {"0x42", "D:1 T:0 S:1 *** ( Diag )\n"},
    };
    for (const auto& [command, hit] : cases) {
        // Each command gets its own directory and disk, so nothing that one round writes can reach
        // the next.
        const temp_dir home;
        write_disks(home / "d.d88", {standard_disk("", 1)});
        monitor_session monitor = start_with(home, WHOLE_TRACK, {"d.d88"});
        // All three breakpoints are set in each round, so the one that is hit also shows that the
        // other two stayed quiet. The diag one names no sector and therefore stops at sector 1,
        // the first of the transfer.
        for (const char* line : {"fbreak read 1 0 3 #1", "fbreak write 1 0 2 #2", "fbreak diag 1 0 #3",
                                 "set select_main_cpu 0"}) {
            monitor.ask(line);
        }
        // The program loads its command byte from 4000h, so one program can serve all three
        // commands. It has to be in place before go.
        monitor.ask(std::string("write sub 0x4000 ") + command);
        EXPECT_EQ(monitor.ask("go"), std::string("*** Break at ") + hit);
    }
}

TEST(MonitorCpu, StepsIntoOrOverCallsLoopsAndRestarts) {
    // The first walk names what to pass over. "step jp rep" still enters the call, "step call"
    // runs one round of DJNZ and stays at 0008, and "step jp" runs the loop out to 000A. Even
    // "step all" enters RST 38h. The second walk uses S, which passes over the restart as well and
    // goes from 000E to 000F.
    const std::vector<monitor_exchange> walks[] = {
        {{"s", "0003"},
         {"step jp rep", "0038"},
         {"trace 3", "0008"},
         {"step call", "0008"},
         {"step jp", "000A"},
         {"step all", "000C"},
         {"step call jp", "000C"},
         {"step rep", "000E"},
         {"step all", "0038"},
         {"t", "0038"}},
        {{"S", "0003"},
         {"step call", "0006"},
         {"S", "0008"},
         {"S", "000A"},
         {"S", "000C"},
         {"S", "000E"},
         {"S", "000F"},
         {"S", "0012"},
         {"S", "0014"}},
    };
    const temp_dir home;
    for (const auto& walk : walks) {
        monitor_session monitor = start_with(home, DETOURS);
        // Each expected PC depends on all the lines before it, so a row cannot be moved or dropped
        // alone. "trace 3" goes from 0038 through OR, RET and LD B to 0008, and its reply shows
        // the registers after the last of them.
        for (const auto& [line, pc] : walk) EXPECT_EQ(pc_in(monitor.ask(line)), pc) << line;
        // A PC breakpoint is listed with the word "reach", so stepping over something must leave
        // none behind.
        EXPECT_THAT(monitor.ask("break"), Not(HasSubstr("reach")));
    }

    monitor_session parallel = start_with(home, DETOURS, {"-cpu", "2"});
    parallel.ask("S");
    // With -cpu 2, S enters the call at 0003 instead of passing over it.
    EXPECT_EQ(pc_in(parallel.ask("S")), "0038");
    parallel.expect({
        {"trace change", "command 'trace change' can use when -cpu 0\n"},
        {"trace", "command 'trace change' can use when -cpu 0\n"},
        {"trace -1", monitor_refusal(2)},
        {"trace 1 change", monitor_refusal(3)},
        {"go 0", monitor_refusal(2)},
        {"S 1", monitor_refusal(2)},
    });
    EXPECT_THAT(parallel.ask("trace #1"), HasSubstr("[SUB CPU]\n"));
}

TEST(MonitorCpu, SetsAndShowsRegisters) {
    const temp_dir home;
    monitor_session monitor(home);
    int value = 0;
    for (const char* pair : {"af", "bc", "de", "hl", "ix", "iy", "sp", "af'", "bc'", "de'", "hl'"}) {
        // Each pair gets its own value, AF 0100H up to HL' 0B00H, so registers that were mixed up
        // would show in the listing. The low byte is zero, which leaves all the flags of AF clear.
        monitor.ask(std::string("reg sub ") + pair + " " + std::to_string(++value << 8));
    }
    monitor.expect({
        {"set select_main_cpu 0", ""},
        {"reg pc 0x12345", "[SUB] reg PC <- 12345\n"},
        {"reg i 0x1AB", "[SUB] reg I <- 00AB\n"},
        {"reg iff 7", "[SUB] reg IFF <- 0001\n"},
        {"reg im 3", "[SUB] reg IM <- 0002\n"},
        {"reg im -1", "[SUB] reg IM <- 0002\n"},
        {"reg im 1", "[SUB] reg IM <- 0001\n"},
        {"reg main r -1", "[MAIN] reg R <- 00FF\n"},
        {"reg main halt 256", "[MAIN] reg HALT <- 0001\n"},
        {"reg pc", monitor_refusal(2)},
        {"reg main all", monitor_refusal(3)},
        {"reg all main", monitor_refusal(3)},
    });
    EXPECT_THAT(monitor.ask("reg"),
                StartsWith("[SUB CPU]\n"
                           "  AF:0100[........]  BC:0200  DE:0300  HL:0400  IX:0500  PC:2345  I:AB  IM:1 \n"
                           "  A':0800[........]  B':0900  D':0A00  H':0B00  IY:0600  SP:0700  IFF:1 "));
    EXPECT_EQ(monitor.ask("reg all"), monitor.ask("reg main") + monitor.ask("reg sub"));
}

TEST(MonitorCpu, DisassemblyGoesOnWhereEachCpuLeftOff) {
    const temp_dir home;
    monitor_session monitor = start_with(home, ACCESSES);
    // Turns the operand of the main CPU's first instruction from 5A into 00, so its listing can be
    // told from the sub CPU's.
    monitor.ask("write rom 1 0");
    const auto expect_start = [&](const char* line, const char* start) {
        EXPECT_THAT(monitor.ask(line), StartsWith(start)) << line;
    };
    // The count is in bytes, and an instruction once begun is shown whole: #2 ends at 0002, then
    // #1 shows three bytes and goes on at 0005. Each CPU has its own position. "disasm sub #"
    // resets only that one, so the main CPU still goes on at 0008.
    expect_start("disasm #2", "0000 3E00 ");
    expect_start("disasm sub #1", "0000 3E5A ");
    expect_start("disasm #1", "0002 ");
    expect_start("disasm main #1", "0005 ");
    expect_start("disasm sub #", "disasm addr reset\n");
    expect_start("disasm #1", "0008 ");
    expect_start("disasm sub", "0000 ");
    expect_start("disasm #", "disasm all reset\n");
    expect_start("disasm", "0000 3E00 ");
    expect_start("disasm 10", "000A ");
    EXPECT_EQ(monitor.ask("disasm #1 0"), monitor_refusal(3));
}

TEST(MonitorCpu, ResetTakesAModeAndSwitches) {
    const temp_dir home;
    monitor_session monitor = start_with(home, ACCESSES);
    monitor.ask("trace 2");
    // Two words or two numbers are refused at the second of them. Both refusals must leave the
    // machine alone, with PC still at 0005 where the two traced instructions brought it.
    monitor.expect({{"reset n v2", monitor_refusal(3)}, {"reset 1 2", monitor_refusal(3)}});
    EXPECT_EQ(pc_in(monitor.ask("reg")), "0005");

    // The number is cut to 16 bits, so 0x51234 appears as 00001234H in the settings.
    EXPECT_EQ(monitor.ask("reset 0x51234 v1s"), "");
    EXPECT_EQ(pc_in(monitor.ask("reg")), "0000");
    EXPECT_THAT(monitor.ask("set boot"),
                AllOf(HasSubstr("(boot:3031)     00001234H"), HasSubstr("(boot:3031)     00000001H")));
}

}  // namespace
