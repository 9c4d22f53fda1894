/*
 * Brings the finished cell page to the display, one step at a time. Requests for a palette load or
 * a full redraw are kept as flags until the next step, which uses each one once.
 */
#include "zeph/present.h"

#include <utility>

#include "host/graph.h"
#include "screen/menu_draw.h"
#include "zeph/cell.h"

namespace {

// By `zeph_color`.
constexpr palette_rgb menu_palette_table{{
    {0x00, 0x00, 0x00},  // text
    {0xD6, 0xD6, 0xD6},  // background
    {0xFF, 0xFF, 0xFF},  // light edge
    {0x00, 0x00, 0x00},  // dark edge
    {0x00, 0x00, 0x9C},  // focus
    {0xFF, 0xFF, 0xFF},  // field
    {0x00, 0x00, 0x00},  // logo
    {0xD6, 0xD6, 0xD6},  // logo background
    {0x00, 0x00, 0x00},
    {0xF0, 0xF0, 0xF0},  // slider
    {0xB0, 0xB0, 0xB0},  // trough
    {0x00, 0x00, 0xE0},  // focused bar
    {0xFF, 0x00, 0x00},  // red
    {0x00, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// Starts true, so the first step loads the palette.
bool menu_palette_dirty = true;
bool menu_redraw_all = false;

void screen_menu_set_palette() { graph_set_palette(menu_palette_table); }

}  // namespace

void screen_menu_set_redraw() { menu_redraw_all = true; }
void screen_menu_set_palette_dirty() { menu_palette_dirty = true; }

void screen_menu_draw_step() {
    if (std::exchange(menu_palette_dirty, false)) screen_menu_set_palette();
    if (std::exchange(menu_redraw_all, false)) {
        screen_draw_menu_and_status();
    } else {
        screen_draw_menu();
    }
    // Flips between pages 0 and 1. It comes last, because the drawing above must still find the
    // page just built.
    zeph_screen_page ^= 1;
}
