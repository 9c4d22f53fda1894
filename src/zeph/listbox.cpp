// The list box and its items. The cursor is the item that the keys have reached; the selection follows it
// only on RETURN or SPACE.
#include <algorithm>

#include "machine/key88.h"
#include "zeph/engine.h"

namespace {

// Handles keys, clicks and calls that move through a list. Keys move the cursor and scroll the
// parent, if it is a scrolled window; a click or RETURN moves selection and cursor together. A
// changed selection emits "selection_changed" on the list first, then "select" on the item, and
// handlers may rely on that order. An item selected again emits "select" alone.
zeph_scrolled_data* scroller_of(const zeph_widget* listbox) {
    return listbox->parent ? std::get_if<zeph_scrolled_data>(&listbox->parent->data) : nullptr;
}

// False when `item` was the selection already.
bool move_selection(zeph_widget* listbox, zeph_widget* item) {
    auto& list = listbox->as<zeph_listbox_data>();
    if (list.selected == item) return false;
    list.selected = list.cursor = item;
    return true;
}

void click_item(zeph_widget* clicked) {
    // A handler of "selection_changed" may destroy the item, so it is held in a reference that is
    // tested again before "select".
    const zeph_ref item = clicked;
    zeph_widget* listbox = item->parent;
    zeph_widget_set_focus(listbox);
    if (move_selection(listbox, item)) {
        // The new selection is drawn before the handlers run, so the user sees it even if they
        // replace the list.
        zeph_button_feedback();
        zeph_signal_emit(listbox, "selection_changed");
    }
    if (item) zeph_signal_emit(item, "select");
}

// The list must have an item, since the upper bound of the clamp would be -1 otherwise.
void move_cursor(zeph_widget* listbox, int wanted) {
    const int row = std::clamp(wanted, 0, static_cast<int>(listbox->children.size()) - 1);
    listbox->as<zeph_listbox_data>().cursor = listbox->child_at(row);
    zeph_redraw_pending = true;

    const zeph_scrolled_data* scroller = scroller_of(listbox);
    if (!scroller || !scroller->vertical.adjustment) return;
    const zeph_scroll_axis& rows = scroller->vertical;
    // Scrolls no further than needed. With rows 10 to 25 drawn, row 26 gives 11, row 5 gives 5,
    // and row 12 leaves 10.
    zeph_adjustment_set_value(rows.adjustment,
                              std::min(std::max(rows.drawn_value, row - rows.view + 1), row));
}

void roll(zeph_widget* listbox, int row, int direction) {
    const zeph_scrolled_data* scroller = scroller_of(listbox);
    if (scroller && scroller->vertical.bar_shown) {
        // One row less than the view, so that a row of the old page stays in sight: 15 rows for a
        // view of 16.
        move_cursor(listbox, row + direction * (scroller->vertical.view - 1));
    }
}

bool begins_with(const zeph_text& text, int code) {
    return !text.chars().empty() && text.chars().front().code == code;
}

void search(zeph_widget* listbox, int from, int letter) {
    const int count = static_cast<int>(listbox->children.size());
    // Starts after the current row and wraps round: from row 3 of 5 it tries 4, 0, 1, 2. Typing
    // the same letter again thus goes on to the next match. Codes are compared as they are, so
    // case counts.
    for (int distance = 1; distance < count; ++distance) {
        const int row = (from + distance) % count;
        const zeph_widget* item = listbox->child_at(row);
        if (item->child() && (begins_with(item->name, letter) || begins_with(item->child()->name, letter))) {
            move_cursor(listbox, row);
            return;
        }
    }
}

void on_key(zeph_widget* listbox, int key) {
    zeph_widget* cursor = listbox->as<zeph_listbox_data>().cursor;
    if (!cursor) return;
    const int row = listbox->index_of(cursor);
    switch (key) {
        case KEY88_SPACE:
        case KEY88_RETURN: click_item(cursor); break;
        case KEY88_UP: move_cursor(listbox, row - 1); break;
        case KEY88_DOWN: move_cursor(listbox, row + 1); break;
        case KEY88_ROLLUP: roll(listbox, row, 1); break;
        case KEY88_ROLLDOWN: roll(listbox, row, -1); break;
        default:
            if (key88_is_printable(key)) search(listbox, row, key);
    }
}

}  // namespace

zeph_widget* zeph_listbox_new() {
    zeph_widget* listbox = zeph_widget_alloc(ZEPH_TYPE_LISTBOX, zeph_listbox_data{});
    listbox->on_key = on_key;
    return listbox;
}

zeph_widget* zeph_list_item_new() {
    zeph_widget* item = zeph_widget_alloc(ZEPH_TYPE_LIST_ITEM);
    item->on_button = click_item;
    return item;
}

zeph_widget* zeph_list_item_new_with_label(const zeph_text& text) {
    return zeph_with_label(zeph_list_item_new(), text);
}

// This text is not drawn; the search matches it beside the label's own.
void zeph_list_item_set_string(zeph_widget* item, const zeph_text& text) { item->name = text; }

void zeph_listbox_select_item(zeph_widget* listbox, zeph_widget* item) {
    // A null item clears the selection and emits no "select".
    const zeph_ref selected = item;
    if (move_selection(listbox, item)) {
        zeph_redraw_pending = true;
        zeph_signal_emit(listbox, "selection_changed");
    }
    if (selected && zeph_signal_emit(selected, "select")) zeph_scroll_request_add(selected);
}

void zeph_listbox_select_index(zeph_widget* listbox, int index) {
    zeph_listbox_select_item(listbox, listbox->child_at(index));
}

// Both ends are inclusive: 2 to 4 removes three items. An end below the start means up to the last
// item, and indexes out of range are clamped.
void zeph_listbox_clear_items(zeph_widget* listbox, int from, int to) {
    auto& items = listbox->children;
    const int count = static_cast<int>(items.size());
    const auto first = items.begin() + std::clamp(from, 0, count);
    const auto end = to < from ? items.end() : items.begin() + std::clamp(to + 1, 0, count);

    // Taken out at once: one by one would be quadratic in the size of a directory.
    const std::vector<zeph_widget*> doomed(first, end);
    items.erase(first, end);
    auto& list = listbox->as<zeph_listbox_data>();
    for (zeph_widget* item : doomed) {
        if (list.selected == item) list.cursor = {};
        // The item has already left the children, so it must not point to the list when it is
        // destroyed.
        item->parent = {};
        zeph_widget_destroy(item);
    }
}

void zeph_listbox_keep_cursor_in(zeph_widget* listbox, int first_row, int rows) {
    zeph_ref& cursor = listbox->as<zeph_listbox_data>().cursor;
    if (!cursor) return;
    // With first row 10 and 16 rows, row 30 becomes 25 and row 5 becomes 10. The selection stays
    // where it is.
    const int row = std::max(std::min(listbox->index_of(cursor), first_row + rows - 1), first_row);
    if (zeph_widget* item = listbox->child_at(row)) cursor = item;
}
