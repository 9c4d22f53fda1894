// The text screen, decoded from the rows and attribute areas that the DMAC feeds to the CRTC.
#pragma once

#include <array>
#include <cstdint>

/// Character << 8 | attribute.
using text_cell = uint16_t;

constexpr text_cell CELL_REVERSE = 0x01;
constexpr text_cell CELL_SECRET = 0x02;  ///< never set in a finished page
constexpr text_cell CELL_UPPER_LINE = 0x04;
constexpr text_cell CELL_UNDERLINE = 0x08;
constexpr text_cell CELL_SEMIGRAPHIC = 0x10;
constexpr text_cell CELL_COLOR = 0xE0;

constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;

/// A 40-column screen shows the even cells of each row.
using text_row = std::array<text_cell, TEXT_COLUMNS>;
using text_page = std::array<text_row, TEXT_ROWS>;

inline std::array<text_page, 2> screen_text_buf{};
inline int screen_text_page = 0;  ///< the page that is built and drawn next

/// The page that was drawn last.
inline const text_page& screen_shown_text() { return screen_text_buf[screen_text_page ^ 1]; }

/// Fills page `screen_text_page`.
void screen_build_text_cells();

/// One byte for each dot line, with the leftmost dot in bit 7. A row shows the first 8 or 10.
using cell_pattern = std::array<uint8_t, 16>;

cell_pattern screen_text_cell_pattern(text_cell cell);

/// The palette slot of a cell's dots, 8 to 15.
constexpr int screen_text_cell_slot(text_cell cell) { return 8 + ((cell & CELL_COLOR) >> 5); }
