// The beeper: a square wave of 2400 Hz, and a level that software can toggle to make its own wave.
#pragma once

#include <cstdint>

/// Takes the next mixer channel.
void beep_start(int sample_rate, int level);
void beep_reset();

/// `value` is the whole of port 40h.
void beep_port_write(uint8_t value);
