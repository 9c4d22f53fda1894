// Choosing keys of the machine, for the KEY and MOUSE pages.
#pragma once

#include <span>

#include "menu/builders.h"

constexpr int MENU_KEY_NAME_WIDTH = 6;

/// "(none)" and every key, with its KEY88 code.
menu_choices menu_key_names();

/// The three KEY_MODE choices, and beside them the custom `keys` for as long as those are in use: up, down,
/// left, right and, where they have labels, two buttons.
zeph_widget* menu_key_assignment(const char* none_text, const char* builtin_text, int& mode,
                                 std::span<int> keys, const char* first_button = nullptr,
                                 const char* second_button = nullptr);
