/*
 * Runs the refresh of the screen. screen_vsync_refresh updates the status fields on every real
 * frame, but calls draw_frame only on due frames that are not dropped; show then passes the
 * changed picture area and panes to the host. draw_frame clears the dirty map and the redraw flags
 * after drawing, so changes made during undrawn frames pile up until the next drawn one.
 */
#include "screen/screen.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "host/graph.h"
#include "host/wait.h"
#include "machine/crtc.h"
#include "machine/main_io.h"
#include "screen/draw.h"
#include "screen/palette.h"
#include "screen/status.h"
#include "screen/text_cells.h"
#include "state.h"

namespace {

uint64_t screen_frame_count = 0;

// Both in due frames.
int blink_period = 1;
int blink_countdown = 0;

status_mask draw_status(bool force) {
    const status_mask fields = status_frame_update(force);
    draw_status_fields(fields);
    return fields;
}

void prepare_dirty_map() {
    constexpr int PICTURE_SIZE = VRAM_COLUMNS * VRAM_LINES;
    if (!(grph_ctrl & GRPH_VISIBLE)) std::fill_n(screen_dirty_map.begin(), PICTURE_SIZE, 0);

    // The map does not tell which plane was written, and so which half of a 640x400 picture.
    if (!(grph_ctrl & (GRPH_200_LINES | GRPH_COLOR))) {
        std::copy_n(screen_dirty_map.begin(), PICTURE_SIZE, screen_dirty_map.begin() + PICTURE_SIZE);
    }
}

draw_rect draw_frame() {
    if (screen_palette_dirty) graph_set_palette(screen_build_palette());
    if (!screen_full_redraw) prepare_dirty_map();
    screen_build_text_cells();
    const draw_rect drawn = screen_draw_dispatch(screen_full_redraw);

    // The drawers read the cells of screen_text_page, so the page may turn only after they are
    // done.
    screen_text_page ^= 1;
    screen_dirty_map.fill(0);
    screen_full_redraw = false;
    screen_palette_dirty = false;
    return drawn;
}

void count_blink() {
    // A countdown of 0, as at the start, makes a step at once. The counter goes back to 0 at
    // INT_MAX because signed overflow is undefined.
    if (--blink_countdown > 0) return;
    blink_counter = blink_counter == INT_MAX ? 0 : blink_counter + 1;
    blink_countdown = blink_period;
}

void show(const draw_rect& drawn, status_mask panes) {
    // A draw_rect counts columns of 8 dots and lines of the 200-line picture, while the host gets
    // 640x400 coordinates.
    if (!drawn.empty()) {
        graph_update_rects(drawn.x0 * 8, drawn.y0 * 2, drawn.x1 * 8, drawn.y1 * 2, panes[0], panes[1],
                           panes[2]);
    } else if (panes.any()) {
        graph_update_rects(-1, -1, -1, -1, panes[0], panes[1], panes[2]);
    }
}

// Saving and loading share this list, so both use the same order and limits. The lower limit of
// frameskip_rate matters, as it is a divisor in this file.
std::vector<state_table_entry> state_rows() {
    std::vector<state_table_entry> rows;
    const auto add_levels = [&rows](palette_entry& entry) {
        for (uint8_t* level : {&entry.blue, &entry.red, &entry.green}) {
            rows.emplace_back(STATE_TYPE_BYTE, level, value_range{0, PALETTE_LEVEL_MAX});
        }
    };
    add_levels(vram_bg_palette);
    for (palette_entry& entry : vram_palette) add_levels(entry);
    rows.insert(rows.end(), {
                                {STATE_TYPE_BYTE, &sys_ctrl},
                                {STATE_TYPE_BYTE, &grph_ctrl},
                                {STATE_TYPE_BYTE, &grph_pile},
                                {STATE_TYPE_INT, &frameskip_rate, FRAMESKIP_RANGE},
                                {STATE_TYPE_INT, &crt_analog, FLAG_RANGE},
                                {STATE_TYPE_INT, &use_autoskip, FLAG_RANGE},
                                {STATE_TYPE_INT, &interlace_mode, INTERLACE_MODE_RANGE},
                                {STATE_TYPE_INT, &use_interp, FLAG_RANGE},
                            });
    return rows;
}

}  // namespace

void screen_vsync_refresh() {
    const status_mask panes = draw_status(false);
    draw_rect drawn;
    if (screen_frame_count++ % frameskip_rate == 0) {
        if (!no_wait && use_autoskip && draw_skip_next) {
            draw_skipped = true;
        } else {
            drawn = draw_frame();
        }
        // Dropped frames count too, so that the blinking keeps its pace.
        count_blink();
    }
    show(drawn, panes);
}

void screen_force_redraw() {
    const status_mask panes = draw_status(true);
    screen_full_redraw = true;
    screen_palette_dirty = true;
    show(draw_frame(), panes);
}

void screen_refresh_status() { show({}, draw_status(false)); }

void screen_refresh_status_area() {
    draw_status_area();
    show({}, STATUS_ALL_FIELDS);
}

int screen_set_blink_period() {
    // Rounds to the nearest: a cycle of 10 at a rate of 4 leaves 2, and 2 * 2 >= 4, so 2 becomes
    // 3; a cycle of 9 leaves 1 and stays at 2.
    const bool round_up = 2 * (crtc_blink_cycle % frameskip_rate) >= frameskip_rate;
    blink_period = std::max(1, crtc_blink_cycle / frameskip_rate + round_up);
    blink_countdown = blink_period;
    return blink_period;
}

void screen_reset_frame_count() { screen_frame_count = 0; }

bool statesave_scrn() { return statesave_table("SCRN", state_rows()) == STATE_OK; }

bool stateload_scrn() { return stateload_table("SCRN", state_rows()) == STATE_OK; }
