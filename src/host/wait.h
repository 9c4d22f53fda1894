// Frame pacing: holds the machine to the host's clock.
#pragma once

#include "range.h"

constexpr value_range WAIT_RATE_RANGE{5, 5000};
constexpr value_range WAIT_SLEEP_MIN_RANGE{0, 1000000};

inline int wait_rate = 100;          ///< percent of real time
inline int no_wait = 0;              ///< `wait_frame` is not called
inline int wait_by_sleep = 1;        ///< else by polling the clock
inline int wait_sleep_min_us = 100;  ///< only kept, and saved with the machine

[[nodiscard]] bool wait_init();

/// Restarts the schedule from now, at `wait_rate`.
void wait_reset();

/// Waits for the end of the frame.
void wait_frame();

/// One pass of a loop that only waits for the user.
void wait_idle();
