/*
 * Turns the changed cells of the menu into pixels. draw_menu compares the two pages and hands each
 * differing cell to paint_cell, which fetches its lines with glyph_of, applies reverse, underline
 * and mouse mark in decorate, and lets the target write them at its own scale. The cells drawn are
 * gathered in a rectangle, which draw_and_show scales for graph_update_rects. draw_hook_menu holds
 * the drawer in use, so draw_menu_select has to run again when screen_size_now or
 * half_interp_active changes.
 */
#include "screen/menu_draw.h"

#include <array>
#include <cstdint>

#include "bytes.h"
#include "host/graph.h"
#include "machine/memory.h"
#include "screen/draw.h"
#include "screen/draw_target.h"
#include "screen/status.h"
#include "zeph/cell.h"

namespace {

constexpr int UNDERLINE_TOP = 14;

/// One byte for each line of a cell.
using cell_lines = std::array<uint8_t, ZEPH_CELL_HEIGHT>;

/// The dotted frame that stands in for a kanji, in the kanji ROM's layout: two bytes a line.
constexpr auto PLACEHOLDER = [] {
    std::array<uint8_t, 2 * ZEPH_CELL_HEIGHT> bytes{};
    // Only even lines carry dots, so the lower edge lies at ZEPH_CELL_HEIGHT - 2. The lowest set
    // bit of 0xAA is 0x02, so the right side meets the ends of both edges.
    for (int y = 0; y < ZEPH_CELL_HEIGHT; y += 2) {
        const bool edge = y == 0 || y == ZEPH_CELL_HEIGHT - 2;
        bytes[2 * y] = edge ? 0xAA : 0x80;
        bytes[2 * y + 1] = edge ? 0xAA : 0x02;
    }
    return bytes;
}();

cell_lines read_glyph(byte_view memory, size_t first, size_t stride, int repeat = 1) {
    cell_lines lines{};
    for (int y = 0; y < ZEPH_CELL_HEIGHT; ++y) {
        lines[y] = memory[(first + y / repeat * stride) % memory.size()];
    }
    return lines;
}

cell_lines glyph_of(zeph_cell cell) {
    // Addresses in the kanji ROM count words of two bytes. A kanji line is one word, left half
    // first, hence the stride of 2 and the + 1 for right halves.
    const size_t word = size_t{cell.address} * 2;
    switch (cell.source) {
        case ZEPH_GLYPH_ANK: return read_glyph(font_rom, cell.address, 1, 2);
        case ZEPH_GLYPH_ROM_GRAPH: return read_glyph(kanji_rom, word, 1, 2);
        case ZEPH_GLYPH_ROM_ANK: return read_glyph(kanji_rom, word, 1);
        case ZEPH_GLYPH_LOGO: return read_glyph(zeph_logo_bitmap(), cell.address, ZEPH_LOGO_COLUMNS);
        case ZEPH_GLYPH_KANJI_LEFT: return read_glyph(kanji_rom, word, 2);
        case ZEPH_GLYPH_KANJI_RIGHT: return read_glyph(kanji_rom, word + 1, 2);
        case ZEPH_GLYPH_KANJI2_LEFT: return read_glyph(kanji_rom, KANJI_LEVEL_SIZE + word, 2);
        case ZEPH_GLYPH_KANJI2_RIGHT: return read_glyph(kanji_rom, KANJI_LEVEL_SIZE + word + 1, 2);
        case ZEPH_GLYPH_NO_KANJI_LEFT: return read_glyph(PLACEHOLDER, 0, 2);
        case ZEPH_GLYPH_NO_KANJI_RIGHT: return read_glyph(PLACEHOLDER, 1, 2);
        default: return read_glyph(font_rom, 0, 1, 2);
    }
}

/// The foreground dots of line `y`.
uint8_t decorate(zeph_cell cell, int y, uint8_t dots) {
    // The order matters: the underline follows the reversal and so keeps the foreground colour in
    // a reversed cell, while the mouse mark comes last and inverts the underline too.
    if (cell.reverse) dots = ~dots;
    if (cell.underline && y >= UNDERLINE_TOP) dots = 0xFF;
    return cell.mouse_mark ? ~dots : dots;
}

template <class Target>
void paint_cell(zeph_cell cell, host_pixel* out) {
    const dot_vector foreground = dots_all(Target::color(cell.foreground));
    const dot_vector background = dots_all(Target::color(cell.background));
    const cell_lines glyph = glyph_of(cell);
    for (int row = 0; row < ZEPH_CELL_HEIGHT * Target::LINES / 2; ++row, out += window_width) {
        const int y = row * 2 / Target::LINES;
        const uint8_t dots = decorate(cell, y, Target::LINES == 1 ? glyph[y] | glyph[y + 1] : glyph[y]);

        // The strokes of a reversed glyph are its background dots, and those are the ones to keep whole.
        Target::put(out, cell.reverse ? dots_select(Target::cover(~dots), background, foreground)
                                      : dots_select(Target::cover(dots), foreground, background));
    }
}

template <class Target>
draw_rect draw_menu() {
    constexpr int HEIGHT = ZEPH_CELL_HEIGHT * Target::LINES / 2;
    const zeph_page& page = zeph_screen[zeph_screen_page];
    const zeph_page& shown = zeph_screen[zeph_screen_page ^ 1];
    draw_rect drawn;
    for (int y = 0; y < ZEPH_ROWS; ++y) {
        for (int x = 0; x < ZEPH_COLUMNS; ++x) {
            const int index = y * ZEPH_COLUMNS + x;
            if (page[index] == shown[index]) continue;
            paint_cell<Target>(page[index], screen_top + y * HEIGHT * Target::pitch() + x * Target::WIDTH);
            drawn.include({x, y, x + 1, y + 1});
        }
    }
    return drawn;
}

draw_func draw_hook_menu = draw_menu<full_target>;

void draw_and_show(status_mask panes) {
    const draw_rect drawn = draw_hook_menu();
    if (drawn.empty()) return;
    graph_update_rects(drawn.x0 * ZEPH_CELL_WIDTH, drawn.y0 * ZEPH_CELL_HEIGHT, drawn.x1 * ZEPH_CELL_WIDTH,
                       drawn.y1 * ZEPH_CELL_HEIGHT, panes[0], panes[1], panes[2]);
}

}  // namespace

void draw_menu_select() {
    switch (screen_size_now) {
        case SCREEN_SIZE_HALF:
            draw_hook_menu = half_interp_active ? draw_menu<half_interp_target> : draw_menu<half_target>;
            break;
        case SCREEN_SIZE_DOUBLE: draw_hook_menu = draw_menu<double_target>; break;
        default: draw_hook_menu = draw_menu<full_target>; break;
    }
}

void screen_draw_menu() { draw_and_show(STATUS_ALL_FIELDS); }

void screen_draw_menu_and_status() {
    const status_mask fields = status_frame_update(true);
    draw_status_fields(fields);
    draw_and_show(fields);
}
