// Push, toggle, check and radio buttons.
#include "zeph/engine.h"

namespace {

bool& active(zeph_widget* button) { return button->as<zeph_button_data>().active; }

// Empty but for a radio button.
std::vector<zeph_ref> others_of_group(zeph_widget* button) {
    // A copy, so that a signal handler which adds a button to the group does not disturb a loop
    // over it. Entries can be empty references, which callers have to skip.
    std::vector<zeph_ref> others;
    if (const auto& group = button->as<zeph_button_data>().radio_group) others = *group;
    std::erase(others, button);
    return others;
}

// The button is active only while zeph_button_feedback holds the picture. It is released before
// the signal, and nothing touches it afterwards, so the handler may destroy it.
void push(zeph_widget* button) {
    active(button) = true;
    zeph_button_feedback();
    zeph_button_set_active(button, false);
    zeph_signal_emit(button, "clicked");
}

void toggle(zeph_widget* button) {
    zeph_button_set_active(button, !active(button));
    // "clicked" is sent only on switching on, "toggled" both ways. A false result from the first
    // signal ends the work before the button is used again.
    if (active(button) && !zeph_signal_emit(button, "clicked")) return;
    zeph_signal_emit(button, "toggled");
}

void choose(zeph_widget* button) {
    // "clicked" goes out even if the button is already chosen; the group changes only if it was
    // not.
    if (!zeph_signal_emit(button, "clicked") || active(button)) return;
    // The handlers called in the loop may destroy the chosen button. The reference then tests
    // empty, where a plain pointer would dangle.
    const zeph_ref chosen = button;
    for (zeph_widget* other : others_of_group(button)) {
        if (!other) continue;
        // The others go off before the chosen one goes on, so their "toggled" handlers run while
        // it is still inactive. The signal reaches each of them, including those that were off
        // already.
        zeph_button_set_active(other, false);
        zeph_signal_emit(other, "toggled");
    }
    if (!chosen) return;
    zeph_button_set_active(chosen, true);
    zeph_signal_emit(chosen, "toggled");
}

zeph_widget* make_button(zeph_type type, void (*click)(zeph_widget*)) {
    zeph_widget* button = zeph_widget_alloc(type, zeph_button_data{});
    zeph_make_clickable(button, click);
    return button;
}

}  // namespace

zeph_widget* zeph_button_new() { return make_button(ZEPH_TYPE_BUTTON, push); }
zeph_widget* zeph_toggle_button_new() { return make_button(ZEPH_TYPE_TOGGLE_BUTTON, toggle); }
zeph_widget* zeph_check_button_new() { return make_button(ZEPH_TYPE_CHECK_BUTTON, toggle); }

zeph_widget* zeph_radio_button_new(zeph_widget* member) {
    zeph_widget* button = make_button(ZEPH_TYPE_RADIO_BUTTON, choose);
    auto& group = button->as<zeph_button_data>().radio_group;
    // All members share one vector, so a newcomer is at once known to the earlier ones. The first
    // button founds the group and starts active, and those that join start inactive.
    group = member ? member->as<zeph_button_data>().radio_group : std::make_shared<std::vector<zeph_ref>>();
    group->emplace_back(button);
    active(button) = !member;
    return button;
}

zeph_widget* zeph_button_new_with_label(const zeph_text& text) {
    return zeph_with_label(zeph_button_new(), text);
}

zeph_widget* zeph_toggle_button_new_with_label(const zeph_text& text) {
    return zeph_with_label(zeph_toggle_button_new(), text);
}

zeph_widget* zeph_check_button_new_with_label(const zeph_text& text) {
    return zeph_with_label(zeph_check_button_new(), text);
}

zeph_widget* zeph_radio_button_new_with_label(zeph_widget* member, const zeph_text& text) {
    return zeph_with_label(zeph_radio_button_new(member), text);
}

// Switching on runs the click handler with its signals, whereas switching off only changes the
// state silently.
void zeph_button_set_state(zeph_widget* button, bool on) {
    if (on) {
        button->on_button(button);
    } else {
        zeph_button_set_active(button, false);
    }
}

// Sets the state without any signal. Switching a radio button on clears the rest of its group, but
// switching it off picks no successor, so a group can be left with none active.
void zeph_button_set_active(zeph_widget* button, bool on) {
    active(button) = on;
    for (zeph_widget* other : others_of_group(button)) {
        if (on && other) active(other) = false;
    }
    zeph_redraw_pending = true;
}

bool zeph_button_is_active(const zeph_widget* button) { return button->as<zeph_button_data>().active; }
