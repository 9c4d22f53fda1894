// The mouse or joystick on the sound chip's general-purpose port.
#pragma once

#include "range.h"

/// What is plugged in. A JOYMOUSE is the host's mouse acting as a joystick.
enum { MOUSE_MODE_NONE, MOUSE_MODE_MOUSE, MOUSE_MODE_JOYMOUSE, MOUSE_MODE_JOYSTICK };

constexpr int MOUSE_SAMPLE_LIMIT = 127;
constexpr int MOUSE_SERIAL_PHASES = 4;

constexpr value_range MOUSE_MODE_RANGE{MOUSE_MODE_NONE, MOUSE_MODE_JOYSTICK};
constexpr value_range MOUSE_SAMPLE_RANGE{-MOUSE_SAMPLE_LIMIT, MOUSE_SAMPLE_LIMIT};
constexpr value_range MOUSE_PHASE_RANGE{0, MOUSE_SERIAL_PHASES - 1};

inline int mouse_mode = MOUSE_MODE_NONE;

// The pointer in pixels of the 640x400 screen, and its motion that the machine has not had yet.
inline int mouse_x = 0;
inline int mouse_y = 0;
inline int mouse_dx = 0;
inline int mouse_dy = 0;

// The sample that is being sent, a nibble for each strobe.
inline int mouse_serial_phase = 0;
inline int mouse_serial_dx = 0;
inline int mouse_serial_dy = 0;
inline int mouse_strobe_time = 0;  ///< `mouse_clock` at the last strobe

struct mouse_direction {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

void mouse_add_motion(int dx, int dy);

/// Uses the motion up, as the nearest of eight directions.
mouse_direction mouse_take_direction();

/// Puts the joystick's lines or the mouse's buttons on the port.
void mouse_update_port();

/// The main CPU's states since the frame began.
int mouse_clock();

/// On every change of the strobe line, bit 6 of port 40h.
void keyboard_mouse_strobe();
void keyboard_mouse_serial_reset();
