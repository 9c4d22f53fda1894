/*
 * Writes glyphs into the current one of two cell pages and keeps the hit map beside it. Text goes
 * character by character through the glyph lookup into single cells, and the same clip cuts cells
 * and hit areas. The init must run first; a clear then starts each new picture and opens the clip
 * to the whole screen.
 */
#include "zeph/screen.h"

#include <algorithm>

#include "machine/memory.h"

namespace {

constexpr zeph_rect WHOLE_SCREEN{0, 0, ZEPH_COLUMNS, ZEPH_ROWS};

// Stands for the right half of a character whose left half is scrolled out.
constexpr uint8_t CUT_CHARACTER = 0x8E;

struct hit_area {
    zeph_rect area;
    zeph_ref widget;
};

zeph_rect zeph_clip = WHOLE_SCREEN;

// Later areas cover earlier ones.
std::vector<hit_area> zeph_hitmap;

// Areas that don't meet give a size of zero or less: columns 0 to 4 and 8 to 11 give a width of 5
// - 8 = -3. Callers must allow for that.
zeph_rect intersection(zeph_rect a, zeph_rect b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.width, b.x + b.width) - x, std::min(a.y + a.height, b.y + b.height) - y};
}

// Has no bounds check; callers test the position against the clip or the screen first.
zeph_cell& cell_at(int x, int y) { return zeph_screen[zeph_screen_page][y * ZEPH_COLUMNS + x]; }

// The ROM's address lines take the bits of the JIS code in an order of their own, and in another for the
// symbols and the last rows of level 2.
zeph_glyph kanji_glyph(int jis) {
    // For 0x2121, low is 1 and middle 0x20, which makes symbol 0x1210. For 0x3021, in_row is
    // 0x2008, and with the row bits 0x1000 the address becomes 0x6010.
    const int low = jis & 0x1F;
    const int middle = jis & 0x60;
    const int symbol = ((middle << 3 | low) << 3 | (jis & 0x0700)) << 1;
    const int in_row = (middle << 5 | low) << 3;
    if (jis < 0x3000) return {ZEPH_GLYPH_KANJI_LEFT, symbol};
    if (jis < 0x5000) return {ZEPH_GLYPH_KANJI_LEFT, (in_row | (jis & 0x1F00)) << 1};
    if (jis < 0x7000) return {ZEPH_GLYPH_KANJI2_LEFT, (in_row | (jis & 0x0F00)) << 1 | (jis & 0x2000)};
    return {ZEPH_GLYPH_KANJI2_LEFT, symbol};
}

zeph_glyph font_glyph(int code) { return {ZEPH_GLYPH_ANK, code * 8}; }

zeph_glyph right_half(const zeph_char& character) {
    if (character.code <= UINT8_MAX) return font_glyph(' ');
    const zeph_glyph left = zeph_glyph_lookup(character.code);
    // Relies on each right-half source following its left half in the enumeration; the address is
    // the same.
    return {static_cast<zeph_glyph_source>(left.source + 1), left.address};
}

}  // namespace

void zeph_screen_init() {
    zeph_cell stale{};
    stale.source = ZEPH_GLYPH_STALE;
    zeph_screen[1].fill(stale);
    // The page is chosen before the clear, which works on the current one and so leaves the stale
    // page alone.
    zeph_screen_page = 0;
    zeph_screen_clear();
}

void zeph_screen_clear() {
    zeph_cell empty{};
    empty.background = ZEPH_COLOR_BACKGROUND;
    zeph_screen[zeph_screen_page].fill(empty);
    zeph_screen_reset_clip();
}

// Kept within the screen, so a position inside the clip is also a valid cell.
void zeph_screen_set_clip(zeph_rect area) { zeph_clip = intersection(area, WHOLE_SCREEN); }
void zeph_screen_reset_clip() { zeph_clip = WHOLE_SCREEN; }

void zeph_screen_set_mouse_mark(zeph_point cell) {
    if (WHOLE_SCREEN.contains(cell)) cell_at(cell.x, cell.y).mouse_mark = 1;
}

void zeph_hitmap_clear() { zeph_hitmap.clear(); }

void zeph_hitmap_put(zeph_rect area, zeph_widget* widget) {
    // Parts that are scrolled out of view take no clicks, and an area wholly outside isn't
    // entered.
    area = intersection(area, zeph_clip);
    if (area.width > 0 && area.height > 0) zeph_hitmap.push_back({area, widget});
}

zeph_widget* zeph_hitmap_get(zeph_point cell) {
    // Searched from the back, so the widget drawn last wins.
    const auto found = std::find_if(zeph_hitmap.rbegin(), zeph_hitmap.rend(),
                                    [cell](const hit_area& hit) { return hit.area.contains(cell); });
    return found == zeph_hitmap.rend() ? zeph_ref{} : found->widget;
}

zeph_glyph zeph_glyph_lookup(int code) {
    if (code > UINT8_MAX) {
        return kanji_rom_present ? kanji_glyph(code) : zeph_glyph{ZEPH_GLYPH_NO_KANJI_LEFT, 0};
    }
    if (!kanji_rom_present) return font_glyph(code);
    const bool letter = (code >= 0x20 && code <= 0x7F) || (code >= 0xA0 && code <= 0xDF);
    // Letters take 8 bytes each from address 0, so 0x41 lies at 0x208. The other codes start from
    // 0x200 in steps of 4, so 0x80 lies at 0xA00.
    return letter ? zeph_glyph{ZEPH_GLYPH_ROM_ANK, code * 8}
                  : zeph_glyph{ZEPH_GLYPH_ROM_GRAPH, (0x200 + code) * 4};
}

void zeph_put_glyph(int x, int y, zeph_style style, zeph_glyph glyph) {
    // The mouse mark isn't among the fields set below, so writing a glyph keeps it.
    if (!zeph_clip.contains({x, y})) return;
    zeph_cell& cell = cell_at(x, y);
    cell.background = style.background;
    cell.foreground = style.foreground;
    cell.reverse = style.reverse;
    cell.underline = style.underline;
    cell.source = glyph.source;
    cell.address = glyph.address;
}

void zeph_put_cell(int x, int y, zeph_style style, uint8_t code) {
    zeph_put_glyph(x, y, style, font_glyph(code));
}

void zeph_put_text(int x, int y, zeph_style style, const zeph_text& text, zeph_text_view view) {
    // Tests the row alone, using a column that is inside the clip; columns are tested cell by
    // cell.
    if (!zeph_clip.contains({zeph_clip.x, y})) return;
    const int end = view.skip + view.width;
    const auto put = [&](int column, bool under_cursor, zeph_glyph glyph) {
        zeph_style look = style;
        // The cursor flips the style, so on reversed text it shows as normal.
        look.reverse = style.reverse != under_cursor;
        if (column >= view.skip && column < end) zeph_put_glyph(x + column - view.skip, y, look, glyph);
    };
    int column = 0;
    for (const zeph_char& character : text.chars()) {
        const bool under_cursor = column == view.cursor;
        put(column, under_cursor, zeph_glyph_lookup(character.code));
        if (character.width == 2) {
            // With a skip of 1, a wide character at columns 0 and 1 loses its left half, and the
            // cut sign stands in the first visible cell.
            put(column + 1, under_cursor,
                column < view.skip ? zeph_glyph_lookup(CUT_CHARACTER) : right_half(character));
        }
        column += character.width;
    }
    // Fills the rest of the view, which also lets a cursor just behind the text show as a reversed
    // blank.
    for (; column < end; ++column) put(column, column == view.cursor, font_glyph(' '));
}

void zeph_draw_label(int x, int y, zeph_style style, const zeph_text& text) {
    zeph_put_text(x, y, style, text, {.width = text.width()});
}
