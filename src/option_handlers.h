// What options do beyond storing a value. Each is an `option_handler`, or the core of a family of them.
#pragma once

#include <string>

/// Receives the numbers that only a handler looks at.
inline int option_arg_dummy = 0;

bool option_follow_clock(const std::string& argument);
bool option_set_baudrate(const std::string& argument);
bool option_round_width(const std::string& argument);
bool option_round_height(const std::string& argument);
bool option_make_version_digit(const std::string& argument);

bool option_set_menu_keys(const std::string& argument);
bool option_set_kanji_keys(const std::string& argument);
bool option_assign_joystick(const std::string& argument);

// False for a name that is unknown.
bool option_set_fkey(int key, const std::string& name);
bool option_set_cursor_key(int index, const std::string& name);
bool option_set_mouse_key(int index, const std::string& name);
bool option_set_joy_key(int index, const std::string& name);

/// Ends the process.
bool option_show_help(const std::string& argument);
bool option_start_in_menu(const std::string& argument);
bool option_start_in_monitor(const std::string& argument);

bool option_resume(const std::string& argument);
bool option_resume_file(const std::string& name);
bool option_resume_force(const std::string& name);
bool option_set_disk_image(const std::string& name);

/// False, with a message, when the name is too long.
bool option_store_file_name(std::string& variable, const std::string& name);
