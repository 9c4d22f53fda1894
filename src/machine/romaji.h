// Romaji input: Latin spellings are collected, and their kana typed on the matrix one key after the other.
#pragma once

#include "range.h"

/// Whose spellings are understood.
enum { ROMAJI_TYPE_EGG, ROMAJI_TYPE_MS_IME, ROMAJI_TYPE_ATOK };

constexpr value_range ROMAJI_TYPE_RANGE{ROMAJI_TYPE_EGG, ROMAJI_TYPE_ATOK};

inline int romaji_type = ROMAJI_TYPE_EGG;

/// Puts `romaji_type` into force.
void romaji_init();

/// Abandons what has been spelt and what is still to be typed.
void romaji_reset();

/// Offers a pressed key. KEY88_INVALID when it is taken, else `code`.
[[nodiscard]] int romaji_input(int code);

/// Once a real frame.
void romaji_update();
