// The look of each kind of widget, made of the machine's graphic characters.
#pragma once

#include "zeph/screen.h"

constexpr int ZEPH_MARK_WIDTH = 3;         ///< before the label of a check or radio button
constexpr int ZEPH_COMBO_ARROW_WIDTH = 3;  ///< with the gap after it
constexpr int ZEPH_SCALE_VALUE_WIDTH = 3;
constexpr int ZEPH_TAB_HEIGHT = 2;

/// The tabs of a notebook, as they are drawn from left to right.
struct zeph_tab_row {
    zeph_rect notebook;
    int next_x = 0;
    bool current_drawn = false;
};

/// Blanks the interior.
void zeph_draw_frame(zeph_rect area, zeph_shadow shape);

void zeph_draw_titled_frame(zeph_rect area, zeph_shadow shape, const zeph_text& title);
void zeph_draw_check(int x, int y, bool active);
void zeph_draw_radio(int x, int y, bool active);
void zeph_draw_vline(int x, int y, int height);
void zeph_draw_hline(int x, int y, int width);
void zeph_draw_logo(int x, int y);

zeph_tab_row zeph_draw_notebook(zeph_rect area);

// These also enter their widget in the hit map.

void zeph_draw_button(zeph_rect area, bool active, zeph_widget* button);
void zeph_draw_scrolled_frame(zeph_rect area, zeph_widget* scrolled);
void zeph_draw_list_item(bool focused, bool selected, bool cursor, zeph_widget* item);
void zeph_draw_entry_text(int x, int y, const zeph_text& text, zeph_text_view view, zeph_widget* widget);
void zeph_draw_combo_arrow(int x, int y, bool focused, zeph_widget* combo);
void zeph_draw_tab(zeph_tab_row& row, bool current, bool focused, zeph_widget* page);
void zeph_draw_bar(int x, int y, bool focused, zeph_widget* adjustment);
void zeph_draw_hscale(int x, int y, bool focused, const zeph_scale_data& scale);
