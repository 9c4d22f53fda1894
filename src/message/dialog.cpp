/*
 * Builds a dialog step by step in state shared by the whole file. After `menu_dialog_create`, each
 * add function packs a widget into the content or the action box and records it in
 * `menu_dialog_widgets`. The last one recorded is what an accelerator key clicks and what gets the
 * focus in `menu_dialog_start`. An answer saves the entry's text, destroys the window and then
 * runs its handler.
 */
#include "message/dialog.h"

#include <algorithm>
#include <cstdio>

#include "machine/key88.h"
#include "menu/builders.h"

namespace {

constexpr size_t MAX_WIDGETS = 12;

zeph_widget* window = nullptr;
zeph_widget* keys = nullptr;
zeph_dialog boxes{};
menu_widgets menu_dialog_widgets;
bool overflowed = false;

zeph_widget* entry = nullptr;
std::string entry_text;

// A refused widget is destroyed here, so the caller must drop its pointer when this returns false.
// `overflowed` tells only about the latest call.
bool add(zeph_widget* box, zeph_widget* widget) {
    overflowed = menu_dialog_widgets.size() == MAX_WIDGETS;
    if (overflowed) {
        std::fprintf(stderr, "%s %d\n", __FILE__, __LINE__);
        zeph_widget_destroy_tree(widget);
        return false;
    }
    zeph_box_pack(box, widget);
    menu_dialog_widgets.push_back(widget);
    return true;
}

void menu_dialog_destroy() {
    // Read before the window goes, since the entry is destroyed with it.
    entry_text = entry ? zeph_entry_get_text(entry) : "";
    zeph_widget_destroy_tree(window);
}

// Because the window is gone before `answer` runs, an answer may build the next dialog. An empty
// one merely closes.
zeph_handler closing_before(const zeph_handler& answer) {
    return [answer] {
        menu_dialog_destroy();
        if (answer) answer();
    };
}

zeph_text shown_name(const menu_file_line& file, int limit) {
    return zeph_text(file.name.empty() ? "(No Image File)" : file.name).head(limit);
}

}  // namespace

void menu_dialog_create() {
    window = zeph_dialog_new();
    boxes = zeph_dialog_parts(window);
    menu_centered(boxes.action_box);
    keys = zeph_accel_group_new();
    zeph_accel_group_attach(keys, window);
    menu_dialog_widgets.clear();
    // Keeps a dialog without an entry from reading the field of an earlier one.
    entry = nullptr;
}

void menu_dialog_add_label(const zeph_text& text) { add(boxes.content_box, menu_centered(menu_label(text))); }
void menu_dialog_add_separator() { add(boxes.content_box, menu_hseparator()); }

void menu_dialog_add_button(const zeph_text& text, const zeph_handler& answer) {
    add(boxes.action_box, menu_button(text, closing_before(answer)));
}

void menu_dialog_add_entry(const zeph_text& text, int max_bytes, const zeph_handler& answer) {
    zeph_widget* field = menu_centered(menu_shown(zeph_entry_new_with_max_length(max_bytes)));
    zeph_widget_set_size(field, max_bytes + 1);
    zeph_entry_set_text(field, text);
    zeph_signal_connect(field, "activate", closing_before(answer));
    // A refused field has already been destroyed, so it must not become `entry`.
    if (add(boxes.action_box, field)) entry = field;
}

void menu_dialog_add_accel(int key) {
    // After a refusal, `back()` would be an older widget, and the key would click the wrong one.
    if (!overflowed) zeph_accel_group_add(keys, key, menu_dialog_widgets.back(), "clicked");
}

void menu_dialog_start() {
    zeph_grab_add(menu_shown(window));
    zeph_widget_set_focus(menu_dialog_widgets.back());
}

void menu_dialog_finish(const zeph_text& text, const zeph_handler& answer) {
    menu_dialog_add_button(text, answer);
    menu_dialog_add_accel(KEY88_ESC);
    menu_dialog_start();
}

std::string menu_dialog_get_entry() { return entry_text; }

// The first pass finds the widest name after cutting, the second pads to it: widths 5 and 8 both
// become 8. Prefixes are not measured, so they must be equally wide themselves.
void menu_dialog_add_files(std::initializer_list<menu_file_line> files, int name_limit) {
    int width = 0;
    for (const auto& file : files) width = std::max(width, shown_name(file, name_limit).width());
    for (const auto& file : files) {
        menu_dialog_add_label(file.prefix + shown_name(file, name_limit).padded(width));
    }
}
