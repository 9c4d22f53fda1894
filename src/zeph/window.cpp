// Windows, their stack and their accelerators.
#include <algorithm>
#include <utility>

#include "zeph/engine.h"

zeph_widget* zeph_window_new(zeph_window_kind kind) {
    zeph_widget* window = zeph_widget_alloc(ZEPH_TYPE_WINDOW, zeph_window_data{});
    if (kind == ZEPH_WINDOW_TOPLEVEL) {
        // The stack must still be empty, since zeph_grab_add makes this window its bottom level.
        // Dialogs and popups stay off the stack until the caller adds them.
        if (!zeph_window_level.empty()) zeph_fatal("window_level[0]==NULL", "Redefine TOP window");
        window->as<zeph_window_data>().framed = false;
        zeph_grab_add(window);
    } else if (kind == ZEPH_WINDOW_POPUP) {
        window->as<zeph_window_data>().shadow = ZEPH_SHADOW_DARK;
        window->on_button = [](zeph_widget* popup) { zeph_signal_emit(popup, "inactivate"); };
    }
    return window;
}

void zeph_grab_add(zeph_widget* window) {
    if (window->type != ZEPH_TYPE_WINDOW) zeph_fatal("widget->type==ZEPH_TYPE_WINDOW", "grab add not window");
    if (zeph_window_level.size() == MAX_WINDOW_LEVEL) zeph_fatal("FALSE", "overflow window level");
    // The new level starts without a focus. The level beneath keeps its own, which zeph_focus
    // returns again once this one is removed.
    zeph_window_level.push_back({window, {}});
    zeph_redraw_pending = true;
}

void zeph_grab_remove(zeph_widget* window) {
    const auto found = std::ranges::find_if(
        zeph_window_level, [window](const zeph_level& level) { return level.window == window; });
    if (found == zeph_window_level.end()) zeph_fatal("i<MAX_WINDOW_LEVEL", "grab remove not widget");
    zeph_window_level.erase(found);
    zeph_redraw_pending = true;
}

zeph_widget* zeph_focus() { return zeph_window_level.empty() ? zeph_ref{} : zeph_window_level.back().focus; }

void zeph_widget_set_focus(zeph_widget* widget) {
    if (!zeph_window_level.empty()) zeph_window_level.back().focus = widget;
    zeph_redraw_pending = true;
}

zeph_widget* zeph_accel_group_new() {
    return zeph_widget_alloc(ZEPH_TYPE_ACCEL_GROUP, zeph_accel_group_data{});
}

void zeph_accel_group_attach(zeph_widget* group, zeph_widget* window) {
    if (window->type != ZEPH_TYPE_WINDOW) zeph_fatal("window->type==ZEPH_TYPE_WINDOW");
    window->as<zeph_window_data>().accel_group = zeph_own(window, group);
}

void zeph_accel_group_add(zeph_widget* group, int key, zeph_widget* target, std::string_view signal) {
    // Holds a zeph_ref and its own copy of the name, because the target or the caller's text may
    // be gone by the time the key is pressed. A key whose target was destroyed does nothing.
    zeph_accel_group_add(group, key, [widget = zeph_ref(target), name = std::string(signal)] {
        if (widget) zeph_signal_emit(widget, name);
    });
}

void zeph_accel_group_add(zeph_widget* group, int key, zeph_handler handler) {
    group->as<zeph_accel_group_data>().keys.push_back({key, std::move(handler)});
}

void zeph_accel_run(int key) {
    const zeph_widget* group = zeph_window_level.back().window->as<zeph_window_data>().accel_group;
    if (!group) return;
    // A copy, since the handler may well close the window.
    const auto keys = std::vector(group->as<zeph_accel_group_data>().keys);
    // The first entry for a key wins, so adding the same key again has no effect. A key without an
    // entry is ignored.
    const auto found = std::ranges::find(keys, key, &zeph_accel_key::code);
    if (found != keys.end()) found->handler();
}

zeph_widget* zeph_dialog_new() {
    zeph_widget* window = zeph_window_new(ZEPH_WINDOW_DIALOG);
    // Each piece is shown, packed into its parent and owned by the window, so destroying the
    // dialog takes the frame, the column and both boxes with it.
    const auto part = [window](zeph_widget* parent, zeph_widget* widget) {
        zeph_box_pack(parent, zeph_own(window, zeph_shown(widget)));
        return widget;
    };
    zeph_widget* frame = part(window, zeph_frame_new());
    zeph_frame_set_shadow_type(frame, ZEPH_SHADOW_NONE);
    zeph_widget* column = part(frame, zeph_vbox_new());
    // Braces evaluate from left to right, so the content box is packed before the action box.
    window->as<zeph_window_data>().work =
        zeph_dialog{part(column, zeph_vbox_new()), part(column, zeph_hbox_new())};
    return window;
}

zeph_dialog zeph_dialog_parts(const zeph_widget* dialog) {
    // std::get throws for a window without dialog parts, such as one straight from
    // zeph_window_new.
    return std::get<zeph_dialog>(dialog->as<zeph_window_data>().work);
}
