/*
 * Saves a CPU between two values of its owner, clears them all, loads them back through the same
 * table and compares. A save with an absurd counter must succeed while its load is refused.
 */
#include "cpu/z80_state.h"

#include <gtest/gtest.h>

#include "support/files.h"

namespace {

TEST(Z80State, RecordLoadsBetweenItsOwnersRowsUnlessACounterIsAbsurd) {
    const temp_dir dir;
    z80_cpu cpu = {.pc = 0xFEDC, .im = 3, .slice_length = 999999, .state_count = 19, .halt_ends_slice = 1};
    int before = 1, after = 2;
    const auto table = z80_state_table({{STATE_TYPE_INT, &before}}, cpu, {{STATE_TYPE_INT, &after}});
    const auto reload = [&] {
        EXPECT_TRUE(statesave_to(dir / "a.sta", [&] { return statesave_table("CPU ", table) == STATE_OK; }));
        // Cleared in between, so the values compared later can only come from the file.
        cpu = {};
        before = after = 0;
        return stateload_from(dir / "a.sta", [&] { return stateload_table("CPU ", table) == STATE_OK; });
    };
    ASSERT_TRUE(reload());
    EXPECT_EQ(
        std::tuple(before, cpu.pc, cpu.im, cpu.slice_length, cpu.state_count, cpu.halt_ends_slice, after),
        std::tuple(1, 0xFEDC, 3, 999999, 19, 1, 2));
    cpu.state_count = std::numeric_limits<int>::max();
    EXPECT_FALSE(reload());
}

}  // namespace
