// The sound board as the main CPU sees it: ports 44h-47h, or A8h-ADh in the second position. It keeps a
// shadow of every register, answers all reads itself, and hands each write on to the chip that plays.
#pragma once

#include <array>
#include <cstdint>

#include "range.h"
#include "sound/registers.h"

constexpr int SOUND_BOARD_I = 0;   ///< YM2203
constexpr int SOUND_BOARD_II = 1;  ///< YM2608
constexpr value_range SOUND_BOARD_RANGE{SOUND_BOARD_I, SOUND_BOARD_II};
inline int sound_board = SOUND_BOARD_I;

constexpr int SOUND_PORTS_44_45 = 0x01;
constexpr int SOUND_PORTS_46_47 = 0x02;
constexpr int SOUND_PORTS_A8_AD = 0x04;

/// The ports at which a board answers.
inline int sound_port_mask = 0;

inline std::array<uint8_t, 256> sound_reg{};
inline std::array<uint8_t, 256> sound2_reg{};

constexpr value_range SOUND_TIMER_A_RANGE{0, 1023};
constexpr value_range SOUND_TIMER_B_RANGE{0, 255};
constexpr value_range SOUND_PRESCALER_RANGE{2, 6};

inline int sound_TIMER_A = 0;
inline int sound_TIMER_B = 0;
inline int sound_prescaler = 6;

// The event timing counts the timers and the ADPCM unit, and keeps these switches: all but 0 is on.
inline int sound_LOAD_A = 0;
inline int sound_LOAD_B = 0;
inline int sound_ENABLE_A = 0;
inline int sound_ENABLE_B = 0;
inline int sound_FLAG_A = 0;
inline int sound_FLAG_B = 0;

inline int sound2_MSK_TA = 0;
inline int sound2_MSK_TB = 0;
inline int sound2_MSK_EOS = 0;
inline int sound2_MSK_BRDY = 0;
inline int sound2_MSK_ZERO = 0;

// Board I has no register for these, so its timers must be enabled from the start.
inline int sound2_EN_TA = SOUND_EVENT_TIMER_A;
inline int sound2_EN_TB = SOUND_EVENT_TIMER_B;
inline int sound2_EN_EOS = 0;
inline int sound2_EN_BRDY = 0;
inline int sound2_EN_ZERO = 0;

inline int sound2_FLAG_EOS = 0;
inline int sound2_FLAG_BRDY = 0;
inline int sound2_FLAG_ZERO = 0;
inline int sound2_FLAG_PCMBSY = 0;

inline int sound2_repeat = 0;
inline int sound2_eos_scheduled = 0;

/// The time of one ADPCM sample, in quarter microseconds.
constexpr value_range SOUND2_ADPCM_PERIOD_RANGE{0, 0x48 << 16};
inline int sound2_adpcm_period = 0;

void sound_board_reset();

void sound_out_44(uint8_t value);
void sound_out_45(uint8_t value);
void sound_out_46(uint8_t value);
void sound_out_47(uint8_t value);

uint8_t sound_in_44();
/// `second_position` is true for port A9h.
uint8_t sound_in_45(bool second_position);
uint8_t sound_in_46();
uint8_t sound_in_47();

[[nodiscard]] bool statesave_sound();
[[nodiscard]] bool stateload_sound();

/// Gives the chip the registers of a loaded state.
void sound_board_restore();
