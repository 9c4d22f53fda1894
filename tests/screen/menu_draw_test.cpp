/*
 * Checks the menu drawing against a simple model of the display. The test fills one page with
 * random cells, lets the menu be drawn, and asks expected_pixel about each visible pixel. That
 * function maps the pixel back to a cell and a dot, takes the dots from glyph_line and lets
 * is_foreground apply the cell's flags.
 */
#include "screen/menu_draw.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <bit>

#include "machine/memory.h"
#include "screen/draw.h"
#include "support/emulator.h"
#include "surface.h"
#include "zeph/cell.h"

namespace {

// Bit 7 is the leftmost dot. Where the index uses y / 2, one byte serves two rows; among sources 4
// to 9 an odd one is the right half.
int glyph_line(zeph_cell cell, int y) {
    const int address = cell.address;
    const int half = cell.source % 2;
    if (cell.source == 0) return font_rom[address + y / 2];
    if (cell.source == 1) return kanji_rom[address * 2 + y / 2];
    if (cell.source == 2) return kanji_rom[address * 2 + y];
    if (cell.source == 3) return zeph_logo_bitmap()[address + y * 24];
    if (cell.source <= 7) return kanji_rom[(cell.source >= 6 ? 0x20000 : 0) + address * 2 + y * 2 + half];
    if (cell.source >= 10) return font_rom[y / 2];
    if (y % 2) return 0;
    if (y == 0 || y == 14) return 0xAA;
    return half ? 0x02 : 0x80;
}

bool is_foreground(zeph_cell cell, int line, int x, int y) {
    const bool stroke = line & (0x80 >> x);
    // The underline is applied after reverse, so it stays foreground in a reversed cell; the mouse
    // mark then inverts both.
    return ((stroke != cell.reverse) || (cell.underline && y >= 14)) != cell.mouse_mark;
}

host_pixel expected_pixel(int pixel_x, int pixel_y) {
    // With size 0, pixel 3 maps to frame column 6; with size 2, to column 1.
    const int frame_x = pixel_x * 2 >> screen_size_now;
    const int frame_y = pixel_y * 2 >> screen_size_now;
    const zeph_cell cell = zeph_screen[zeph_screen_page][frame_y / 16 * 80 + frame_x / 8];
    const int x = frame_x % 8;
    const int y = frame_y % 16;
    bool foreground = is_foreground(cell, glyph_line(cell, y), x, y);
    if (screen_size_now == SCREEN_SIZE_HALF) {
        const int line = glyph_line(cell, y) | glyph_line(cell, y + 1);
        const int count = is_foreground(cell, line, x, y) + is_foreground(cell, line, x + 1, y);
        if (count == 1 && half_interp_active) return color_mix_pixel[cell.foreground][cell.background];
        // One foreground dot of the two is enough, but a reversed cell needs both, so that a thin
        // stroke survives in either case.
        foreground = count >= (cell.reverse ? 2 : 1);
    }
    return color_pixel[foreground ? cell.foreground : cell.background];
}

TEST(MenuDraw, ShowsTheCellsThatDifferAtEverySize) {
    test_emulator emulator;
    emulator.start();
    std::mt19937 random(1);
    randomize(kanji_rom, random);
    randomize(font_rom, random);
    const std::pair<int, int> displays[] = {
        {SCREEN_SIZE_FULL, 0}, {SCREEN_SIZE_HALF, 0}, {SCREEN_SIZE_HALF, 1}, {SCREEN_SIZE_DOUBLE, 0}};
    for (const auto& [size, interp] : displays) {
        screen_size = size;
        use_interp = interp;
        graph_resize();
        screen_setup_draw_tables();
        graph_set_palette(random_palette(random));
        for (zeph_cell& cell : zeph_screen[0]) {
            cell = std::bit_cast<zeph_cell>(static_cast<uint32_t>(random()));
            // Keeps the logo index at 699 + 15 * 24 = 1059 or less.
            cell.address %= 700;
        }
        zeph_screen[1] = {};
        zeph_screen[1][0] = zeph_screen[0][0];
        screen_draw_menu();

        const SDL_Surface* display = SDL_GetVideoSurface();
        int wrong = 0;
        for (int y = 0; y < screen_area_height; ++y) {
            const auto* row = static_cast<const host_pixel*>(display->pixels) + y * display->pitch / 2;
            for (int x = 0; x < screen_area_width; ++x) {
                // Cell 0 is equal on both pages, so it must be left undrawn and stay black.
                const bool in_unchanged_cell = x < 4 << size && y < 8 << size;
                wrong += row[x] != (in_unchanged_cell ? black_pixel : expected_pixel(x, y));
            }
        }
        EXPECT_EQ(wrong, 0) << "size " << size << ", interp " << interp;
    }
}

}  // namespace
