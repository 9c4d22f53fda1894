/*
 * Counts CPU states down to the machine's timed events and turns those events into Z80 interrupts.
 * `intr_update` takes the states that have just run, advances the timers, lets them set the
 * interrupt flags, and then derives the interrupt line and the next slice length from what is
 * left. Sound register writes that affect the timers are only latched, and take effect after the
 * elapsed states have been counted. `intr_ack` picks the source by priority, clears its flag and
 * shuts the level until it is written again. A reset or a state load must leave the periods valid
 * before updates go on.
 */
#include "machine/intr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "emu.h"
#include "host/event.h"
#include "host/wait.h"
#include "machine/crtc.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/main_memory.h"
#include "machine/sio.h"
#include "machine/sound_board.h"
#include "screen/screen.h"
#include "sound/sound.h"
#include "state.h"

namespace {

constexpr int NEVER = std::numeric_limits<int>::max();

// Shares of a frame. The little that is left of it is retrace again.
constexpr double RETRACE_SHARE = 0.10669642857142857;
constexpr double DISPLAY_SHARE = 0.8928571428571429;
// Only a placeholder: in `VRTC_FRAME_END` nothing counts it down, and the next vsync overwrites
// it.
constexpr int FRAME_END_COUNTDOWN = 0xFFFF;

constexpr double RTC_SECONDS = 1.0 / 600;
constexpr int MIN_SIO_PERIOD = 100;

// Port E4h.
constexpr uint8_t LEVEL_BITS = 0x07;
constexpr uint8_t LEVEL_ADMIT_ALL = 0x08;

// Port E6h.
constexpr uint8_t ENABLE_RTC = 0x01;
constexpr uint8_t ENABLE_VSYNC = 0x02;
constexpr uint8_t ENABLE_SIO = 0x04;

// Ties a request flag to the number that `intr_ack` hands to the CPU. The same number is compared
// with `intr_level`.
struct intr_source {
    int* flag;
    int number;  ///< admitted by every `intr_level` above it
};

/// By priority.
constexpr intr_source SOURCES[] = {{&RS232C_flag, 0}, {&VSYNC_flag, 1}, {&RTC_flag, 2}, {&SOUND_flag, 4}};

// The settings allow times that no int holds, and periods so short that a countdown falls ever further
// behind.
template <class Number>
int saturate(Number states, int least = std::numeric_limits<int>::min()) {
    // Clamping comes before the cast, because converting a double that no int can hold is
    // undefined.
    return static_cast<int>(std::clamp<Number>(states, least, NEVER));
}

int to_period(double states) { return saturate(states, 1); }

// A repeating countdown. An event is due only when the countdown goes below zero, and the
// overshoot shortens the next period: with period 100 and countdown 30, advancing by 50 gives -20,
// so the event is due and 80 remain. One call reports at most one event; if several periods have
// passed, the countdown stays negative and the following calls catch up.
struct event_timer {
    int period = 0;
    int countdown = 0;

    void start(int states) { period = countdown = states; }

    /// True when the event is due; the next period has then begun.
    bool advance(int states) {
        // The subtraction is done in 64 bits, since a countdown loaded from a state may lie
        // anywhere in the int range.
        countdown = saturate(int64_t{countdown} - states);
        if (countdown >= 0) return false;
        countdown += period;
        return true;
    }
};

event_timer sio;
event_timer vsync;
event_timer rtc;
event_timer timer_a;
event_timer timer_b;
event_timer adpcm_brdy;
event_timer adpcm_eos;

int vrtc_retrace_len = 0;
int vrtc_display_len = 0;
int vrtc_countdown = 0;

// The line's level at the last update, kept to detect a rising edge.
int sound_irq_line = 0;
// Number of the register whose write waits for `intr_apply_sound_latch`; 0 means none. There is
// room for one, so a second write before then would replace the first.
int sound_reg_latch = 0;
int sound_prescaler_latch = 0;
int intr_reserved = 0;

// The serial timer as the state held it. `intr_set_sio_rate` restarts the countdown, and
// `intr_resume_sio` puts it back from here.
event_timer loaded_sio;

/// The states to the nearest event, while an update finds them.
int next_slice = 0;

void bound_slice(int countdown) { next_slice = std::min(next_slice, countdown); }

double cpu_clock_hz() { return cpu_clock_mhz * 1000000; }

int sound_timer_period(int chip_clocks) {
    // Converts sound chip clocks to CPU states. The fraction is dropped before `boost` is applied,
    // so a boosted period is an exact multiple of the normal one.
    return to_period(std::trunc(chip_clocks * (cpu_clock_mhz / sound_clock_mhz)) * boost);
}

void intr_calc_frame_timing() {
    // Both values must stay equal, as `timing_is_consistent` rejects a state in which they differ.
    states_per_vsync = to_period(cpu_clock_hz() / vsync_freq_hz);
    vsync.start(states_per_vsync);
    vrtc_retrace_len = vrtc_countdown = to_period(vsync.period * RETRACE_SHARE);
    vrtc_display_len = to_period(vsync.period * DISPLAY_SHARE);
    rtc.start(to_period(cpu_clock_hz() * RTC_SECONDS));
    frame_state_count = 0;
    boost_frame_index = 0;
}

void intr_frame_end() {
    // With a boost of 3, two emulated frames pass without sound, waiting or host events, and the
    // third does them and sets the index back to 0.
    const bool real_frame = ++boost_frame_index >= boost;
    if (real_frame) {
        boost_frame_index = 0;
        sound_frame_update();
    }
    // Before the host's events, since a hot key may start the frame timing afresh.
    frame_state_count = saturate(int64_t{frame_state_count} - states_per_vsync);
    if (real_frame) {
        if (!no_wait) wait_frame();
        event_update();
        keyboard_frame_update();
    }
    text_dma_wait_count = crtc_rows * crtc_row_bytes;
}

void advance_vrtc(int states) {
    // After the display part the phase rests until `advance_frame` sees the next vsync.
    if (ctrl_vrtc != VRTC_RETRACE && ctrl_vrtc != VRTC_DISPLAY) return;
    vrtc_countdown = saturate(int64_t{vrtc_countdown} - states);
    if (vrtc_countdown >= 0) return;

    if (ctrl_vrtc == VRTC_RETRACE) {
        ctrl_vrtc = VRTC_DISPLAY;
        // Adding keeps the overshoot, so the display part does not start late by the length of a
        // slice.
        vrtc_countdown += vrtc_display_len;
        // The index is 0 only in the first of the boosted frames, so the screen is refreshed once
        // per real frame.
        if (boost_frame_index == 0) screen_vsync_refresh();
    } else {
        ctrl_vrtc = VRTC_FRAME_END;
        vrtc_countdown = FRAME_END_COUNTDOWN;
    }
}

void advance_frame(int states) {
    frame_state_count = saturate(int64_t{frame_state_count} + states);
    // Vsync takes precedence over the phase countdown: it starts the retrace afresh, whatever
    // phase the frame had reached.
    if (vsync.advance(states)) {
        intr_frame_end();
        if (intr_vsync_enable) VSYNC_flag = 1;
        ctrl_vrtc = VRTC_RETRACE;
        vrtc_countdown = vrtc_retrace_len;
    } else {
        advance_vrtc(states);
    }
    bound_slice(vsync.countdown);
    // The leftover countdown of `VRTC_FRAME_END` is not running and must not shorten the slice.
    if (ctrl_vrtc == VRTC_RETRACE || ctrl_vrtc == VRTC_DISPLAY) bound_slice(vrtc_countdown);
}

/// Advances a timer that bounds the next slice.
bool is_due(event_timer& timer, int states) {
    const bool due = timer.advance(states);
    bound_slice(timer.countdown);
    return due;
}

void advance_sound_timers(int states) {
    // A timer that is not loaded is neither advanced nor allowed to bound the slice. The port is
    // told of every overflow, but the flag is set only when enabled, and a masked event leaves it
    // at 0.
    if (sound_LOAD_A && is_due(timer_a, states)) {
        sound_port_timer_over(0);
        if (sound_ENABLE_A) sound_FLAG_A = !sound2_MSK_TA;
    }
    if (sound_LOAD_B && is_due(timer_b, states)) {
        sound_port_timer_over(1);
        if (sound_ENABLE_B) sound_FLAG_B = !sound2_MSK_TB;
    }
}

void advance_adpcm(int states) {
    if (!sound2_FLAG_PCMBSY) return;
    if (is_due(adpcm_brdy, states)) sound2_FLAG_BRDY = !sound2_MSK_BRDY;

    if (!sound2_eos_scheduled) return;
    // `is_due` is not used here, because after the end the timer no longer runs and its fresh
    // countdown would bound the slice for nothing.
    if (adpcm_eos.advance(states)) {
        sound2_FLAG_EOS = !sound2_MSK_EOS;
        sound2_eos_scheduled = 0;
        if (!sound2_repeat) sound2_FLAG_PCMBSY = 0;
    } else {
        bound_slice(adpcm_eos.countdown);
    }
}

/// `scale` gives what becomes of a number of states.
template <class Scale>
void rescale_sound_timers(Scale scale) {
    // Period and countdown are scaled alike, so a running timer keeps the share of its period that
    // has already passed.
    for (event_timer* timer : {&timer_a, &timer_b}) {
        timer->period = saturate(scale(timer->period), 1);
        timer->countdown = saturate(scale(timer->countdown));
    }
}

void apply_prescaler() {
    // Going from a prescaler of 6 to 3 turns a period of 6000 states into 3000. The parameter is
    // 64 bits wide so that the product cannot overflow, and the old prescaler must still be in
    // place here.
    rescale_sound_timers([](int64_t states) { return states * sound_prescaler_latch / sound_prescaler; });
    sound_prescaler = sound_prescaler_latch;
}

void apply_flag_control(uint8_t value) {
    // With the reset bit set, the other bits are ignored and the masks stay as they were.
    if (value & FLAGS_RESET) {
        sound_FLAG_A = sound_FLAG_B = sound2_FLAG_EOS = sound2_FLAG_BRDY = sound2_FLAG_ZERO = 0;
        return;
    }
    sound2_MSK_TA = value & SOUND_EVENT_TIMER_A;
    sound2_MSK_TB = value & SOUND_EVENT_TIMER_B;
    sound2_MSK_EOS = value & SOUND_EVENT_EOS;
    sound2_MSK_BRDY = value & SOUND_EVENT_BRDY;
    sound2_MSK_ZERO = value & SOUND_EVENT_ZERO;
}

void apply_timer_control(uint8_t value) {
    // Only a change from stopped to loaded restarts the countdown; writing the bit again leaves a
    // running timer alone. The old load bits must therefore be tested before they are replaced
    // below.
    if (!sound_LOAD_A && (value & TIMER_LOAD_A)) timer_a.countdown = timer_a.period;
    if (!sound_LOAD_B && (value & TIMER_LOAD_B)) timer_b.countdown = timer_b.period;
    sound_LOAD_A = value & TIMER_LOAD_A;
    sound_LOAD_B = value & TIMER_LOAD_B;
    sound_ENABLE_A = value & TIMER_ENABLE_A;
    sound_ENABLE_B = value & TIMER_ENABLE_B;
    if (value & TIMER_RESET_A) sound_FLAG_A = 0;
    if (value & TIMER_RESET_B) sound_FLAG_B = 0;
}

void apply_irq_enables(uint8_t value) {
    if (sound_board != SOUND_BOARD_II) return;
    sound2_EN_TA = value & SOUND_EVENT_TIMER_A;
    sound2_EN_TB = value & SOUND_EVENT_TIMER_B;
    sound2_EN_EOS = value & SOUND_EVENT_EOS;
    sound2_EN_BRDY = value & SOUND_EVENT_BRDY;
    sound2_EN_ZERO = value & SOUND_EVENT_ZERO;
}

// Runs after the timers have been advanced, so the states already elapsed are counted under the
// old settings. The values come from the register arrays, as the latch holds only the register's
// number.
void intr_apply_sound_latch() {
    if (sound_prescaler_latch) apply_prescaler();
    switch (sound_reg_latch) {
        case SOUND2_REG_FLAG_CONTROL: apply_flag_control(sound2_reg[SOUND2_REG_FLAG_CONTROL]); break;
        case SOUND_REG_TIMER_CONTROL: apply_timer_control(sound_reg[SOUND_REG_TIMER_CONTROL]); break;
        case SOUND_REG_IRQ_ENABLE: apply_irq_enables(sound_reg[SOUND_REG_IRQ_ENABLE]); break;
    }
    sound_prescaler_latch = sound_reg_latch = 0;
}

bool sound_requests_interrupt() {
    return (sound_FLAG_A && sound2_EN_TA) || (sound_FLAG_B && sound2_EN_TB) ||
           (sound2_FLAG_BRDY && sound2_EN_BRDY) || (sound2_FLAG_EOS && sound2_EN_EOS);
}

/// The controller takes the line's rising edge, so a flag that stays set interrupts once.
void follow_sound_line() {
    const bool line = intr_sound_enable && sound_requests_interrupt();
    if (line && !sound_irq_line) SOUND_flag = 1;
    sound_irq_line = line;
}

const intr_source* admitted_source() {
    for (const intr_source& source : SOURCES) {
        // The table's order decides between several pending sources. A level of 2 admits numbers 0
        // and 1, but not the RTC's 2.
        if (*source.flag && intr_level > source.number) return &source;
    }
    return nullptr;
}

void update_intr_line() { main_cpu.intr_line = admitted_source() != nullptr; }

constexpr value_range PERIOD_RANGE{1, NEVER};

/// No slice is longer than this period.
constexpr value_range RTC_PERIOD_RANGE{1, CLOCK_MHZ_RANGE.max * 1000000 * RTC_SECONDS};

const state_table_entry STATE_TABLE[] = {
    {STATE_TYPE_INT, &intr_level, {0, LEVEL_BITS}},
    {STATE_TYPE_INT, &intr_priority},
    {STATE_TYPE_INT, &intr_sio_enable},
    {STATE_TYPE_INT, &intr_vsync_enable},
    {STATE_TYPE_INT, &intr_rtc_enable},
    {STATE_TYPE_DOUBLE, &cpu_clock_mhz, CLOCK_MHZ_RANGE},
    {STATE_TYPE_DOUBLE, &sound_clock_mhz, CLOCK_MHZ_RANGE},
    {STATE_TYPE_DOUBLE, &vsync_freq_hz, VSYNC_FREQ_RANGE},
    {STATE_TYPE_INT, &wait_rate, WAIT_RATE_RANGE},
    {STATE_TYPE_INT, &wait_by_sleep},
    {STATE_TYPE_LONG, &wait_sleep_min_us, WAIT_SLEEP_MIN_RANGE},
    {STATE_TYPE_INT, &frame_state_count},
    {STATE_TYPE_INT, &states_per_vsync, PERIOD_RANGE},
    {STATE_TYPE_INT, &no_wait, FLAG_RANGE},
    {STATE_TYPE_INT, &RS232C_flag},
    {STATE_TYPE_INT, &sio.period, PERIOD_RANGE},
    {STATE_TYPE_INT, &sio.countdown},
    {STATE_TYPE_INT, &VSYNC_flag},
    {STATE_TYPE_INT, &vsync.period, PERIOD_RANGE},
    {STATE_TYPE_INT, &vsync.countdown},
    {STATE_TYPE_INT, &ctrl_vrtc, CTRL_VRTC_RANGE},
    {STATE_TYPE_INT, &vrtc_retrace_len, COUNT_RANGE},
    {STATE_TYPE_INT, &vrtc_countdown},
    {STATE_TYPE_INT, &RTC_flag},
    {STATE_TYPE_INT, &rtc.period, RTC_PERIOD_RANGE},
    {STATE_TYPE_INT, &rtc.countdown},
    {STATE_TYPE_INT, &SOUND_flag},
    {STATE_TYPE_INT, &timer_a.period, COUNT_RANGE},
    {STATE_TYPE_INT, &timer_a.countdown},
    {STATE_TYPE_INT, &timer_b.period, COUNT_RANGE},
    {STATE_TYPE_INT, &timer_b.countdown},
    {STATE_TYPE_INT, &sound_reg_latch, BYTE_RANGE},
    {STATE_TYPE_INT, &sound_prescaler_latch},
    {STATE_TYPE_INT, &adpcm_brdy.period, COUNT_RANGE},
    {STATE_TYPE_INT, &adpcm_brdy.countdown},
    {STATE_TYPE_INT, &adpcm_eos.period, COUNT_RANGE},
    {STATE_TYPE_INT, &adpcm_eos.countdown},
};

// Each of these came with a later version.
const state_table_entry STATE_TABLE_2[] = {{STATE_TYPE_INT, &vrtc_display_len, COUNT_RANGE}};
// Without the saved line level, a sound request already standing at the save would look like a new
// edge after loading.
const state_table_entry STATE_TABLE_3[] = {{STATE_TYPE_INT, &sound_irq_line},
                                           {STATE_TYPE_INT, &intr_reserved}};
const state_table_entry STATE_TABLE_4[] = {{STATE_TYPE_INT, &boost, BOOST_RANGE}};

// The period tables check each value alone; this checks those that depend on each other. A latched
// prescaler of 0 means that none is waiting.
bool timing_is_consistent() {
    return states_per_vsync == vsync.period && vsync.countdown <= vsync.period &&
           (sound_prescaler_latch == 0 || SOUND_PRESCALER_RANGE.contains(sound_prescaler_latch));
}

bool stateload_addition(const char* tag, state_table table, const char* version_without) {
    if (stateload_table(tag, table) == STATE_OK) return true;
    stateload_report_old(version_without);
    return false;
}

void stateload_additions() {
    const bool has_second = stateload_addition("INT2", STATE_TABLE_2, "0.6.0");
    // Each addition is looked for only if the one before it was there, so an older state is
    // reported once, for the first table it lacks.
    const bool has_third = has_second && stateload_addition("INT3", STATE_TABLE_3, "0.6.1");
    const bool has_fourth = has_third && stateload_addition("INT4", STATE_TABLE_4, "0.6.2");
    if (!has_second) {
        // Derived from the loaded vsync period, so the main table must have been read already.
        vrtc_display_len = to_period(vsync.period * DISPLAY_SHARE);
        if (ctrl_vrtc == 0) ctrl_vrtc = VRTC_DISPLAY;
    }
    if (!has_third) {
        // A request that already stands counts as seen, so that it does not interrupt again.
        sound_irq_line = sound_requests_interrupt();
        intr_reserved = 0;
    }
    if (!has_fourth) boost = 1;
}

}  // namespace

void intr_write_level(uint8_t data) {
    // With bit 3 set the low bits do not matter: 0x0B gives level 7, which admits all sources,
    // while 0x03 gives level 3 and keeps out sound.
    intr_priority = data & LEVEL_ADMIT_ALL;
    intr_level = intr_priority ? LEVEL_BITS : data & LEVEL_BITS;
    if (!hsbasic_active) z80_delay_interrupt(main_cpu);
}

void intr_write_enables(uint8_t data) {
    intr_sio_enable = data & ENABLE_SIO;
    intr_vsync_enable = data & ENABLE_VSYNC;
    intr_rtc_enable = data & ENABLE_RTC;
    // Disabling a source also drops its pending request, so enabling it later does not deliver an
    // old one.
    if (!intr_sio_enable) RS232C_flag = 0;
    if (!intr_vsync_enable) VSYNC_flag = 0;
    if (!intr_rtc_enable) RTC_flag = 0;
    main_end_slice();
}

void intr_update() {
    // A fast routine that was cut short, as by a stop request, goes on at the normal speed.
    if (hsbasic_active) main_end_hsbasic();

    const int states = main_cpu.state_count;
    // The RTC period is the upper limit for the slice; the timers below can only shorten it.
    next_slice = rtc.period;

    // The order of the conditions matters: the timer always advances, and the receive tick runs
    // when due even while its interrupt is disabled.
    if (is_due(sio, states) && sio_receive_tick() && intr_sio_enable) RS232C_flag = 1;
    advance_frame(states);
    if (is_due(rtc, states) && intr_rtc_enable) RTC_flag = 1;
    advance_sound_timers(states);
    advance_adpcm(states);
    intr_apply_sound_latch();
    follow_sound_line();

    update_intr_line();
    // A timer that is still catching up has a negative countdown, which becomes a slice of 0.
    main_cpu.slice_length = std::max(next_slice, 0);
    if (emu_get_request() != MODE_EXEC) z80_stop_run();
}

int intr_ack() {
    const intr_source* source = admitted_source();
    if (source) *source->flag = 0;
    update_intr_line();
    // The request may have gone since the line was raised, for instance through
    // `intr_write_enables`.
    if (!source) return Z80_NO_INTERRUPT;
    // Level 0 admits no source, so further interrupts wait until the program writes the level
    // port.
    intr_level = 0;
    return source->number;
}

void intr_reset() {
    intr_level = LEVEL_BITS;
    intr_priority = intr_sio_enable = intr_vsync_enable = intr_rtc_enable = 0;
    RS232C_flag = VSYNC_flag = RTC_flag = SOUND_flag = 0;
    sound_irq_line = intr_reserved = 0;
    intr_reset_timing();
    ctrl_vrtc = VRTC_RETRACE;
}

// The frame timing comes first and starts its own timers. The two sound calculations set only
// periods, so their countdowns are filled in afterwards.
void intr_reset_timing() {
    intr_calc_frame_timing();
    sio_set_timing();
    intr_calc_timer_a();
    intr_calc_timer_b();
    timer_a.countdown = timer_a.period;
    timer_b.countdown = timer_b.period;
}

void intr_set_boost(int factor) {
    factor = std::max(factor, 1);
    if (factor == boost) return;
    // Must be taken before `boost` changes. Going from 2 to 4 doubles both sound timers, matching
    // what `sound_timer_period` gives from then on.
    const double ratio = static_cast<double>(factor) / boost;
    rescale_sound_timers([ratio](int states) { return states * ratio; });
    boost = factor;
    boost_frame_index = 0;
}

void intr_set_sio_rate(int baud, int character_bits) {
    if (baud == 0 || character_bits == 0) {
        sio.start(NEVER);
    } else {
        // States per character: at 4 MHz, 1200 baud and 10 bits, 120 characters a second make
        // 33333 states each. Very high rates are held at `MIN_SIO_PERIOD`.
        sio.start(saturate(cpu_clock_hz() / (static_cast<double>(baud) / character_bits), MIN_SIO_PERIOD));
    }
}

void intr_calc_timer_a() {
    // Only the period changes; a running countdown finishes at its old length. A register value of
    // 1000 with prescaler 6 gives 24 * 6 * 12 = 1728 chip clocks.
    timer_a.period = sound_timer_period((1024 - sound_TIMER_A) * sound_prescaler * 12);
}
void intr_calc_timer_b() {
    timer_b.period = sound_timer_period((256 - sound_TIMER_B) * sound_prescaler * 192);
}

void intr_latch_sound_reg(int reg) {
    sound_reg_latch = reg;
    main_end_slice();
}

void intr_latch_prescaler(int divider) {
    sound_prescaler_latch = divider;
    main_end_slice();
}

// A byte is two samples, and their period is in quarter microseconds.
void intr_set_adpcm_period() { adpcm_brdy.start(to_period(cpu_clock_mhz * 0.25 * 2 * sound2_adpcm_period)); }

void intr_set_adpcm_length(int periods) {
    // Uses the current byte period, so `intr_set_adpcm_period` has to come first.
    adpcm_eos.start(saturate(int64_t{periods} * adpcm_brdy.period, 1));
}

void intr_resume_sio() {
    // If the rate now differs from the saved one, the saved countdown belongs to another period
    // and the fresh one is kept.
    if (sio.period == loaded_sio.period) sio.countdown = loaded_sio.countdown;
}

bool statesave_intr() {
    return statesave_table("INTR", STATE_TABLE) == STATE_OK &&
           statesave_table("INT2", STATE_TABLE_2) == STATE_OK &&
           statesave_table("INT3", STATE_TABLE_3) == STATE_OK &&
           statesave_table("INT4", STATE_TABLE_4) == STATE_OK;
}

bool stateload_intr() {
    // The index is not part of the state, so a loaded machine begins a new group of boosted
    // frames.
    boost_frame_index = 0;
    if (stateload_table("INTR", STATE_TABLE, timing_is_consistent) != STATE_OK) return false;
    loaded_sio = sio;
    stateload_additions();
    return true;
}
