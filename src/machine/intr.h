// The main board's interrupt controller, and the timing of all its events. Time is counted in states of the
// main CPU, which runs in slices that end at the next event.
#pragma once

#include <cstdint>

#include "range.h"

constexpr double CLOCK_4MHZ = 3.9936;
constexpr double CLOCK_8MHZ = 7.9872;

constexpr value_range CLOCK_MHZ_RANGE{0.001, 65536};
constexpr value_range VSYNC_FREQ_RANGE{10, 240};
constexpr value_range BOOST_RANGE{1, 100};

inline double cpu_clock_mhz = CLOCK_4MHZ;
inline double sound_clock_mhz = CLOCK_4MHZ;
inline double vsync_freq_hz = 55.4;
inline int boost = 1;  ///< VSYNCs to a real frame, which is one of screen, sound, pacing and input

inline int states_per_vsync = 72086;  ///< at least 1
inline int frame_state_count = 0;     ///< since the VSYNC, without the running slice
inline int boost_frame_index = 0;     ///< VSYNCs since the real frame

enum {
    VRTC_RETRACE = 1,  ///< after the VSYNC
    VRTC_DISPLAY = 2,
    VRTC_FRAME_END = 3,  ///< retrace again, until the VSYNC
};

constexpr value_range CTRL_VRTC_RANGE{0, VRTC_FRAME_END};

inline int ctrl_vrtc = VRTC_RETRACE;

// Each holds its bits of the port, not 1.
inline int intr_level = 0;
inline int intr_priority = 0;
inline int intr_sio_enable = 0;
inline int intr_vsync_enable = 0;
inline int intr_rtc_enable = 0;
inline int intr_sound_enable = 0;

// The pending requests.
inline int RS232C_flag = 0;
inline int VSYNC_flag = 0;
inline int RTC_flag = 0;
inline int SOUND_flag = 0;

void intr_write_level(uint8_t data);    ///< port E4h
void intr_write_enables(uint8_t data);  ///< port E6h

// The main CPU's callbacks.
void intr_update();
int intr_ack();

void intr_reset();

/// Starts all periods afresh; for after a change of a clock or of `vsync_freq_hz`.
void intr_reset_timing();
void intr_set_boost(int factor);

/// The pace of the USART's receiver. With 0 for either, it stands still.
void intr_set_sio_rate(int baud, int character_bits);

/// The period follows `sound_TIMER_A` or `sound_TIMER_B` from the timer's next start or overflow on.
void intr_calc_timer_a();
void intr_calc_timer_b();

// These take effect after the current instruction, when the timers have caught up with it.
void intr_latch_sound_reg(int reg);
void intr_latch_prescaler(int divider);

/// Starts the ADPCM byte clock at `sound2_adpcm_period`.
void intr_set_adpcm_period();

/// The sample ends after so many periods of the byte clock.
void intr_set_adpcm_length(int periods);

/// Reopening the input files after a state load restarts the receiver; this gives it its saved phase again.
void intr_resume_sio();

[[nodiscard]] bool statesave_intr();
[[nodiscard]] bool stateload_intr();
