/*
 * Turns widget shapes into character cells: frames, marks, tabs, bars and texts all end in the
 * clipped writers of the cell screen. Cells written later replace earlier ones, so the order of
 * the calls decides which piece shows where two meet. Functions that are given a widget also enter
 * hit areas for it, cut by the same clip. A notebook is drawn in steps: its body first, then one
 * call for each tab from left to right, with a shared row that carries the next column along.
 */
#include "zeph/paint.h"

#include <algorithm>
#include <utility>

#include "text.h"

namespace {

// Characters of the machine's font.
enum : uint8_t {
    ARROW_RIGHT = 28,
    ARROW_LEFT = 29,
    ARROW_UP = 30,
    ARROW_DOWN = 31,
    BLANK = 32,
    CHECK_OFF = 128,
    CHECK_ON = 135,
    CHECK_RIGHT_EDGE = 136,
    TEE_UP = 144,
    TEE_LEFT = 146,
    TEE_RIGHT = 147,
    LINE_ACROSS = 149,
    LINE_DOWN = 150,
    CHECK_LEFT_EDGE = 151,
    TOP_LEFT = 152,
    TOP_RIGHT = 153,
    BOTTOM_LEFT = 154,
    BOTTOM_RIGHT = 155,
    ROUND_TOP_LEFT = 156,
    ROUND_TOP_RIGHT = 157,
    SLIDER = 219,
    COMBO_LEFT = 230,
    COMBO_RIGHT = 231,
    RADIO_ON = 236,
    RADIO_OFF = 237,
};

constexpr zeph_style PLAIN{};
constexpr zeph_style LIGHT{ZEPH_COLOR_LIGHT_EDGE};
constexpr zeph_style DARK{ZEPH_COLOR_DARK_EDGE};
constexpr zeph_style FIELD{ZEPH_COLOR_FOCUS, ZEPH_COLOR_FIELD};

// Of the top and left edges, and of the bottom and right ones.
std::pair<zeph_style, zeph_style> edge_styles(zeph_shadow shape) {
    switch (shape) {
        // Ink and ground are the same colour here, so the edges are still written but can't be
        // seen.
        case ZEPH_SHADOW_NONE: return {{ZEPH_COLOR_BACKGROUND}, {ZEPH_COLOR_BACKGROUND}};
        case ZEPH_SHADOW_IN: return {DARK, LIGHT};
        case ZEPH_SHADOW_OUT: return {LIGHT, DARK};
        case ZEPH_SHADOW_LIGHT: return {LIGHT, LIGHT};
        default: return {DARK, DARK};
    }
}

// Each cell is clipped on its own, and a width or height of zero or less writes nothing.
void fill(zeph_rect area, zeph_style style, uint8_t code) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) zeph_put_cell(x, y, style, code);
    }
}

// A side of a tab: its corner, its upright, and where that meets the notebook's body.
void draw_tab_side(int x, int y, zeph_style corner_style, uint8_t corner, zeph_style side_style,
                   zeph_style foot_style, uint8_t foot) {
    zeph_put_cell(x, y, corner_style, corner);
    zeph_put_cell(x, y + 1, side_style, LINE_DOWN);
    zeph_put_cell(x, y + 2, foot_style, foot);
}

// The result is three columns wide, as ZEPH_SCALE_VALUE_WIDTH expects: 7 gives two blanks and a 7,
// -99 just fits, -100 gives -** and 1000 gives ***.
std::string value_text(int value) {
    if (value > 999) return "***";
    return value < -99 ? "-**" : text_format("%3d", value);
}

}  // namespace

void zeph_draw_frame(zeph_rect area, zeph_shadow shape) {
    const auto [upper, lower] = edge_styles(shape);
    const int right = area.x + area.width - 1;
    const int bottom = area.y + area.height - 1;
    fill(area.interior(), PLAIN, BLANK);
    fill({right, area.y, 1, area.height}, lower, LINE_DOWN);
    fill({area.x, area.y, 1, area.height}, upper, LINE_DOWN);
    // The bottom edge runs over the last cells of both uprights, and the two corners then replace
    // its ends. The top edge and its corners follow in the same way, so corners must come after
    // edges.
    fill({area.x, bottom, area.width, 1}, lower, LINE_ACROSS);
    zeph_put_cell(right, bottom, lower, BOTTOM_RIGHT);
    zeph_put_cell(area.x, bottom, upper, BOTTOM_LEFT);
    fill({area.x, area.y, area.width, 1}, upper, LINE_ACROSS);
    zeph_put_cell(right, area.y, lower, TOP_RIGHT);
    zeph_put_cell(area.x, area.y, upper, TOP_LEFT);
}

void zeph_draw_titled_frame(zeph_rect area, zeph_shadow shape, const zeph_text& title) {
    zeph_draw_frame(area, shape);
    // The title lies on the top edge, so it has to be written after the frame.
    zeph_draw_label(area.x + 1, area.y, PLAIN, title);
}

void zeph_draw_check(int x, int y, bool active) {
    zeph_put_cell(x, y, PLAIN, CHECK_LEFT_EDGE);
    zeph_put_cell(x + 1, y, FIELD, active ? CHECK_ON : CHECK_OFF);
    zeph_put_cell(x + 2, y, PLAIN, CHECK_RIGHT_EDGE);
}

void zeph_draw_radio(int x, int y, bool active) {
    // Blanks all three cells of the mark, since the symbol fills just the middle one.
    fill({x, y, ZEPH_MARK_WIDTH, 1}, PLAIN, BLANK);
    zeph_put_cell(x + 1, y, PLAIN, active ? RADIO_ON : RADIO_OFF);
}

void zeph_draw_vline(int x, int y, int height) { fill({x, y, 1, height}, PLAIN, LINE_DOWN); }
void zeph_draw_hline(int x, int y, int width) { fill({x, y, width, 1}, PLAIN, LINE_ACROSS); }

void zeph_draw_logo(int x, int y) {
    for (int row = 0; row < ZEPH_LOGO_ROWS; ++row) {
        for (int column = 0; column < ZEPH_LOGO_COLUMNS; ++column) {
            // One column to the right adds 1 to the address, and one row down adds
            // ZEPH_LOGO_COLUMNS * ZEPH_CELL_HEIGHT, the bytes of a whole row of cells.
            zeph_put_glyph(x + column, y + row, {ZEPH_COLOR_LOGO, ZEPH_COLOR_LOGO_BACKGROUND},
                           {ZEPH_GLYPH_LOGO, column + row * ZEPH_LOGO_COLUMNS * ZEPH_CELL_HEIGHT});
        }
    }
}

void zeph_draw_button(zeph_rect area, bool active, zeph_widget* button) {
    // A pressed button differs from a raised one by its edges: dark above and light below instead
    // of the reverse.
    zeph_draw_frame(area, active ? ZEPH_SHADOW_IN : ZEPH_SHADOW_OUT);
    zeph_hitmap_put(area, button);
}

void zeph_draw_scrolled_frame(zeph_rect area, zeph_widget* scrolled) {
    zeph_draw_frame(area, ZEPH_SHADOW_DARK);
    // Widgets inside are drawn later and so cover this area; the scrolled window gets the clicks
    // that none of them takes.
    zeph_hitmap_put(area, scrolled);
}

void zeph_draw_list_item(bool focused, bool selected, bool cursor, zeph_widget* item) {
    const zeph_style style{focused ? ZEPH_COLOR_FOCUS : ZEPH_COLOR_TEXT, ZEPH_COLOR_FIELD, selected, cursor};
    // The item needs a child, whose name is the text, and an area that is already placed. The view
    // pads with blanks to the item's width, so a selected row is reversed right across.
    zeph_put_text(item->area.x, item->area.y, style, item->child()->name, {.width = item->area.width});
    zeph_hitmap_put(item->area, item);
}

void zeph_draw_entry_text(int x, int y, const zeph_text& text, zeph_text_view view, zeph_widget* widget) {
    zeph_put_text(x, y, FIELD, text, view);
    zeph_hitmap_put({x, y, view.width, 1}, widget);
}

void zeph_draw_combo_arrow(int x, int y, bool focused, zeph_widget* combo) {
    const zeph_style style{focused ? ZEPH_COLOR_FOCUS : ZEPH_COLOR_TEXT};
    zeph_put_cell(x, y, style, COMBO_LEFT);
    zeph_put_cell(x + 1, y, style, COMBO_RIGHT);
    // Two cells take clicks. The third column of ZEPH_COMBO_ARROW_WIDTH is the gap, which is
    // neither drawn nor entered.
    zeph_hitmap_put({x, y, 2, 1}, combo);
}

zeph_tab_row zeph_draw_notebook(zeph_rect area) {
    // The body starts below the tabs, and its top edge must exist before them, because each tab
    // writes its feet into that edge.
    zeph_draw_frame({area.x, area.y + ZEPH_TAB_HEIGHT, area.width, area.height - ZEPH_TAB_HEIGHT},
                    ZEPH_SHADOW_OUT);
    return {area, area.x};
}

// The current tab has both sides and opens into the body. Every other has only the side that faces away
// from it.
void zeph_draw_tab(zeph_tab_row& row, bool current, bool focused, zeph_widget* page) {
    const int x = row.next_x;
    const int y = row.notebook.y;
    const int width = page->name.width();
    // Up to and including the current tab, a left side takes the first column; after it the text
    // starts at once. With three names 4 wide, the second current, from column 0: the texts start
    // at 1, 6 and 11, and the row ends at 16.
    const int text_x = row.current_drawn ? x : x + 1;
    const int right = text_x + width;
    const bool leftmost = x == row.notebook.x;
    // Here the tab's right side stands on the notebook's own right edge, so its foot carries that
    // edge on downwards instead of turning into the top edge.
    const bool rightmost = right == row.notebook.x + row.notebook.width - 1;

    zeph_draw_label(text_x, y + 1, {.underline = focused && !current}, page->name);
    fill({text_x, y, width, 1}, current ? LIGHT : DARK, LINE_ACROSS);
    if (current) {
        draw_tab_side(x, y, LIGHT, ROUND_TOP_LEFT, LIGHT, LIGHT, leftmost ? LINE_DOWN : BOTTOM_RIGHT);
        // Wipes the body's top edge below the name, which joins the tab to its page.
        fill({text_x, y + 2, width, 1}, LIGHT, BLANK);
        draw_tab_side(right, y, DARK, ROUND_TOP_RIGHT, DARK, rightmost ? DARK : LIGHT,
                      rightmost ? LINE_DOWN : BOTTOM_LEFT);
        // Set after the left side is drawn, as it tells the tabs that follow to leave theirs out.
        row.current_drawn = true;
    } else if (row.current_drawn) {
        draw_tab_side(right, y, DARK, ROUND_TOP_RIGHT, LIGHT, rightmost ? DARK : LIGHT,
                      rightmost ? TEE_LEFT : TEE_UP);
    } else {
        draw_tab_side(x, y, DARK, ROUND_TOP_LEFT, DARK, LIGHT, leftmost ? TEE_RIGHT : TEE_UP);
    }
    // The area is the name and its one side, whichever end that is on. The current tab enters
    // none, so a click on it doesn't find its page.
    if (!current) zeph_hitmap_put({x, y, width + 1, ZEPH_TAB_HEIGHT}, page);
    row.next_x += width + (current ? 2 : 1);
}

void zeph_draw_bar(int x, int y, bool focused, zeph_widget* adjustment) {
    auto& bar = adjustment->as<zeph_adjustment_data>();
    // Keeps the place of the last drawing in the adjustment itself.
    bar.origin = {x, y};
    // Maps a stretch along the bar to a rectangle, so the code below serves both directions.
    const auto cells = [&](int first, int count) {
        return bar.horizontal ? zeph_rect{x + first, y, count, 1} : zeph_rect{x, y + first, 1, count};
    };
    const zeph_color ink = focused ? ZEPH_COLOR_FOCUSED_BAR : ZEPH_COLOR_TEXT;
    const int start = bar.arrows ? 1 : 0;
    fill(cells(start, bar.length), {ink, ZEPH_COLOR_TROUGH}, BLANK);
    // The slider counts from the start of the trough and is drawn over it. With arrows, a length
    // of 10 and a slider of 4, the trough is cells 1 to 10, the slider cell 5, and the arrows
    // cells 0 and 11.
    fill(cells(start + bar.slider, 1), {ink, ZEPH_COLOR_SLIDER}, SLIDER);
    if (bar.arrows) {
        fill(cells(0, 1), {ink, ZEPH_COLOR_SLIDER}, bar.horizontal ? ARROW_LEFT : ARROW_UP);
        fill(cells(start + bar.length, 1), {ink, ZEPH_COLOR_SLIDER},
             bar.horizontal ? ARROW_RIGHT : ARROW_DOWN);
    }
    // Arrows, trough and slider share one area, so the hit map doesn't tell them apart.
    zeph_hitmap_put(cells(0, bar.extent()), adjustment);
}

void zeph_draw_hscale(int x, int y, bool focused, const zeph_scale_data& scale) {
    // The adjustment must be set; draw_scale passes over a scale without one.
    const auto& bar = scale.adjustment->as<zeph_adjustment_data>();
    if (scale.draw_value) {
        const zeph_text value = value_text(bar.value);
        // Keeps the value within the bar's ends: with an extent of 10, a slider at 9 puts it at 7.
        // A bar shorter than the value puts it at 0.
        const int over_slider = x + std::max(std::min(bar.slider, bar.extent() - ZEPH_SCALE_VALUE_WIDTH), 0);
        switch (scale.value_position) {
            case ZEPH_POS_LEFT:
                zeph_draw_label(x, y, PLAIN, value);
                // Moves the bar past the value and a gap of one column; the bar is drawn last,
                // from the changed x and y.
                x += ZEPH_SCALE_VALUE_WIDTH + 1;
                break;
            case ZEPH_POS_RIGHT: zeph_draw_label(x + bar.extent() + 1, y, PLAIN, value); break;
            // The value takes the given row and the increment moves the bar to the row below.
            case ZEPH_POS_TOP: zeph_draw_label(over_slider, y++, PLAIN, value); break;
            case ZEPH_POS_BOTTOM: zeph_draw_label(over_slider, y + 1, PLAIN, value); break;
        }
    }
    zeph_draw_bar(x, y, focused, scale.adjustment);
}
