/*
 * Keeps the status fields as small bitmaps and paints them into their panes. status_frame_update
 * ages the messages, renders the mode and media indicators where no message is in the way, and
 * returns the fields to draw, which the caller passes to draw_status_fields. Rendering marks a
 * field in status_dirty, and the marks are kept while the status is hidden. A message and an
 * indicator share one bitmap, so status_indicator_state tells whether the indicator has to be
 * rendered again.
 */
#include "screen/status.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "host/event.h"
#include "host/graph.h"
#include "machine/cmt.h"
#include "machine/fdc.h"
#include "machine/key_matrix.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/memory.h"
#include "screen/status_icons.h"
#include "text.h"

namespace {

constexpr int MAX_CHARACTERS = 48;
constexpr int GLYPH_WIDTH = 8;
constexpr int FIELD_HEIGHT = 16;
constexpr int SEPARATOR_LINES = 2;

constexpr std::string_view GREETING = "VELMORA 0.6.3";
// Counted in calls of status_frame_update: four seconds at 60 calls a second.
constexpr int GREETING_FRAMES = 240;

/// By clock and `boot_basic`, with room for three lamps.
constexpr std::string_view status_mode_names[2][4] = {
    {"N   4MHz       ", "V1S 4MHz       ", "V1H 4MHz       ", "V2  4MHz       "},
    {"N   8MHz       ", "V1S 8MHz       ", "V1H 8MHz       ", "V2  8MHz       "},
};

struct status_field {
    /// Indices into `status_pixel`.
    std::array<std::array<uint8_t, MAX_CHARACTERS * GLYPH_WIDTH>, FIELD_HEIGHT> bitmap{};
    int width = 0;
};

std::array<status_field, STATUS_FIELD_COUNT> status_fields;
status_mask status_dirty;
status_mask status_msg_active;
std::array<int, STATUS_FIELD_COUNT> status_msg_frames{};

/// The text of the indicator that each field's bitmap shows, if any.
std::array<std::optional<std::string>, STATUS_FIELD_COUNT> status_indicator_state;

uint8_t character_dot(uint8_t code, int x, int y) {
    if (code >= ICON_FIRST_CODE) return status_icon_dot(code, x, y);
    // Codes whose low seven bits are below 0x20 come from the font ROM even when there is a kanji
    // ROM. The kanji ROM has 16 lines a character, so code 0x41 starts at 1040; the font ROM has
    // 8, starts it at 520 and shows each line twice.
    const bool in_kanji_rom = kanji_rom_present && (code & 0x7F) >= ' ';
    const uint8_t line = in_kanji_rom ? kanji_rom[code * 16 + y] : font_rom[code * 8 + y / 2];
    return line & (0x80 >> x) ? STATUS_PIXEL_FG : STATUS_PIXEL_BG;
}

void status_render_text(int index, std::string_view text) {
    status_field& field = status_fields[index];
    // Longer text is cut at 48 characters, or 384 dots. Dots of an earlier, wider text stay in the
    // bitmap, but lie beyond the width and are not drawn.
    field.width = std::min<size_t>(text_of(bytes_of(text)).size(), MAX_CHARACTERS) * GLYPH_WIDTH;
    for (int y = 0; y < FIELD_HEIGHT; ++y) {
        for (int x = 0; x < field.width; ++x) {
            field.bitmap[y][x] = character_dot(text[x / GLYPH_WIDTH], x % GLYPH_WIDTH, y);
        }
    }
    status_dirty.set(index);
}

std::string mode_indicator() {
    // Any other value is shown as N, which keeps the index inside the table.
    const int basic = boot_basic >= BASIC_V1S && boot_basic <= BASIC_V2 ? boot_basic : BASIC_N;
    std::string text(status_mode_names[boot_clock_4mhz ? 0 : 1][basic]);
    // The names have 15 characters, and the lamps take the last six. Each lamp must be two
    // characters long, or those after it would shift.
    if (keyboard_is_pressed(KEY88_CAPS)) text.replace(9, 2, ICON_CAPS);
    if (keyboard_is_pressed(KEY88_KANA)) text.replace(11, 2, romaji_active ? ICON_ROMAJI : ICON_KANA);
    if (numlock_emu) text.replace(13, 2, ICON_NUMLOCK);
    return text;
}

std::string_view tape_icon() {
    if (cmt_is_saving()) return ICON_TAPE_SAVING;
    if (cmt_is_loading()) return ICON_TAPE_LOADING;
    return cmt_is_set() ? ICON_TAPE_SET : "";
}

std::string media_indicator() {
    std::string text(tape_icon());
    if (!text.empty()) text += ' ';
    text += fdc_drive_idle(1) ? ICON_DRIVE2_IDLE : ICON_DRIVE2_BUSY;
    text += fdc_drive_idle(0) ? ICON_DRIVE1_IDLE : ICON_DRIVE1_BUSY;
    return text;
}

void age_message(int index) {
    if (!status_msg_active[index] || status_msg_frames[index] == STATUS_KEEP) return;
    if (--status_msg_frames[index] == 0) status_set_message(index, STATUS_RELEASE);
}

void show_indicator(int index, const std::string& text) {
    if (status_msg_active[index] || status_indicator_state[index] == text) return;
    status_indicator_state[index] = text;
    status_render_text(index, text);
}

void draw_status_field(int index) {
    host_pixel* row = status_pane_top[index];
    if (!row) return;
    const status_field& field = status_fields[index];
    const int pane_width = status_pane_width[index];

    // The fields keep to the left, the middle and the right, also when they are too wide.
    const int left = (pane_width - field.width) * index / 2;
    for (int y = 0; y < status_pane_height[index]; ++y, row += window_width) {
        std::fill_n(row, pane_width, status_pixel[STATUS_PIXEL_BG]);
        if (y >= FIELD_HEIGHT) continue;
        // With a pane of 100 dots and a field of 120, index 2 gives a left of -20: the first 20
        // dots are cut and the end of the text stays visible.
        for (int x = std::max(left, 0); x < std::min(left + field.width, pane_width); ++x) {
            row[x] = status_pixel[field.bitmap[y][x - left]];
        }
    }
}

void draw_status_area_black() {
    std::fill_n(status_area_top, STATUS_AREA_HEIGHT * window_width, black_pixel);
}

void draw_status_area_clear() {
    // fill_n returns the position after the last pixel it wrote, which is where the panel begins.
    host_pixel* const panel = std::fill_n(status_area_top, SEPARATOR_LINES * window_width, black_pixel);
    std::fill_n(panel, (STATUS_AREA_HEIGHT - SEPARATOR_LINES) * window_width, status_pixel[STATUS_PIXEL_BG]);
}

}  // namespace

void status_init() {
    status_fields = {};
    // status_msg_frames needs no reset, as it is read only for active messages.
    status_msg_active.reset();
    status_indicator_state = {};
    status_dirty = STATUS_ALL_FIELDS;
}

void status_set_message(int field, int frames, std::string_view text) {
    status_render_text(field, text);
    status_msg_active[field] = frames >= 0;
    status_msg_frames[field] = frames;
    // Otherwise an indicator with the same text as before the message would pass for still shown,
    // and would not come back when the message ends.
    status_indicator_state[field].reset();
}

void status_show_title() {
    const char* key = event_menu_key_name();
    if (!key) return;
    status_set_message(STATUS_LEFT, GREETING_FRAMES, GREETING);
    status_set_message(STATUS_CENTER, STATUS_KEEP, text_format("<%.8s> key to MENU", key));
}

void status_show_state_loaded() {
    status_set_message(STATUS_LEFT, GREETING_FRAMES, GREETING);
    status_set_message(STATUS_CENTER, GREETING_FRAMES, "State Load Successful !");
}

void status_invalidate(bool shown) {
    if (shown) {
        status_dirty = STATUS_ALL_FIELDS;
    } else {
        // With the texts forgotten, the next update renders the indicators again and so marks
        // their fields, unless a message holds them.
        status_indicator_state = {};
    }
}

status_mask status_frame_update(bool force) {
    // Ageing goes first, so that a field released now gets its indicator back in this same call.
    for (int index = 0; index < STATUS_FIELD_COUNT; ++index) age_message(index);
    show_indicator(STATUS_LEFT, mode_indicator());
    show_indicator(STATUS_RIGHT, media_indicator());
    if (!status_shown) return {};

    const status_mask fields = force ? STATUS_ALL_FIELDS : status_dirty;
    status_dirty.reset();
    return fields;
}

void draw_status_fields(status_mask fields) {
    for (int index = 0; index < STATUS_FIELD_COUNT; ++index) {
        if (fields[index]) draw_status_field(index);
    }
}

void draw_status_area() {
    if (!status_area_top) return;
    if (status_shown) {
        draw_status_area_clear();
    } else {
        draw_status_area_black();
    }
}
