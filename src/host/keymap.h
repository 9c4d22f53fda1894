// Which KEY88 code each key of the host gives.
#pragma once

#include <cstdint>
#include <string>

#include "range.h"

/// Where the meanings of the host's keys come from. With a higher value no key has one.
enum { KEYBOARD_TYPE_FILE, KEYBOARD_TYPE_106, KEYBOARD_TYPE_101 };

constexpr value_range KEYBOARD_TYPE_RANGE{0, 4};

inline int keyboard_type = KEYBOARD_TYPE_106;

/// Builds the tables for `keyboard_type`. The scancodes of a key depend on SDL's video `driver`.
void keymap_init(const std::string& driver);

/// The code for one of SDL's key symbols; KEY88_INVALID for any other number.
int keymap_symbol(int symbol);

/// The same, unless the scancode has a code of its own.
int keymap_key(int symbol, uint8_t scancode);

/// What romaji input is given for a key that gives `code`. A key gives its code with SHIFT and without, but
/// the apostrophe and the braces that romaji input spells with lie on keys of the host's layout, some of them
/// shifted. `code` itself for every other key.
int keymap_spelling(int code, bool shifted);

// The software NumLock.
void event_numlock_on();
void event_numlock_off();
