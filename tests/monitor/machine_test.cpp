// What the monitor's commands do to the machine, where the console does not show it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "emu.h"
#include "host/graph.h"
#include "machine/intr.h"
#include "machine/main_board.h"
#include "machine/main_io.h"
#include "machine/main_memory.h"
#include "machine/memory.h"
#include "machine/sub_board.h"
#include "monitor/argument.h"
#include "monitor/bank.h"
#include "monitor/monitor.h"
#include "support/console.h"
#include "support/emulator.h"

namespace {

// Captures and drops what the command prints, so the tests judge it by the state of the machine.
void run(const char* line) {
    stdout_of([&] { monitor_run_line(line); });
}

TEST(MonitorBanks, ReachTheirMemoryWhateverIsMapped) {
    test_emulator emulator;
    emulator.start({"-v1s"});
    // The graphics banks share groups of four bytes: KEYWORD_R at 0xC001 is byte 1 * 4 + 1 = 5. An
    // address outside a bank's own window, such as KEYWORD_ROM at 0x9001, lands in main_ram. With
    // highspeed_mode on, KEYWORD_RAM reaches high_ram at the top and KEYWORD_HIGH reaches main_ram
    // instead.
    const struct {
        int bank;
        uint16_t address;
        int highspeed;
        const uint8_t* byte;
    } cases[] = {
        {KEYWORD_MAIN, 0x9000, 0, &main_ram[0x9000]}, {KEYWORD_SUB, 0x7FFF, 0, &sub_memory[0x7FFF]},
        {KEYWORD_ROM, 0x7FFF, 0, &main_rom[0x7FFF]},  {KEYWORD_ROM, 0x9001, 0, &main_ram[0x9001]},
        {KEYWORD_N, 0x0000, 0, n_basic_rom.data()},   {KEYWORD_RAM, 0x0100, 1, &main_ram[0x0100]},
        {KEYWORD_RAM, 0xF100, 0, &main_ram[0xF100]},  {KEYWORD_RAM, 0xF000, 1, high_ram.data()},
        {KEYWORD_HIGH, 0xFFFF, 0, &high_ram[0xFFF]},  {KEYWORD_HIGH, 0xF100, 1, &main_ram[0xF100]},
        {KEYWORD_HIGH, 0xEFFF, 0, &main_ram[0xEFFF]}, {KEYWORD_EXT0, 0x6000, 0, ext_rom.data()},
        {KEYWORD_EXT3, 0x7FFF, 0, &ext_rom[0x7FFF]},  {KEYWORD_EXT2, 0x9002, 0, &main_ram[0x9002]},
        {KEYWORD_B, 0xC000, 0, main_vram.data()},     {KEYWORD_R, 0xC001, 0, &main_vram[5]},
        {KEYWORD_G, 0xFFFF, 0, &main_vram[0xFFFE]},   {KEYWORD_G, 0xBFFF, 0, &main_ram[0xBFFF]},
        {KEYWORD_PCG, 0x0FFF, 0, &pcg_ram[0xFFF]},
    };
    for (const auto& [bank, address, highspeed, byte] : cases) {
        SCOPED_TRACE(std::string(monitor_keyword_name(bank)) + " " + std::to_string(address));
        highspeed_mode = highspeed;
        // Differs from the present value, so a dropped write cannot pass; 0xFF wraps to 0.
        const uint8_t changed = *byte + 1;
        monitor_write_bank(bank, address, changed);
        EXPECT_EQ(*byte, changed);
        EXPECT_EQ(monitor_read_bank(bank, address), changed);
    }
}

TEST(MonitorBreakpoints, OnlyTheWatchedAccessLeavesThePlainRoad) {
    test_emulator emulator;
    emulator.start();
    // Five marks for the main CPU, then five for the sub CPU; x means that a handler other than
    // the plain one is installed.
    const auto tested = [] {
        std::string marks;
        for (const bool plain :
             {main_cpu.fetch == main_read, main_cpu.mem_read == main_read, main_cpu.mem_write == main_write,
              main_cpu.io_read == main_io_in, main_cpu.io_write == main_io_out, sub_cpu.fetch == sub_read,
              sub_cpu.mem_read == sub_read, sub_cpu.mem_write == sub_write, sub_cpu.io_read == sub_in,
              sub_cpu.io_write == sub_out}) {
            marks += plain ? '.' : 'x';
        }
        return marks;
    };
    // The steps build on each other. A break without a number replaces the earlier one of the same
    // CPU, so the marks of the read vanish when the out is set; #2 adds one beside it. A reset
    // keeps the breaks, and a clear affects one CPU only.
    const struct {
        const char* line;
        const char* marks;
    } steps[] = {
        {"break pc 0", ".........."},        {"break read 0", "xx........"},
        {"break out 0", "....x....."},       {"break sub write 0", "....x..x.."},
        {"break sub in 0 #2", "....x..xx."}, {"reset", "....x..xx."},
        {"break clear", ".......xx."},       {"break sub clear #0", ".........."},
    };
    for (const auto& [line, marks] : steps) {
        run(line);
        EXPECT_EQ(tested(), marks) << line;
    }

    use_hsbasic = 1;
    run("reset");
    EXPECT_EQ(main_cpu.fetch, main_fetch);
    EXPECT_EQ(sub_cpu.fetch, sub_read);
}

TEST(MonitorCommands, ResizeCyclesWithinWhatTheDisplayAllows) {
    test_emulator emulator;
    emulator.start();
    // From double the size wraps to half. A request beyond the largest size, as in the last step,
    // also ends at half.
    const struct {
        const char* line;
        int largest;
        int size;
    } steps[] = {
        {"resize", SCREEN_SIZE_DOUBLE, SCREEN_SIZE_DOUBLE},
        {"resize", SCREEN_SIZE_DOUBLE, SCREEN_SIZE_HALF},
        {"resize full", SCREEN_SIZE_DOUBLE, SCREEN_SIZE_FULL},
        {"resize window", SCREEN_SIZE_DOUBLE, SCREEN_SIZE_FULL},
        {"resize double", SCREEN_SIZE_FULL, SCREEN_SIZE_HALF},
    };
    for (const auto& [line, largest, size] : steps) {
        screen_size_max = largest;
        run(line);
        EXPECT_EQ(screen_size_now, size) << line;
    }
}

TEST(MonitorCommands, NewClockTakesEffectAtOnce) {
    test_emulator emulator;
    emulator.start();
    run("set vsync_freq_hz 50");
    run("set cpu_clock_mhz 8");
    // 8,000,000 / 50 = 160,000, without a reset in between.
    EXPECT_EQ(states_per_vsync, 160000);
}

/// Returns the mode that is requested when the pause has ended.
template <int Signal>
emu_mode pause_until() {
    struct sigaction tick {};
    // A signal handler must be a plain function, so the lambda captures nothing and Signal is a
    // template parameter. It raises only while the pause is running and nothing else is requested.
    tick.sa_handler = [](int /*number*/) {
        if (emu_get_mode() == MODE_PAUSE && emu_get_request() == MODE_PAUSE) std::raise(Signal);
    };
    sigaction(SIGALRM, &tick, nullptr);
    emu_request_mode(MODE_PAUSE);
    // Repeats every 5 ms, since the first tick may come before the pause has begun.
    ualarm(5000, 5000);
    emu_run_mode();
    ualarm(0, 0);
    return emu_get_request();
}

TEST(MonitorSignals, EndThePauseAndTerminationOutlastsOtherRequests) {
    test_emulator emulator;
    emulator.start({"-debug"});
    EXPECT_EQ(pause_until<SIGINT>(), MODE_MONITOR);
    EXPECT_EQ(pause_until<SIGTERM>(), MODE_QUIT);

    // MODE_QUIT is already requested; neither SIGINT nor the go command may replace it.
    std::raise(SIGINT);
    run("go");
    EXPECT_FALSE(emu_run_mode());
    EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL) << "a second one ends the process at once";
}

}  // namespace
