#include "host/wait.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "screen/screen.h"
#include "verbose.h"

namespace {

/// Frames a second for each percent of `wait_rate`.
constexpr double FRAMES_PER_PERCENT = 0.554;

/// After so many late frames in a row, the backlog is given up.
constexpr int LATE_LIMIT = 10;

/// Of so many late frames in a row, one is drawn.
constexpr int SKIP_LIMIT = 15;

constexpr uint32_t IDLE_MS = 20;

int64_t wait_interval_us = 0;
int64_t wait_next_us = 0;
int wait_late_count = 0;
int wait_skip_count = 0;

/// SDL's clock, carried on past the 49 days after which it wraps.
int64_t now_us() {
    static int64_t milliseconds = 0;
    milliseconds += static_cast<uint32_t>(SDL_GetTicks() - milliseconds);
    return milliseconds * 1000;
}

/// False when the frame is late. Even then the host gets a moment for its other work.
bool wait_for_deadline() {
    const int64_t left_ms = (wait_next_us - now_us()) / 1000;
    if (left_ms <= 0) {
        SDL_Delay(1);
        return false;
    }
    if (wait_by_sleep) {
        SDL_Delay(left_ms);
    } else {
        while (now_us() <= wait_next_us) continue;
        SDL_Delay(1);
    }
    return true;
}

void update_autoskip(bool on_time) {
    draw_skip_next = !on_time && ++wait_skip_count < SKIP_LIMIT;
    if (draw_skip_next) return;

    wait_skip_count = 0;
    if (std::exchange(draw_skipped, false) || !on_time) screen_reset_frame_count();
}

}  // namespace

bool wait_init() {
    if (!SDL_WasInit(SDL_INIT_TIMER) && SDL_InitSubSystem(SDL_INIT_TIMER) != 0) {
        if (verbose_wait) std::printf("Error Wait (SDL)\n");
        return false;
    }
    // The clock and the delays work on without it, and its thread would wake the host every millisecond.
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    wait_reset();
    return true;
}

void wait_reset() {
    wait_late_count = 0;
    wait_interval_us = static_cast<int64_t>(1000000 / (wait_rate * FRAMES_PER_PERCENT));
    wait_next_us = now_us() + wait_interval_us;
}

void wait_frame() {
    const bool on_time = wait_for_deadline();
    wait_next_us += wait_interval_us;

    if (on_time) {
        wait_late_count = 0;
    } else if (++wait_late_count >= LATE_LIMIT) {
        wait_reset();
    }
    if (use_autoskip) update_autoskip(on_time);
}

void wait_idle() { SDL_Delay(IDLE_MS); }
