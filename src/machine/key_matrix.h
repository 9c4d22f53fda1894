// The key matrix that the main CPU reads on ports 00h-0Fh, and where each KEY88 code lies in it.
#pragma once

#include <array>
#include <cstdint>

#include "machine/key88.h"

constexpr int KEY_ROWS = 16;

/// No keys, but the lines of the joystick: up, down, left, right, button A, button B.
constexpr int KEY_ROW_STICK = 15;

/// Row n answers IN n; a bit is clear while its key is down.
inline std::array<uint8_t, KEY_ROWS> key_scan{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct key_position {
    uint8_t row = 0;
    uint8_t mask = 0;  ///< 0 is nowhere
};

constexpr key_position key_position_at(int row, int column) {
    return {static_cast<uint8_t>(row), static_cast<uint8_t>(1 << column)};
}

void keyboard_set_position(key_position position, bool pressed);

// These take any number, and ignore one that has no position.

/// Only the position that the key has on every keyboard.
void keyboard_set_key(int code, bool pressed);

/// Only what the newer keyboard adds: the key's own position and, for some keys, SHIFT.
void keyboard_set_dedicated_key(int code, bool pressed);

void keyboard_press(int code);
void keyboard_release(int code);
bool keyboard_is_pressed(int code);

void keyboard_release_all();

/// Adds the keys that a matrix without diodes would report besides those that are down.
void keyboard_ghosting();
