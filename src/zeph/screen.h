// Writing to the current page of the cell screen, and the hit map that tells which widget is where. Nothing
// is written outside the clip rectangle.
#pragma once

#include <cstdint>

#include "zeph/cell.h"
#include "zeph/widget.h"

struct zeph_style {
    zeph_color foreground = ZEPH_COLOR_TEXT;
    zeph_color background = ZEPH_COLOR_BACKGROUND;
    bool reverse = false;
    bool underline = false;
};

struct zeph_glyph {
    zeph_glyph_source source;
    int address;
};

/// The columns of a text that show, padded with blanks, and the one among them that is flipped as a cursor.
struct zeph_text_view {
    int width = 0;
    int skip = 0;
    int cursor = -1;
};

/// Makes the pages differ in every cell, so that all are drawn.
void zeph_screen_init();

/// Also resets the clip.
void zeph_screen_clear();

void zeph_screen_set_clip(zeph_rect area);
void zeph_screen_reset_clip();
void zeph_screen_set_mouse_mark(zeph_point cell);

void zeph_hitmap_clear();
void zeph_hitmap_put(zeph_rect area, zeph_widget* widget);
zeph_widget* zeph_hitmap_get(zeph_point cell);

/// `code` is a byte or a JIS code, for which the glyph is the left half.
zeph_glyph zeph_glyph_lookup(int code);

void zeph_put_glyph(int x, int y, zeph_style style, zeph_glyph glyph);

/// Always from the font ROM.
void zeph_put_cell(int x, int y, zeph_style style, uint8_t code);

void zeph_put_text(int x, int y, zeph_style style, const zeph_text& text, zeph_text_view view);
void zeph_draw_label(int x, int y, zeph_style style, const zeph_text& text);
