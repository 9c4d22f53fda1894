/*
 * Checks the pair of parallel interfaces through which the main and sub CPUs talk. Values written
 * on one side are read on the other, and the tests then look at what such an access does to the
 * scheduling: switching CPUs, starting lockstep or printing a warning. The state of the ports and
 * the timing mode are globals, so most expectations depend on the accesses before them.
 */
#include "machine/pio.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "cpu/z80.h"
#include "cpu_driver.h"
#include "support/console.h"
#include "verbose.h"

TEST(Pio, PortsAreWiredCrosswise) {
    pio_reset();
    pio_write_ab(PIO_SIDE_MAIN, PIO_PORT_B, 0x41);
    pio_write_ab(PIO_SIDE_SUB, PIO_PORT_B, 0x42);
    EXPECT_EQ(pio_read_ab(PIO_SIDE_SUB, PIO_PORT_A), 0x41);
    EXPECT_EQ(pio_read_ab(PIO_SIDE_MAIN, PIO_PORT_A), 0x42);
    EXPECT_EQ(pio_read_ab(PIO_SIDE_MAIN, PIO_PORT_B), 0x41) << "an output reads its own latch";

    pio_write_c(PIO_SIDE_MAIN, 0x5A);
    pio_write_control(PIO_SIDE_SUB, 0x0F);
    // The halves of port C are crossed too. The sub side sees the main side's 5 in its low half,
    // and in its high half the 8 from its own bit 7, which control word 0Fh has just set.
    EXPECT_EQ(pio_read_c(PIO_SIDE_SUB), 0x85);
    pio_write_control(PIO_SIDE_MAIN, 0x08);
    // Control word 08h clears bit 4, so 5h becomes 4h. The low half is the sub side's 8.
    EXPECT_EQ(pio_read_c(PIO_SIDE_MAIN), 0x48);

    pio_write_control(PIO_SIDE_MAIN, 0x8A);
    pio_write_control(PIO_SIDE_SUB, 0x92);
    pio_write_ab(PIO_SIDE_MAIN, PIO_PORT_A, 0x43);
    pio_write_c(PIO_SIDE_SUB, 0x06);
    EXPECT_EQ(pio_read_ab(PIO_SIDE_SUB, PIO_PORT_B), 0x43);
    EXPECT_EQ(pio_read_c(PIO_SIDE_MAIN), 0x60) << "the other way round, and cleared by the mode word";
}

TEST(Pio, EverySecondReadOfPortCSwitchesCpus) {
    pio_reset();
    // A switch counts only if the other CPU was selected and the running one was also asked to
    // stop.
    const auto switches = [](pio_side side) {
        const int before = select_main_cpu;
        z80_run_request = 0;
        pio_read_c(side);
        return select_main_cpu != before && z80_run_request == 1;
    };
    EXPECT_TRUE(switches(PIO_SIDE_MAIN));
    EXPECT_TRUE(switches(PIO_SIDE_SUB));
    // The reads are counted for each side separately, so the sub side's read does not disturb the
    // main side's turn. A mode word starts the count anew, which is why the read after 91h
    // switches again.
    EXPECT_FALSE(switches(PIO_SIDE_MAIN));
    EXPECT_TRUE(switches(PIO_SIDE_MAIN));
    pio_write_control(PIO_SIDE_MAIN, 0x91);
    EXPECT_TRUE(switches(PIO_SIDE_MAIN));
    cpu_timing = CPU_TIMING_PARALLEL;
    // Two reads are needed, since one of a pair would switch in the other timing modes.
    EXPECT_FALSE(switches(PIO_SIDE_MAIN) || switches(PIO_SIDE_MAIN));
}

TEST(Pio, OnlyAMainSideThatMayBeWaitingStartsLockstep) {
    cpu_timing = CPU_TIMING_LOCKSTEP;
    for (const pio_side side : {PIO_SIDE_MAIN, PIO_SIDE_SUB}) {
        pio_reset();
        // The other side leaves a byte first, so the first read of port A finds something new and
        // only the second looks like waiting.
        pio_write_ab(side == PIO_SIDE_MAIN ? PIO_SIDE_SUB : PIO_SIDE_MAIN, PIO_PORT_B, 1);
        const struct {
            std::function<void()> access;
            bool first, second;
        } cases[] = {
            {[&] { pio_read_ab(side, PIO_PORT_A); }, false, true},
            {[&] { pio_write_ab(side, PIO_PORT_B, 0); }, false, true},
            {[&] { pio_read_c(side); }, true, false},
            {[&] { pio_write_c(side, 0); }, true, true},
            {[&] { pio_write_control(side, 0x09); }, true, true},
        };
        for (const auto& [access, first, second] : cases) {
            for (const bool starts : {first, second}) {
                // The count is cleared before each access, so a value left by an earlier one
                // cannot pass for a start.
                dual_cpu_count = 0;
                access();
                EXPECT_EQ(dual_cpu_count, starts && side == PIO_SIDE_MAIN ? CPU_1_COUNT : 0);
            }
        }
    }
}

TEST(Pio, WarnsOfBrokenHandshakes) {
    pio_reset();
    verbose_pio = 1;
    const std::string warnings = stdout_of([] {
        pio_write_ab(PIO_SIDE_MAIN, PIO_PORT_B, 1);
        pio_read_ab(PIO_SIDE_SUB, PIO_PORT_A);
        pio_read_ab(PIO_SIDE_SUB, PIO_PORT_A);
        pio_write_ab(PIO_SIDE_MAIN, PIO_PORT_A, 1);
        // Bits 5 and 6 of D1h select mode 2 for port A, which is reported because it is not 0.
        pio_write_control(PIO_SIDE_MAIN, 0xD1);
    });
    EXPECT_EQ(warnings,
              "PIO Read continuously : side = S : port = A\n"
              "PIO AB Write PORT Mismatch : side = M : port = A\n"
              "PIO Write to READ-PORT : side = M : port = A\n"
              "PIO mode A & CH not 0 : side = M : mode = 2\n");
}
