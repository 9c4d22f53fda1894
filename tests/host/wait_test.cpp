/*
 * Measures the frame pacing of wait_frame on a simulated clock, so that minutes of emulated time
 * pass at once. The file defines SDL_GetTicks and SDL_Delay itself; while `simulated` is set they
 * read and advance clock_us, otherwise they pass the call on to SDL. The fixture switches the
 * simulation on and off, and run_frames adds the work of each frame before waiting. clock_us runs
 * on from test to test, so results are differences and wait_reset must precede a new measurement.
 */
#include "host/wait.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "screen/screen.h"

namespace {

/// While set, this thread's time passes only by sleeping, by looking at the clock and by `work`.
thread_local bool simulated = false;
int64_t clock_us = 0;

template <class Function>
Function* in_sdl(const char* name) {
    // RTLD_NEXT skips the definitions in this program and finds those of the library. A plain
    // lookup could return the replacement, which would then call itself.
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" Uint32 SDL_GetTicks() {
    // Each look costs 10 microseconds, so a loop that polls the clock comes to an end. The
    // conversion to Uint32 wraps at 2^32 ms.
    return simulated ? (clock_us += 10) / 1000 : in_sdl<Uint32()>("SDL_GetTicks")();
}

extern "C" void SDL_Delay(Uint32 ms) {
    if (!simulated) return in_sdl<void(Uint32)>("SDL_Delay")(ms);
    clock_us += int64_t{ms} * 1000;
}

namespace {

class Wait : public testing::Test {
protected:
    Wait() { simulated = true; }
    ~Wait() override { simulated = false; }

    /// The milliseconds that `count` frames take when the host needs `work_ms` for each.
    static double run_frames(int count, int work_ms) {
        const int64_t start = clock_us;
        for (int frame = 0; frame < count; ++frame) {
            clock_us += work_ms * 1000;
            wait_frame();
        }
        return static_cast<double>(clock_us - start) / 1000;
    }
};

TEST_F(Wait, FramesFollowTheSpeedSetting) {
    for (const int sleep : {1, 0}) {
        for (const int percent : {100, 5, 200}) {
            wait_by_sleep = sleep;
            wait_rate = percent;
            wait_reset();
            // 554 frames at 55.4 per second last 10 seconds; at 5% this becomes 200 seconds and at
            // 200% 5 seconds.
            EXPECT_NEAR(run_frames(554, 3), 10'000.0 * 100 / percent, 3) << percent << "%, sleep " << sleep;
        }
    }
}

TEST_F(Wait, KeepsItsPaceWhereTheHostsClockWraps) {
    // Starts 5 seconds before the 32-bit millisecond count wraps, so the wrap falls in the middle
    // of the run.
    clock_us = ((int64_t{1} << 32) - 5'000) * 1000;
    wait_reset();
    EXPECT_NEAR(run_frames(554, 3), 10'000, 3);
}

TEST_F(Wait, CatchesUpAShortDelayAndForgetsALongOne) {
    wait_reset();
    // A frame lasts 1000 / 55.4 = 18.05 ms. The 19 frames after the slow one shorten their waits
    // until all 20 fit the normal total.
    EXPECT_NEAR(run_frames(1, 100) + run_frames(19, 0), 20 * 18.05, 2);

    run_frames(1, 5'000);
    // Making up 5 seconds would take some 277 frames. Instead nine frames pass at about 1 ms each,
    // and then the normal pace returns.
    EXPECT_NEAR(run_frames(9, 0), 9, 1);
    EXPECT_NEAR(run_frames(10, 0), 10 * 18.05, 2);
}

TEST_F(Wait, OneLateFrameInFifteenIsDrawn) {
    wait_reset();
    for (int frame = 1; frame <= 31; ++frame) {
        // 30 ms of work exceed the 18.05 ms of a frame, so each one is late. Frames 15 and 30 are
        // drawn all the same, which keeps the picture moving on a slow host.
        run_frames(1, 30);
        EXPECT_EQ(draw_skip_next, frame % 15 != 0) << "frame " << frame;
    }
    draw_skipped = true;
    wait_reset();
    run_frames(1, 0);
    EXPECT_FALSE(draw_skip_next);
    EXPECT_FALSE(draw_skipped);

    use_autoskip = 0;
    run_frames(3, 30);
    EXPECT_FALSE(draw_skip_next);
}

}  // namespace
