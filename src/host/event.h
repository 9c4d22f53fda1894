// The host's keyboard, mouse, joystick and window events, handed to the machine's keyboard as KEY88 codes.
#pragma once

#include "host/keyconf.h"
#include "host/keymap.h"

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

/// The host key that opens the menu.
const char* event_menu_key_name();
