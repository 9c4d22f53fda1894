// The combo: an entry with a list of choices that pops up below it.
#include <algorithm>

#include "machine/key88.h"
#include "zeph/cell.h"
#include "zeph/engine.h"

namespace {

zeph_widget* entry_of(const zeph_widget* combo) { return combo->as<zeph_combo_data>().entry; }

bool is_shown_choice(const zeph_widget* combo, const zeph_widget* item) {
    return item->child()->name.bytes() == zeph_combo_get_text(combo);
}

// The popup is a part of the combo, so it is gone already when the handler has destroyed that.
void choose(zeph_widget* combo, const zeph_widget* item, const zeph_ref& popup) {
    // Picking the choice already shown just closes the popup, without a signal. `item` is not used
    // after the signal, whose handler may destroy the combo along with its items.
    if (!is_shown_choice(combo, item)) {
        zeph_combo_set_text(combo, item->child()->name);
        zeph_signal_emit(combo, "activate");
    }
    if (popup) zeph_widget_destroy(popup);
}

zeph_widget* make_list(zeph_widget* combo, zeph_widget* popup) {
    const auto& data = combo->as<zeph_combo_data>();
    zeph_widget* list = zeph_own(popup, zeph_shown(zeph_listbox_new()));
    zeph_widget_set_size(list, data.fixed_width);
    for (zeph_widget* item : data.items) {
        // The items belong to the combo and are used again by each popup. Their old "select"
        // handlers captured an earlier popup and must go before the new list takes them.
        zeph_signal_clear(item);
        zeph_container_add(list, item);
    }
    const auto shown = std::ranges::find_if(
        data.items, [combo](const zeph_widget* item) { return is_shown_choice(combo, item); });
    // The current choice is marked before the "select" handlers are connected, so that marking it
    // cannot count as choosing. An entry text that matches no item leaves the list without a
    // selection.
    if (shown != data.items.end()) zeph_listbox_select_item(list, *shown);
    for (zeph_widget* item : data.items) {
        zeph_signal_connect(item, "select", [=] { choose(combo, item, popup); });
    }
    return list;
}

zeph_widget* make_scroller(zeph_widget* list, int width, int height) {
    zeph_widget* scrolled = zeph_shown(zeph_scrolled_window_new());
    zeph_scrolled_window_set_policy(scrolled, ZEPH_POLICY_AUTOMATIC, ZEPH_POLICY_ALWAYS);
    zeph_widget_set_size(scrolled, width, height);
    zeph_container_add(scrolled, list);
    return scrolled;
}

void open_popup(zeph_widget* combo) {
    const auto& data = combo->as<zeph_combo_data>();
    zeph_widget* popup = zeph_own(combo, zeph_shown(zeph_window_new(ZEPH_WINDOW_POPUP)));
    zeph_widget* list = make_list(combo, popup);

    zeph_point corner{combo->area.x - 1, combo->area.y + 1};
    // The rows left below the entry, less two. With the combo in row 10 the corner is in row 11
    // and the room is 25 - 11 - 2 = 12, so a 13th item brings the scroller. Near the bottom the
    // scroller still gets 3 rows.
    const int room = ZEPH_ROWS - corner.y - 2;
    if (std::ssize(data.items) > room) {
        zeph_container_add(popup,
                           zeph_own(popup, make_scroller(list, data.text_width() + 3, std::max(room, 3))));
        --corner.x;
    } else {
        zeph_container_add(popup, list);
    }
    popup->as<zeph_window_data>().position = corner;

    // Serves both the "inactivate" signal and ESC. The third way out is choose, which destroys the
    // popup itself.
    const auto close = [popup] { zeph_widget_destroy(popup); };
    zeph_signal_connect(popup, "inactivate", close);
    zeph_widget* keys = zeph_accel_group_new();
    zeph_accel_group_attach(keys, popup);
    zeph_accel_group_add(keys, KEY88_ESC, close);

    // The grab comes before the focus, because the focus is kept separately for each window level.
    zeph_grab_add(popup);
    zeph_widget_set_focus(list);
}

}  // namespace

zeph_widget* zeph_combo_new() {
    zeph_widget* combo = zeph_widget_alloc(ZEPH_TYPE_COMBO, zeph_combo_data{});
    // A click on the combo opens a popup that is built anew each time and destroyed on closing;
    // only the items last.
    zeph_make_clickable(combo, open_popup);

    zeph_widget* entry = zeph_own(combo, zeph_shown(zeph_entry_new()));
    entry->parent = combo;
    zeph_entry_set_editable(entry, false);
    for (const char* signal : {"activate", "changed"}) {
        // The entry's signals are passed on under the combo's name, so callers connect to the
        // combo alone. Capturing the pointer `signal` is enough, as it points to a string literal.
        zeph_signal_connect(entry, signal, [=] { zeph_signal_emit(combo, signal); });
    }
    combo->as<zeph_combo_data>().entry = entry;
    return combo;
}

void zeph_combo_append_item(zeph_widget* combo, const zeph_text& text) {
    zeph_combo_append_item(combo, text, text);
}

void zeph_combo_append_item(zeph_widget* combo, const zeph_text& text, const zeph_text& label) {
    auto& data = combo->as<zeph_combo_data>();
    zeph_widget* item = zeph_own(combo, zeph_shown(zeph_list_item_new_with_label(label)));
    zeph_list_item_set_string(item, text);
    data.items.emplace_back(item);

    // An editable entry needs one more cell for the cursor behind the last character: a text of 5
    // cells then counts as 6. The flag is read at this moment, so zeph_combo_set_editable belongs
    // before the items.
    const int cursor_cell = data.entry->as<zeph_entry_data>().editable ? 1 : 0;
    data.longest = std::max({data.longest, label.width(), text.width() + cursor_cell});
    // The entry shows the item added last, so a caller that wants another has to set the text
    // after filling the combo.
    zeph_combo_set_text(combo, text);
    zeph_entry_set_width(data.entry, data.text_width());
}

std::string zeph_combo_get_text(const zeph_widget* combo) { return zeph_entry_get_text(entry_of(combo)); }
void zeph_combo_set_text(zeph_widget* combo, const zeph_text& text) {
    zeph_entry_set_text(entry_of(combo), text);
}
void zeph_combo_set_editable(zeph_widget* combo, bool on) { zeph_entry_set_editable(entry_of(combo), on); }

void zeph_combo_set_width(zeph_widget* combo, int width) {
    auto& data = combo->as<zeph_combo_data>();
    // A negative width is stored as 0. The entry is then resized at once through text_width().
    data.fixed_width = std::max(width, 0);
    zeph_entry_set_width(data.entry, data.text_width());
}
