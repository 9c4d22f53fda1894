/*
 * Wraps the toolkit's calls so that a widget is created, filled and shown in one expression. Boxes
 * are filled by `packed` and single-child containers by `holding`. Controls report to a setter,
 * which setter_of makes from a plain int, and the choice helpers translate between a combo's text
 * and its value. The windows over the menu share one pointer, filled by menu_window_show and
 * emptied by menu_window_close.
 */
#include "menu/builders.h"

#include <algorithm>
#include <utility>

#include "machine/key88.h"
#include "menu/menu.h"

namespace {

// Null when no window is open. Opening a second would overwrite the only pointer by which the
// first can be destroyed.
zeph_widget* open_window = nullptr;

zeph_widget* packed(zeph_widget* box, const menu_widgets& children) {
    for (zeph_widget* child : children) {
        if (child) zeph_box_pack(box, child);
    }
    return menu_shown(box);
}

zeph_widget* holding(zeph_widget* container, zeph_widget* child) {
    zeph_container_add(container, child);
    return menu_shown(container);
}

// Holds `setting` by reference, so the variable must outlive the widget; `changed` is copied. The
// value is stored before `changed` runs, so that handler sees the new one. An empty handler has to
// be skipped, because calling it would throw.
menu_setter setter_of(int& setting, const zeph_handler& changed = {}) {
    return [&setting, changed](int value) {
        setting = value;
        if (changed) changed();
    };
}

}  // namespace

const char* menu_say(const char* english, const char* japanese) {
    return menu_lang == MENU_ENGLISH ? english : japanese;
}

zeph_text menu_flush_right(const zeph_text& text, int width) {
    // With a width of 8 and a text of 5 cells, 3 blanks go in front. A text that is too wide gets
    // none: a negative count would turn into a huge string length.
    return std::string(std::max(width - text.width(), 0), ' ') + text;
}

// The first choice with the value wins, and no match gives nullopt.
std::optional<std::string> menu_text_of(const menu_choices& choices, int value) {
    const auto found = std::ranges::find(choices, value, &menu_text::value);
    return found == choices.end() ? std::nullopt : std::optional(found->text);
}

// The text must match exactly, blanks included, so " 100" is found but "100" is not.
std::optional<int> menu_value_of(const menu_choices& choices, const std::string& text) {
    const auto found = std::ranges::find(choices, text, &menu_text::text);
    return found == choices.end() ? std::nullopt : std::optional(found->value);
}

menu_choices menu_digits() {
    menu_choices digits;
    // The inner braces make a string of one character: '3' gives the text "3" and the value 51.
    for (char digit = '0'; digit <= '9'; ++digit) digits.push_back({{digit}, digit});
    return digits;
}

zeph_widget* menu_vbox(const menu_widgets& children) { return packed(zeph_vbox_new(), children); }
zeph_widget* menu_hbox(const menu_widgets& children) { return packed(zeph_hbox_new(), children); }

zeph_widget* menu_frame(const zeph_text& title, zeph_widget* child, zeph_shadow shadow) {
    zeph_widget* frame = zeph_frame_new(title);
    zeph_frame_set_shadow_type(frame, shadow);
    return holding(frame, child);
}

zeph_widget* menu_scrolled(int width, int height, zeph_policy horizontal, zeph_policy vertical,
                           zeph_widget* child) {
    zeph_widget* scrolled = zeph_scrolled_window_new();
    zeph_scrolled_window_set_policy(scrolled, horizontal, vertical);
    zeph_widget_set_size(scrolled, width, height);
    return holding(scrolled, child);
}

zeph_widget* menu_vseparator() { return menu_shown(zeph_vseparator_new()); }
zeph_widget* menu_hseparator() { return menu_shown(zeph_hseparator_new()); }
zeph_widget* menu_label(const zeph_text& text) { return menu_shown(zeph_label_new(text)); }
zeph_widget* menu_blanks(int count) { return menu_label(std::string(count, ' ')); }
zeph_widget* menu_banner(const zeph_text& text) { return menu_frame("", menu_label(text), ZEPH_SHADOW_DARK); }

zeph_widget* menu_shown(zeph_widget* widget, bool shown) {
    (shown ? zeph_widget_show : zeph_widget_hide)(widget);
    return widget;
}

zeph_widget* menu_centered(zeph_widget* widget) {
    zeph_widget_set_placement(widget, ZEPH_PLACEMENT_CENTER, ZEPH_PLACEMENT_CENTER);
    return widget;
}

zeph_widget* menu_at_right(zeph_widget* widget) {
    zeph_widget_set_placement(widget, ZEPH_PLACEMENT_END, ZEPH_PLACEMENT_BEGIN);
    return widget;
}

zeph_widget* menu_button(const zeph_text& text, zeph_handler clicked) {
    return menu_button_around(menu_label(text), std::move(clicked));
}

// Takes a label made by the caller, who can keep the pointer and change the text later.
zeph_widget* menu_button_around(zeph_widget* label, zeph_handler clicked) {
    zeph_widget* button = zeph_button_new();
    zeph_signal_connect(button, "clicked", std::move(clicked));
    return holding(button, label);
}

zeph_widget* menu_switch(const zeph_text& text, bool on, const menu_setter& set) {
    zeph_widget* check = zeph_check_button_new_with_label(text);
    // Set before the handler is connected, so showing the present state cannot call `set`.
    zeph_button_set_active(check, on);
    zeph_signal_connect(check, "toggled", [check, set] { set(zeph_button_is_active(check)); });
    return menu_shown(check);
}

zeph_widget* menu_check(const zeph_text& text, int& setting) {
    // All but 0 shows as on.
    return menu_switch(text, setting, setter_of(setting));
}

menu_widgets menu_radio_buttons(const menu_choices& choices, int current, const menu_setter& set) {
    menu_widgets buttons;
    for (const menu_text& choice : choices) {
        zeph_widget* button =
            zeph_radio_button_new_with_label(buttons.empty() ? nullptr : buttons.front(), choice.text);
        if (choice.value == current) zeph_button_set_active(button, true);
        // The value is copied, since `choices` may be gone by the time of a click.
        zeph_signal_connect(button, "clicked", [set, value = choice.value] { set(value); });
        buttons.push_back(menu_shown(button));
    }
    return buttons;
}

menu_widgets menu_radios(const menu_choices& choices, int& setting, const zeph_handler& changed) {
    return menu_radio_buttons(choices, setting, setter_of(setting, changed));
}

zeph_widget* menu_combo_showing(const menu_choices& choices, int current, int width,
                                const zeph_text& otherwise) {
    zeph_widget* combo = zeph_combo_new();
    for (const menu_text& choice : choices) zeph_combo_append_item(combo, choice.text);
    zeph_widget_set_size(combo, width);
    // A value that is not in the list is no error here: the combo then shows `otherwise`, and the
    // setting stays as it is.
    const auto text = menu_text_of(choices, current);
    zeph_combo_set_text(combo, text ? zeph_text(*text) : otherwise);
    return menu_shown(combo);
}

void menu_on_choice(zeph_widget* combo, const menu_choices& choices, const menu_setter& set) {
    // The handler keeps its own copy of the choices, because callers pass temporary lists. A text
    // that matches none of them leaves the setting alone.
    zeph_signal_connect(combo, "activate", [combo, choices, set] {
        if (const auto value = menu_value_of(choices, zeph_combo_get_text(combo))) set(*value);
    });
}

zeph_widget* menu_combo(const menu_choices& choices, int& setting, int width, const zeph_text& otherwise) {
    // The text is shown before menu_on_choice connects the handler.
    zeph_widget* combo = menu_combo_showing(choices, setting, width, otherwise);
    menu_on_choice(combo, choices, setter_of(setting));
    return combo;
}

void menu_window_show(zeph_widget* window, zeph_widget* back_button) {
    zeph_widget* keys = zeph_accel_group_new();
    zeph_accel_group_attach(keys, window);
    // ESC only sends "clicked", so the button's own handler must close the window.
    zeph_accel_group_add(keys, KEY88_ESC, back_button, "clicked");
    open_window = menu_shown(window);
    zeph_grab_add(window);
    zeph_widget_set_focus(back_button);
}

// `content` must already contain `back_button`, which is given a key and the focus here but is not
// packed.
void menu_window_open(zeph_widget* content, zeph_widget* back_button) {
    menu_window_show(holding(zeph_window_new(ZEPH_WINDOW_DIALOG), content), back_button);
}

// The pointer is cleared before the window is destroyed, so it never refers to a dead widget.
void menu_window_close() { zeph_widget_destroy_tree(std::exchange(open_window, nullptr)); }
