// The toolkit's screen: 80 x 25 character cells in two pages. The toolkit writes the current page, and the
// menu drawers paint the cells in which it differs from the other one.
#pragma once

#include <array>
#include <cstdint>

constexpr int ZEPH_COLUMNS = 80;
constexpr int ZEPH_ROWS = 25;

/// In dots of the 640x400 frame.
constexpr int ZEPH_CELL_WIDTH = 8;
constexpr int ZEPH_CELL_HEIGHT = 16;

/// Where the dots of a cell come from. Addresses in the kanji ROM count 16-bit words, the others bytes.
enum zeph_glyph_source : uint8_t {
    ZEPH_GLYPH_ANK = 0,         ///< 8x8, in the font ROM
    ZEPH_GLYPH_ROM_GRAPH = 1,   ///< 8x8, in the kanji ROM
    ZEPH_GLYPH_ROM_ANK = 2,     ///< 8x16, in the kanji ROM
    ZEPH_GLYPH_LOGO = 3,        ///< a piece of `zeph_logo_bitmap`
    ZEPH_GLYPH_KANJI_LEFT = 4,  ///< 16x16, in the first half of the kanji ROM
    ZEPH_GLYPH_KANJI_RIGHT = 5,
    ZEPH_GLYPH_KANJI2_LEFT = 6,  ///< 16x16, in the second half
    ZEPH_GLYPH_KANJI2_RIGHT = 7,
    ZEPH_GLYPH_NO_KANJI_LEFT = 8,  ///< the placeholder for a missing kanji ROM
    ZEPH_GLYPH_NO_KANJI_RIGHT = 9,
    ZEPH_GLYPH_STALE = 10,  ///< differs from every cell that the toolkit writes
};

struct zeph_cell {
    uint32_t background : 4;  ///< index into the menu palette
    uint32_t foreground : 4;
    uint32_t reserved : 1;
    uint32_t mouse_mark : 1;  ///< the whole cell is inverted, underline included
    uint32_t reverse : 1;
    uint32_t underline : 1;
    uint32_t source : 4;  ///< a `zeph_glyph_source`
    uint32_t address : 16;

    bool operator==(const zeph_cell&) const = default;
};

/// Row by row.
using zeph_page = std::array<zeph_cell, ZEPH_COLUMNS * ZEPH_ROWS>;

inline std::array<zeph_page, 2> zeph_screen{};
inline int zeph_screen_page = 0;

constexpr int ZEPH_LOGO_COLUMNS = 24;
constexpr int ZEPH_LOGO_ROWS = 3;

/// 192 x 48 dots, `ZEPH_LOGO_COLUMNS` bytes a line, bit 7 leftmost.
using zeph_logo = std::array<uint8_t, ZEPH_LOGO_COLUMNS * ZEPH_LOGO_ROWS * ZEPH_CELL_HEIGHT>;

const zeph_logo& zeph_logo_bitmap();
