// The serial calendar clock. It keeps no time of its own, only its distance from the host's clock.
#pragma once

#include <array>
#include <cstdint>

inline int calendar_stop = 0;  ///< always read `calendar_stop_time`

/// Year - 1900, month from 0, day, weekday, hour, minute, second.
inline std::array<uint8_t, 7> calendar_stop_time{85, 0, 1, 0, 0, 0, 0};

inline std::array<uint8_t, 7> calendar_reg{};  ///< the 52-bit shift register, low byte first
inline int calendar_data_out = 0;
inline int calendar_offset_sec = 0;

// Both take their input from `port10_data`.
void calendar_shift();
void calendar_command();

void calendar_reset();
