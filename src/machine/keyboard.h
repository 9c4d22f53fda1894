// The routing of the host's input: through the assignments to the machine, or to the menu or the pause
// screen.
#pragma once

#include <array>

#include "machine/key88.h"
#include "machine/key_matrix.h"
#include "machine/mouse.h"
#include "range.h"

/// Which keys the host's mouse, joystick or cursor keys press.
enum { KEY_MODE_NONE, KEY_MODE_BUILTIN, KEY_MODE_CUSTOM };

constexpr value_range KEY_MODE_RANGE{KEY_MODE_NONE, KEY_MODE_CUSTOM};
constexpr value_range FUNCTION_KEY_RANGE{0, KEY88_COUNT - 1};

constexpr int FUNCTION_KEYS = 20;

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

void keyboard_reset();

/// Puts the settings above into force, on entering MODE_EXEC.
void keyboard_build_assignments();

/// On entering any other mode.
void keyboard_reset_for_menu();

// The host's input. A code is within KEY88_COUNT.
void keyboard_key_event(int code, bool pressed);
void keyboard_button_event(int code, bool pressed);
void keyboard_joystick_event(int code, bool pressed);
void keyboard_mouse_motion(int x, int y, bool absolute);
void keyboard_focus_in_event();
void keyboard_focus_out_event();
void keyboard_quit_event();

/// Once a real frame, after the host's events.
void keyboard_frame_update();

[[nodiscard]] bool statesave_keyboard();
[[nodiscard]] bool stateload_keyboard();
