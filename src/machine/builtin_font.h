// The 8x8 character sets that stand in for missing font ROMs.
#pragma once

#include <array>
#include <cstdint>

/// 256 characters of 8 rows, with the leftmost dot in bit 7.
using glyph_set = std::array<uint8_t, 256 * 8>;

const glyph_set& builtin_font_katakana();

/// The same, with hiragana in place of the katakana.
const glyph_set& builtin_font_hiragana();
