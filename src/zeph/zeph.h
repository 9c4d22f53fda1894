// ZEPH, the widget toolkit of the menu: a tree of widgets on a stack of windows, drawn in character cells.
//
// Every widget belongs to the toolkit and lives until it is destroyed, or until `zeph_term`. A new widget is
// hidden and has no parent. A handler may destroy any widget, its own included. There are no error results:
// a call that breaks a rule ends the program with a message.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/filesystem.h"
#include "zeph/coded_text.h"

struct zeph_widget;

using zeph_handler = std::function<void()>;

enum zeph_window_kind { ZEPH_WINDOW_TOPLEVEL, ZEPH_WINDOW_DIALOG, ZEPH_WINDOW_POPUP };
enum zeph_shadow { ZEPH_SHADOW_NONE, ZEPH_SHADOW_IN, ZEPH_SHADOW_OUT, ZEPH_SHADOW_LIGHT, ZEPH_SHADOW_DARK };
enum zeph_placement { ZEPH_PLACEMENT_BEGIN, ZEPH_PLACEMENT_CENTER, ZEPH_PLACEMENT_END };
enum zeph_position { ZEPH_POS_LEFT, ZEPH_POS_RIGHT, ZEPH_POS_TOP, ZEPH_POS_BOTTOM };
enum zeph_policy { ZEPH_POLICY_ALWAYS, ZEPH_POLICY_AUTOMATIC, ZEPH_POLICY_NEVER };

/// The slots of the menu palette.
enum zeph_color {
    ZEPH_COLOR_TEXT = 0,
    ZEPH_COLOR_BACKGROUND = 1,
    ZEPH_COLOR_LIGHT_EDGE = 2,
    ZEPH_COLOR_DARK_EDGE = 3,
    ZEPH_COLOR_FOCUS = 4,
    ZEPH_COLOR_FIELD = 5,
    ZEPH_COLOR_LOGO = 6,
    ZEPH_COLOR_LOGO_BACKGROUND = 7,
    ZEPH_COLOR_SLIDER = 9,
    ZEPH_COLOR_TROUGH = 10,
    ZEPH_COLOR_FOCUSED_BAR = 11,
    ZEPH_COLOR_RED = 12,
};

// A visit: zeph_init, build the top-level window, zeph_main, zeph_term.

void zeph_init();

/// Frees every widget that is left.
void zeph_term();

/// Whether the toolkit marks the cell under the mouse itself.
void zeph_set_mouse_cursor(bool on);

/// Runs round after round, 20 ms apart, until `zeph_main_quit`.
void zeph_main();

/// Handles the host's pending events and shows what changed, without waiting. False once told to quit.
bool zeph_main_round();

void zeph_main_quit();

/// Rebuilds the current page of the cell screen from the windows.
void zeph_redraw();

// Any widget

void zeph_widget_show(zeph_widget* widget);
void zeph_widget_hide(zeph_widget* widget);

/// `horizontal` counts inside a frame or a vbox, `vertical` inside an hbox.
void zeph_widget_set_placement(zeph_widget* widget, zeph_placement horizontal, zeph_placement vertical);

/// For a combo (0 is automatic), a list box, an entry and a scrolled window. Only the last takes a height.
void zeph_widget_set_size(zeph_widget* widget, int width, int height = 0);

/// On the current level of the window stack.
void zeph_widget_set_focus(zeph_widget* widget);

/// Destroys the widget with what it made for itself, and takes it out of its parent or off the window
/// stack. Children that were added to it live on without a parent.
void zeph_widget_destroy(zeph_widget* widget);

/// Destroys the widget and all its descendants.
void zeph_widget_destroy_tree(zeph_widget* widget);

/// Makes `widget` the only child; a list box appends it, and selects its first item without a signal.
void zeph_container_add(zeph_widget* container, zeph_widget* widget);
void zeph_box_pack(zeph_widget* box, zeph_widget* widget);
void zeph_container_remove(zeph_widget* container, zeph_widget* widget);

// Signals, one handler each:
//   popup window: "inactivate"           button: "clicked"
//   notebook: "switch_page"              toggle, check and radio button: "clicked", "toggled"
//   list box: "selection_changed"        combo and entry: "activate", "changed"
//   list item: "select"                  adjustment: "value_changed"

void zeph_signal_connect(zeph_widget* widget, std::string_view name, zeph_handler handler);

/// False when the handler destroyed the widget.
bool zeph_signal_emit(zeph_widget* widget, std::string_view name);

void zeph_signal_clear(zeph_widget* widget);

// Windows. The one on top of the stack gets all input.

/// The top-level window is on the stack from the start.
zeph_widget* zeph_window_new(zeph_window_kind kind);
void zeph_grab_add(zeph_widget* window);
void zeph_grab_remove(zeph_widget* window);

zeph_widget* zeph_accel_group_new();

/// The group is destroyed with the window.
void zeph_accel_group_attach(zeph_widget* group, zeph_widget* window);

/// `key` is a KEY88 code. It emits `signal` on `target`, or runs `handler`.
void zeph_accel_group_add(zeph_widget* group, int key, zeph_widget* target, std::string_view signal);
void zeph_accel_group_add(zeph_widget* group, int key, zeph_handler handler);

// Buttons

zeph_widget* zeph_button_new();
zeph_widget* zeph_button_new_with_label(const zeph_text& text);
zeph_widget* zeph_toggle_button_new();
zeph_widget* zeph_toggle_button_new_with_label(const zeph_text& text);
zeph_widget* zeph_check_button_new();
zeph_widget* zeph_check_button_new_with_label(const zeph_text& text);

/// Joins the group of `member`. Null starts a group, with this button active.
zeph_widget* zeph_radio_button_new(zeph_widget* member);
zeph_widget* zeph_radio_button_new_with_label(zeph_widget* member, const zeph_text& text);

/// On is a click, with its signals: an active toggle or check button goes off. Off emits nothing.
void zeph_button_set_state(zeph_widget* button, bool on);

/// Emits nothing, so it suits the first state. A radio button that goes on turns the rest of its group off.
void zeph_button_set_active(zeph_widget* button, bool on);
bool zeph_button_is_active(const zeph_widget* button);

// Labels and layout

zeph_widget* zeph_label_new(const zeph_text& text = {});
void zeph_label_set_text(zeph_widget* label, const zeph_text& text);
void zeph_label_set_reverse(zeph_widget* label, bool on);
void zeph_label_set_color(zeph_widget* label, zeph_color foreground);

zeph_widget* zeph_logo_new();

zeph_widget* zeph_frame_new(const zeph_text& title = {});
void zeph_frame_set_shadow_type(zeph_widget* frame, zeph_shadow shadow);

zeph_widget* zeph_vbox_new();
zeph_widget* zeph_hbox_new();
zeph_widget* zeph_vseparator_new();
zeph_widget* zeph_hseparator_new();

zeph_widget* zeph_notebook_new();
void zeph_notebook_append_page(zeph_widget* notebook, zeph_widget* child, const zeph_text& tab);

/// -1 without a page.
int zeph_notebook_get_current_page(const zeph_widget* notebook);
void zeph_notebook_set_page(zeph_widget* notebook, int index);

// Entries and combos. A text comes back in the coding it was given in, and setting one emits nothing.

zeph_widget* zeph_entry_new();
zeph_widget* zeph_entry_new_with_max_length(size_t max_bytes);
std::string zeph_entry_get_text(const zeph_widget* entry);
void zeph_entry_set_text(zeph_widget* entry, const zeph_text& text);

/// Negative is no cursor; a column past the text is its end.
void zeph_entry_set_cursor(zeph_widget* entry, int column);
void zeph_entry_set_editable(zeph_widget* entry, bool on);

zeph_widget* zeph_combo_new();

/// The combo then shows `text`; its list shows `label`, and choosing the item takes that.
void zeph_combo_append_item(zeph_widget* combo, const zeph_text& text);
void zeph_combo_append_item(zeph_widget* combo, const zeph_text& text, const zeph_text& label);
std::string zeph_combo_get_text(const zeph_widget* combo);
void zeph_combo_set_text(zeph_widget* combo, const zeph_text& text);
void zeph_combo_set_editable(zeph_widget* combo, bool on);

// Lists

zeph_widget* zeph_listbox_new();
zeph_widget* zeph_list_item_new();
zeph_widget* zeph_list_item_new_with_label(const zeph_text& text);

/// A second text, never shown, that the search by first letter looks at.
void zeph_list_item_set_string(zeph_widget* item, const zeph_text& text);

/// The item emits "select" as for a click: to show a state and no more, select before connecting. Null, or
/// an index without an item, selects nothing.
void zeph_listbox_select_item(zeph_widget* listbox, zeph_widget* item);
void zeph_listbox_select_index(zeph_widget* listbox, int index);

/// Destroys the items `from` .. `to`; to the end when `to` is below `from`.
void zeph_listbox_clear_items(zeph_widget* listbox, int from = 0, int to = -1);

// Bars. An adjustment is a value in a range; a scale or a scrolled window shows it. Setters emit nothing.

zeph_widget* zeph_adjustment_new(int value, int lower, int upper, int step, int page);
int zeph_adjustment_get_value(const zeph_widget* adjustment);
void zeph_adjustment_set_value(zeph_widget* adjustment, int value);
void zeph_adjustment_set_range(zeph_widget* adjustment, int lower, int upper);
void zeph_adjustment_set_arrows(zeph_widget* adjustment, bool on);

/// Two cells or fewer: the length follows the range.
void zeph_adjustment_set_length(zeph_widget* adjustment, int cells);
void zeph_adjustment_set_increments(zeph_widget* adjustment, int step, int page);

zeph_widget* zeph_hscale_new(zeph_widget* adjustment = nullptr);
void zeph_scale_set_value_pos(zeph_widget* scale, zeph_position position);
void zeph_scale_set_draw_value(zeph_widget* scale, bool on);

zeph_widget* zeph_scrolled_window_new(zeph_widget* horizontal = nullptr, zeph_widget* vertical = nullptr);
void zeph_scrolled_window_set_policy(zeph_widget* scrolled, zeph_policy horizontal, zeph_policy vertical);

// Ready-made windows. The first two are to be shown and put on the stack by the caller.

struct zeph_dialog {
    zeph_widget* content_box;
    zeph_widget* action_box;
};

zeph_widget* zeph_dialog_new();
zeph_dialog zeph_dialog_parts(const zeph_widget* dialog);

/// The caller connects "clicked" of `ok_button` and `cancel_button`.
struct zeph_file_selection {
    zeph_widget* file_list;
    zeph_widget* filename_entry;
    zeph_widget* readonly_button;
    zeph_widget* ok_button;
    zeph_widget* cancel_button;
    zeph_widget* view_button;
    zeph_widget* dir_label;
    zeph_widget* count_label;
    zeph_widget* scrolled_window;
};

/// `readonly`: negative hides the "Read only" box, positive checks it.
zeph_widget* zeph_file_selection_new(const zeph_text& title, int readonly);
zeph_file_selection zeph_file_selection_parts(const zeph_widget* selection);

/// Lists the directory of `path`, the current one for an empty path, and tells what `path` is.
file_status zeph_file_selection_set_filename(zeph_widget* selection, const std::string& path);

/// In the host's own bytes. Empty when it would be too long.
std::string zeph_file_selection_get_filename(const zeph_widget* selection);
bool zeph_file_selection_get_readonly(const zeph_widget* selection);

/// Shows a .txt file as text and any other as a hex dump. False, and no window, when it cannot be read.
bool zeph_file_viewer_open(const std::string& path);
