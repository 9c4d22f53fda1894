/*
 * Chooses the functions that draw the machine's screen and calls them. `screen_setup_draw_tables`
 * picks a table by window size and line style; `screen_draw_dispatch` picks a slot in it by the
 * present display mode and text geometry. A new size or style therefore needs the set-up again, a
 * new mode does not.
 */
#include "screen/draw.h"

#include <cstddef>
#include <utility>

#include "host/graph.h"
#include "machine/crtc.h"
#include "machine/main_io.h"
#include "screen/menu_draw.h"
#include "screen/palette.h"
#include "screen/status.h"

namespace {

// Holds null pointers until the set-up has run, so dispatching must wait for it.
draw_table draw_active_table{};
bool drew_400_lines = false;

draw_group group_for_display() {
    switch (screen_size_now) {
        case SCREEN_SIZE_HALF: return half_interp_active ? DRAW_GROUP_HALF_INTERP : DRAW_GROUP_HALF;
        case SCREEN_SIZE_DOUBLE: return draw_styled_group(DRAW_GROUP_DOUBLE);
        default: return draw_styled_group(DRAW_GROUP_FULL);
    }
}

draw_mode present_mode() {
    if (!(grph_ctrl & GRPH_VISIBLE)) return DRAW_MODE_TEXT;
    if (grph_ctrl & GRPH_COLOR) return DRAW_MODE_COLOR;
    return grph_ctrl & GRPH_200_LINES ? DRAW_MODE_MONO : DRAW_MODE_MONO400;
}

text_geometry present_geometry() {
    if (sys_ctrl & SYS_80_COLUMNS) return crtc_display_rows == 25 ? DRAW_GEOM_80X25 : DRAW_GEOM_80X20;
    return crtc_display_rows == 25 ? DRAW_GEOM_40X25 : DRAW_GEOM_40X20;
}

void draw_clear_surface() {
    std::fill_n(surface_top, static_cast<size_t>(window_width) * window_height, black_pixel);
}

}  // namespace

draw_group draw_styled_group(draw_group fill_line_group) {
    if (interlace_mode == SCREEN_FILLLINE) return fill_line_group;
    const int style = interlace_mode < 0 ? DRAW_GROUP_FULL_SKIPLINE : DRAW_GROUP_FULL_INTERLACE;
    // The styles follow each other alike in each family: DOUBLE (5) with skip-line (1) gives 6,
    // DRAW_GROUP_DOUBLE_SKIPLINE.
    return static_cast<draw_group>(fill_line_group + style - DRAW_GROUP_FULL);
}

// Mono with 40x25 text, drawn whole, is 1 * 8 + 2 * 2 + 1 = 13.
int draw_index(bool whole) { return present_mode() * 8 + present_geometry() * 2 + whole; }

void screen_setup_draw_tables() {
    graph_set_palette(screen_digital_palette());
    draw_active_table = draw_group_table(group_for_display());
    draw_menu_select();
    draw_clear_surface();
    draw_status_area();
    graph_update_all();
}

draw_rect screen_draw_dispatch(bool whole) {
    // What a 400-line picture left between the lines would stay for good in the skip-line style.
    const bool has_400_lines = present_mode() == DRAW_MODE_MONO400;
    // A partial drawing stops at `whole` and leaves `drew_400_lines` for the next whole one.
    if (whole && std::exchange(drew_400_lines, has_400_lines) && !has_400_lines) draw_clear_surface();

    return draw_active_table[draw_index(whole)]();
}
