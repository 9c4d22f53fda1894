/*
 * Counts two timers down by the time passed to count() and reports their ends through the virtual
 * methods. Set the base before the periods, and the periods before the load bits, since each value
 * is derived once from the one before.
 */
#include "sound/kelda/timer.h"

#include "sound/registers.h"

bool kelda_timer::counter::runs_out(int64_t time) {
    if (left == 0) return false;
    left -= time;
    if (left > 0) return false;
    // The remainder is 0 or negative, so the result lies in 1 to period and never reads as
    // stopped. With a period of 100, 30 left and 250 passed, -220 becomes 80.
    left = period + left % period;
    return true;
}

void kelda_timer::count(int64_t microseconds) {
    if (timera.runs_out(microseconds << 16)) {
        // Called even while the status flag is disabled.
        timer_a();
        if (regtc & TIMER_ENABLE_A) set_status(SOUND_EVENT_TIMER_A);
    }
    // runs_out() must come first in the condition, or a disabled timer B would not count.
    if (timerb.runs_out(microseconds << 12) && (regtc & TIMER_ENABLE_B)) set_status(SOUND_EVENT_TIMER_B);
}

void kelda_timer::set_base(int clock) { timer_step = (int64_t{1'000'000} << 16) / clock; }

void kelda_timer::set_a(uint8_t reg, uint8_t value) {
    regta[reg & 1] = value;
    // Ranges from 1 to 1024 ticks. A running count keeps its old length until it reloads.
    timera.period = (1024 - (regta[0] * 4 + (regta[1] & 3))) * timer_step;
}

void kelda_timer::set_b(uint8_t value) { timerb.period = (256 - value) * timer_step; }

void kelda_timer::set_control(uint8_t value) {
    const uint8_t changed = regtc ^ value;
    regtc = value;
    if (value & TIMER_RESET_A) reset_status(SOUND_EVENT_TIMER_A);
    if (value & TIMER_RESET_B) reset_status(SOUND_EVENT_TIMER_B);
    // Only a change of the load bit acts, so a write that merely resets flags does not restart a
    // running timer.
    if (changed & TIMER_LOAD_A) timera.left = value & TIMER_LOAD_A ? timera.period : 0;
    if (changed & TIMER_LOAD_B) timerb.left = value & TIMER_LOAD_B ? timerb.period : 0;
}

void kelda_timer::stop_timers() { timera.left = timerb.left = 0; }
