// The host's keyboard, mouse, joystick and window events, handed to the machine's keyboard as KEY88 codes.
#pragma once

#include <string>

#include "range.h"

/// Where the meanings of the host's keys come from. With a higher value no key has one.
enum { KEYBOARD_TYPE_FILE, KEYBOARD_TYPE_106, KEYBOARD_TYPE_101 };

constexpr value_range KEYBOARD_TYPE_RANGE{0, 4};

inline int keyboard_type = KEYBOARD_TYPE_106;
inline std::string keyconf;  ///< the file to read in place of keyconf.ini, if not empty

/// Also gives F11 to the status line and F12 to the menu.
void event_init_key_tables();

/// Handles everything that has happened since the last call.
void event_update();

/// Sets the keyboard and the pointer up for the current mode.
void event_switch_mode();

/// True when the first joystick is open.
bool event_joystick_init();

/// In pixels of the 640x400 screen.
void event_get_mouse_pos(int& x, int& y);

// The software NumLock.
void event_numlock_on();
void event_numlock_off();

/// The host key that opens the menu.
const char* event_menu_key_name();
