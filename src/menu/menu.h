// The menu: ten pages of settings, shown while the machine stands still.
#pragma once

#include "range.h"

enum { MENU_ENGLISH = 0, MENU_JAPANESE = 1 };
constexpr value_range MENU_LANG_RANGE{MENU_ENGLISH, MENU_JAPANESE};

inline int menu_lang = MENU_JAPANESE;

/// The DISK page shows drive 1 on the other side.
inline int menu_swapdrv = 0;

/// The body of MODE_MENU.
void menu_main();
