// What the menu is made of. Each builder returns a shown widget, so a page is one nested expression. Building
// only shows the settings: no handler runs until the user acts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zeph/zeph.h"

/// The one of the two that `menu_lang` asks for.
[[gnu::format_arg(1), gnu::format_arg(2)]] const char* menu_say(const char* english, const char* japanese);

/// With blanks in front, up to `width` cells.
zeph_text menu_flush_right(const zeph_text& text, int width);

/// One choice of a radio group or a combo.
struct menu_text {
    std::string text;
    int value;
};

using menu_choices = std::vector<menu_text>;
using menu_widgets = std::vector<zeph_widget*>;
using menu_setter = std::function<void(int value)>;

std::optional<std::string> menu_text_of(const menu_choices& choices, int value);
std::optional<int> menu_value_of(const menu_choices& choices, const std::string& text);

/// "0" to "9", each with its character as the value.
menu_choices menu_digits();

// Layout. A box leaves null children out.

zeph_widget* menu_vbox(const menu_widgets& children);
zeph_widget* menu_hbox(const menu_widgets& children);
zeph_widget* menu_frame(const zeph_text& title, zeph_widget* child, zeph_shadow shadow = ZEPH_SHADOW_OUT);
zeph_widget* menu_scrolled(int width, int height, zeph_policy horizontal, zeph_policy vertical,
                           zeph_widget* child);
zeph_widget* menu_vseparator();
zeph_widget* menu_hseparator();
zeph_widget* menu_label(const zeph_text& text = {});
zeph_widget* menu_blanks(int count);

/// A line of text in a dark frame.
zeph_widget* menu_banner(const zeph_text& text);

// These return the widget that they are given.
zeph_widget* menu_shown(zeph_widget* widget, bool shown = true);
zeph_widget* menu_centered(zeph_widget* widget);
zeph_widget* menu_at_right(zeph_widget* widget);

// Controls. Those that take a `setting` write it at once, and then call `changed`.

zeph_widget* menu_button(const zeph_text& text, zeph_handler clicked);

/// For a button whose text changes.
zeph_widget* menu_button_around(zeph_widget* label, zeph_handler clicked);

zeph_widget* menu_switch(const zeph_text& text, bool on, const menu_setter& set);
zeph_widget* menu_check(const zeph_text& text, int& setting);

/// The buttons of one group, to be put into a box.
menu_widgets menu_radio_buttons(const menu_choices& choices, int current, const menu_setter& set);
menu_widgets menu_radios(const menu_choices& choices, int& setting, const zeph_handler& changed = {});

/// Shows `otherwise` when no choice has the `current` value. A `width` of 0 fits the longest choice.
zeph_widget* menu_combo_showing(const menu_choices& choices, int current, int width,
                                const zeph_text& otherwise = " ");
void menu_on_choice(zeph_widget* combo, const menu_choices& choices, const menu_setter& set);
zeph_widget* menu_combo(const menu_choices& choices, int& setting, int width,
                        const zeph_text& otherwise = " ");

// A window over the menu, one at a time.

/// Shows `window` on top. `back_button` has the focus, and ESC clicks it.
void menu_window_show(zeph_widget* window, zeph_widget* back_button);
void menu_window_open(zeph_widget* content, zeph_widget* back_button);
void menu_window_close();
