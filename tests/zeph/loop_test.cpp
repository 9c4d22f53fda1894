/*
 * Steps the toolkit's main loop round by round on a started emulator and checks what the rounds do
 * to a held mouse button, the blinking cursor and the dots on the host's surface. Most tests
 * prepare widgets or events first and then call run_rounds(), whose exact counts pin down the
 * timing.
 */
#include "fixture.h"
#include "host/graph.h"
#include "support/emulator.h"

namespace {

class ZephLoop : public toolkit_test {
protected:
    ZephLoop() { emulator.start(); }

    static void run_rounds(int count) {
        for (int round = 0; round < count; ++round) ASSERT_TRUE(zeph_main_round());
    }

    // The top left dot of a cell on the host's surface.
    static host_pixel pixel(int x) { return screen_top[x * ZEPH_CELL_WIDTH]; }

    test_emulator emulator;
};

TEST_F(ZephLoop, AQuitBeforeTheLoopStartsEndsThatVisitOnly) {
    // Closes the fixture's toolkit, so that the request comes before zeph_init() and must survive
    // it. The grey dot shows that the short visit still painted the window.
    zeph_term();
    zeph_request_quit();
    zeph_init();
    zeph_main();
    EXPECT_EQ(pixel(0), graph_pixel({0xD6, 0xD6, 0xD6}));
    open();
    EXPECT_TRUE(zeph_main_round());
}

TEST_F(ZephLoop, AHeldClickPagesUntilTheSliderHasPassedTheMouse) {
    zeph_widget* bar = add_scale(0, 0, 100, 52);
    toolkit_hold({14, 0});
    // The click pages by 10 at once, and the repeat comes in the sixth round. At 30 the slider has
    // reached the mouse, and 18 more rounds change nothing.
    run_rounds(5);
    EXPECT_EQ(zeph_adjustment_get_value(bar), 10);
    run_rounds(1);
    EXPECT_EQ(zeph_adjustment_get_value(bar), 20);
    for (int step = 0; step < 3; ++step) {
        run_rounds(6);
        EXPECT_EQ(zeph_adjustment_get_value(bar), 30);
    }
}

TEST_F(ZephLoop, RunningOutOfMemoryTakesTheFatalExit) {
    zeph_widget* bar = add_scale(0, 0, 100, 52);
    toolkit_hold({40, 0});
    zeph_signal_connect(bar, "value_changed", [] { throw std::bad_alloc(); });
    // The loop runs in a child process, so its exit does not end the test program.
    EXPECT_EXIT(zeph_main(), testing::ExitedWithCode(255), "message = memory exhoused");
}

TEST_F(ZephLoop, TheCursorBlinksAndTheMouseMarkFollowsTheMouse) {
    const host_pixel ink = graph_pixel({0x00, 0x00, 0x9C});
    const host_pixel field = graph_pixel({0xFF, 0xFF, 0xFF});
    zeph_widget_set_focus(add(zeph_entry_new()));
    run_rounds(20);
    EXPECT_EQ(pixel(0), ink);
    run_rounds(1);
    EXPECT_EQ(pixel(0), field);
    // The cursor changes every 21 rounds: gone in round 21, back in round 42.
    run_rounds(21);
    EXPECT_EQ(pixel(0), ink);

    zeph_set_mouse_cursor(true);
    for (const int x : {3, 4}) {
        zeph_event_mouse_motion(x * ZEPH_CELL_WIDTH, 0);
        run_rounds(1);
        EXPECT_EQ(pixel(x), ink);
        EXPECT_EQ(pixel(x - 1), field);
    }
}

TEST_F(ZephLoop, AFullRedrawPaintsUnchangedCellsAgain) {
    run_rounds(1);
    // Spoils the dot behind the toolkit's back; without the request the cell would count as
    // unchanged and stay black.
    screen_top[0] = black_pixel;
    zeph_request_full_redraw();
    run_rounds(1);
    EXPECT_EQ(pixel(0), graph_pixel({0xD6, 0xD6, 0xD6}));
}

}  // namespace
