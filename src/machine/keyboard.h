// The key matrix, the mouse or joystick on the sound chip's port, and the routing of the host's input to
// the machine, the menu or the pause screen.
#pragma once

#include <array>
#include <cstdint>

#include "machine/key88.h"
#include "range.h"

/// What is plugged into the sound chip's general-purpose port.
enum { MOUSE_MODE_NONE, MOUSE_MODE_MOUSE, MOUSE_MODE_JOYMOUSE, MOUSE_MODE_JOYSTICK };

/// Which keys the host's mouse, joystick or cursor keys press.
enum { KEY_MODE_NONE, KEY_MODE_BUILTIN, KEY_MODE_CUSTOM };

constexpr value_range MOUSE_MODE_RANGE{MOUSE_MODE_NONE, MOUSE_MODE_JOYSTICK};
constexpr value_range KEY_MODE_RANGE{KEY_MODE_NONE, KEY_MODE_CUSTOM};

constexpr int KEY_ROWS = 16;
constexpr int FUNCTION_KEYS = 20;

/// Row n answers IN n; a bit is clear while its key is down. The last row holds the joystick's lines.
inline std::array<uint8_t, KEY_ROWS> key_scan{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline int mouse_mode = MOUSE_MODE_NONE;
inline int mouse_key_mode = KEY_MODE_NONE;
inline int joy_key_mode = KEY_MODE_NONE;
inline int cursor_key_mode = KEY_MODE_NONE;

// The KEY88 codes of KEY_MODE_CUSTOM: up, down, left, right, then the buttons.
inline std::array<int, 6> mouse_key_assign{};
inline std::array<int, 12> joy_key_assign{};
inline std::array<int, 4> cursor_key_assign{};

/// An `fkey_action` or a KEY88 code for F1 to F20, counted from 1.
inline std::array<int, 1 + FUNCTION_KEYS> function_f{};

inline int joy_swap_button = 0;
inline int tenkey_emu = 0;     ///< the digit keys press the keypad
inline int numlock_emu = 0;    ///< a block of letter keys presses the keypad
inline int romaji_active = 0;  ///< letters are spelling kana

// The pointer in pixels of the 640x400 screen, and its motion that the machine has not had yet.
inline int mouse_x = 0;
inline int mouse_y = 0;
inline int mouse_dx = 0;
inline int mouse_dy = 0;

void keyboard_reset();
void keyboard_mouse_serial_reset();

/// Puts the settings above into force, on entering MODE_EXEC.
void keyboard_build_assignments();

/// On entering any other mode.
void keyboard_reset_for_menu();

// The host's input, in KEY88 codes.
void keyboard_key_event(int code, bool pressed);
void keyboard_button_event(int code, bool pressed);
void keyboard_joystick_event(int code, bool pressed);
void keyboard_mouse_motion(int x, int y, bool absolute);
void keyboard_focus_in_event();
void keyboard_focus_out_event();
void keyboard_quit_event();

/// Once a real frame, after the host's events.
void keyboard_frame_update();

/// On every change of the mouse's strobe line, bit 6 of port 40h.
void keyboard_mouse_strobe();

// The matrix itself, past all assignments.
bool keyboard_is_pressed(int code);
void keyboard_press(int code);
void keyboard_release(int code);
void keyboard_release_all();

/// Adds the keys that a matrix without diodes would report besides those that are down.
void keyboard_ghosting();

[[nodiscard]] bool statesave_keyboard();
[[nodiscard]] bool stateload_keyboard();
