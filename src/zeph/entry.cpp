// The entry: one line of editable text.
#include <algorithm>

#include "machine/key88.h"
#include "zeph/engine.h"

namespace {

// Marks an entry that is not being edited; on_key ignores every key in this state.
constexpr int NO_CURSOR = -1;

void bring_cursor_into_view(zeph_entry_data& field, const zeph_text& text) {
    // Behind the text char_end equals the cursor itself, so the + 1 reserves a cell for it. With a
    // width of 10 and the cursor at 12, behind 12 cells of text, the end is 13 and the view starts
    // at column 3.
    const int cursor_end = std::max(text.char_end(field.cursor), field.cursor + 1);
    const int first = std::min(std::max(field.first_column, cursor_end - field.width), field.cursor);
    // A view that would start in the right half of a two-cell character moves on by one column.
    field.first_column = text.char_start(first) == first ? first : first + 1;
}

void on_button(zeph_widget* entry) {
    const auto& field = entry->as<zeph_entry_data>();
    if (!field.editable) return;
    const int clicked = field.first_column + zeph_mouse_cell.x - entry->area.x;
    // The first click starts editing at the end of the text; later ones go to the clicked
    // character.
    zeph_entry_set_cursor(entry, field.cursor == NO_CURSOR ? entry->name.width() : clicked);
}

// The cursor is put in place before the signal, so a handler finds text and cursor in agreement.
void finish_edit(zeph_widget* entry, int cursor) {
    zeph_entry_set_cursor(entry, cursor);
    zeph_signal_emit(entry, "changed");
}

void erase_at(zeph_widget* entry, int column) {
    // Backspace at the start passes -1 and DEL at the end passes the text's width. Both return
    // without a signal.
    if (column < 0 || column >= entry->name.width()) return;
    // Backspace may point at the right half of a wide character: with the cursor at 4 behind one
    // that starts at 2, column 3 leads back to 2, where the cursor then stays.
    const int start = entry->name.char_start(column);
    entry->name.erase(start);
    finish_edit(entry, start);
}

// Keys are ASCII, which is the same in every coding that an entry may hold.
void insert(zeph_widget* entry, char character) {
    const auto& field = entry->as<zeph_entry_data>();
    // The limit counts bytes, not cells, and 0 means no limit.
    if (field.max_bytes != 0 && entry->name.bytes().size() >= field.max_bytes) return;
    entry->name.insert(field.cursor, std::string(1, character));
    finish_edit(entry, field.cursor + 1);
}

void on_key(zeph_widget* entry, int key) {
    const int cursor = entry->as<zeph_entry_data>().cursor;
    if (!entry->as<zeph_entry_data>().editable || cursor == NO_CURSOR) return;
    switch (key) {
        case KEY88_RETURN: zeph_signal_emit(entry, "activate"); break;
        // At the end of the text char_end returns the text's width, so the cursor stays there.
        case KEY88_RIGHT: zeph_entry_set_cursor(entry, entry->name.char_end(cursor)); break;
        // One column back may land inside a wide character; zeph_entry_set_cursor moves it to that
        // character's start.
        case KEY88_LEFT: zeph_entry_set_cursor(entry, std::max(cursor - 1, 0)); break;
        case KEY88_BS: erase_at(entry, cursor - 1); break;
        case KEY88_DEL: erase_at(entry, cursor); break;
        default:
            if (key88_is_printable(key)) insert(entry, static_cast<char>(key));
    }
}

}  // namespace

zeph_widget* zeph_entry_new() { return zeph_entry_new_with_max_length(0); }

zeph_widget* zeph_entry_new_with_max_length(size_t max_bytes) {
    zeph_widget* entry = zeph_widget_alloc(ZEPH_TYPE_ENTRY, zeph_entry_data{.max_bytes = max_bytes});
    entry->on_button = on_button;
    entry->on_key = on_key;
    return entry;
}

std::string zeph_entry_get_text(const zeph_widget* entry) { return entry->name.bytes(); }

void zeph_entry_set_text(zeph_widget* entry, const zeph_text& text) {
    auto& field = entry->as<zeph_entry_data>();
    // A text that is too long is cut after the last whole character that fits. Setting it ends any
    // editing and sends no "changed".
    entry->name = field.max_bytes != 0 ? text.head_bytes(field.max_bytes) : text;
    field.first_column = 0;
    zeph_entry_set_cursor(entry, NO_CURSOR);
}

void zeph_entry_set_cursor(zeph_widget* entry, int column) {
    auto& field = entry->as<zeph_entry_data>();
    // A negative column removes the cursor, and one past the end becomes the position behind the
    // text.
    field.cursor = column < 0 ? NO_CURSOR : entry->name.char_start(column);
    if (field.cursor != NO_CURSOR) {
        bring_cursor_into_view(field, entry->name);
        // Restarts the blink count whenever the cursor is placed.
        zeph_blink_count = 0;
    }
    zeph_redraw_pending = true;
}

void zeph_entry_set_editable(zeph_widget* entry, bool on) {
    entry->as<zeph_entry_data>().editable = on;
    zeph_redraw_pending = true;
}

void zeph_entry_set_width(zeph_widget* entry, int width) {
    auto& field = entry->as<zeph_entry_data>();
    field.width = width;
    // Placing the cursor again scrolls the view to suit the new width; without a cursor this only
    // asks for a redraw.
    zeph_entry_set_cursor(entry, field.cursor);
}
