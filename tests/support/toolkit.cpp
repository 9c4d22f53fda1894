/*
 * Plays the user by feeding pointer and key events to the toolkit and reading back the cells of
 * its current screen page. The reading functions redraw and then go through cell_at; a click is a
 * move, a redraw, a press and a release. All of it works on the toolkit's global state.
 */
#include "support/toolkit.h"

#include <gtest/gtest.h>

#include "machine/key88.h"
#include "zeph/event.h"
#include "zeph/screen.h"

namespace {

zeph_cell cell_at(int x, int y) { return zeph_screen[zeph_screen_page].at(y * ZEPH_COLUMNS + x); }

// An ANK glyph's address is eight times its code, so address 520 gives 65, an 'A'. Code 0 counts
// as a blank.
char ascii_of(zeph_cell cell) {
    const int code = cell.address / 8;
    if (cell.source != ZEPH_GLYPH_ANK && cell.source != ZEPH_GLYPH_ROM_ANK) return '#';
    return code == 0 ? ' ' : key88_is_printable(code) ? static_cast<char>(code) : '#';
}

// A space in the text matches any blank cell, whichever glyph drew it. The text must fit in the
// row, as x is not checked here.
bool shows_at(int x, int y, const zeph_text& text) {
    for (const zeph_char& character : text.chars()) {
        const zeph_cell cell = cell_at(x, y);
        const zeph_glyph glyph = zeph_glyph_lookup(character.code);
        const bool same = cell.source == glyph.source && cell.address == glyph.address;
        if (!same && (character.code != ' ' || ascii_of(cell) != ' ')) return false;
        x += character.width;
    }
    return true;
}

}  // namespace

zeph_cell toolkit_cell(zeph_point at) {
    zeph_redraw();
    return cell_at(at.x, at.y);
}

std::string toolkit_text(zeph_point from, int width) {
    zeph_redraw();
    std::string text;
    for (int x = from.x; x < from.x + width; ++x) text += ascii_of(cell_at(x, from.y));
    return text;
}

std::string toolkit_screen() {
    std::string screen;
    for (int y = 0; y < ZEPH_ROWS; ++y) screen += '\n' + toolkit_text({0, y}, ZEPH_COLUMNS);
    return screen;
}

std::optional<zeph_point> toolkit_find(const zeph_text& text) {
    zeph_redraw();
    // A text wider than the screen makes this negative, so no place is tried.
    const int last_x = ZEPH_COLUMNS - text.width();
    for (int y = 0; y < ZEPH_ROWS; ++y) {
        for (int x = 0; x <= last_x; ++x) {
            if (shows_at(x, y, text)) return zeph_point{x, y};
        }
    }
    return std::nullopt;
}

bool toolkit_shows(const zeph_text& text) { return toolkit_find(text).has_value(); }

void toolkit_move_mouse(zeph_point to) {
    zeph_event_mouse_motion(to.x * ZEPH_CELL_WIDTH, to.y * ZEPH_CELL_HEIGHT);
    zeph_redraw();
}

void toolkit_hold(zeph_point at) {
    toolkit_move_mouse(at);
    zeph_event_button_press(KEY88_PTR_BUTTON1);
}

void toolkit_click(zeph_point at) {
    toolkit_hold(at);
    zeph_event_button_release(KEY88_PTR_BUTTON1);
}

void toolkit_click(const zeph_text& text) {
    const auto at = toolkit_find(text);
    // On failure this returns from the function, so the empty result is never dereferenced; the
    // calling test goes on.
    ASSERT_TRUE(at) << "no \"" << text.bytes() << "\" on" << toolkit_screen();
    toolkit_click(*at);
}

void toolkit_key(int code, int times) {
    for (int i = 0; i < times; ++i) {
        zeph_event_key_press(code);
        zeph_event_key_release(code);
    }
}

void toolkit_type(std::string_view keys) {
    for (const char key : keys) toolkit_key(key);
}
