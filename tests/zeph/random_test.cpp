// Random input on random windows whose handlers destroy widgets. A destroyed widget is freed at once, so the
// sanitizers see any later use of it.
#include <map>
#include <random>

#include "fixture.h"
#include "zeph/engine.h"

namespace {

// Builds scenes of random widgets and watches them with handlers that all end in misbehave(),
// which may destroy, hide or refill widgets while the toolkit is still delivering the signal. The
// widgets are held as zeph_ref, which becomes null when its widget is destroyed.
class ZephRandom : public toolkit_test {
protected:
    void build_scene() {
        // Closes the toolkit with all that is left of the last scene and starts it anew, so only
        // null references remain to be cleared.
        open();
        widgets.clear();
        zeph_set_mouse_cursor(one_in(4));
        zeph_widget* notebook = add(zeph_notebook_new());
        watch(notebook, {"switch_page"});
        for (const char* tab : {"one", "二"}) {
            // add() packs into column, so pointing it at the page makes populate() fill that page.
            column = zeph_shown(zeph_vbox_new());
            zeph_notebook_append_page(notebook, column, tab);
            populate(7);
        }
        bind_escape(window);
    }

    void send_event() {
        // Tab is listed three times to keep the focus moving, so that the other keys reach many
        // different widgets.
        constexpr int KEYS[] = {KEY88_TAB,   KEY88_TAB,   KEY88_TAB,    KEY88_RETURN,
                                KEY88_SPACE, KEY88_ESC,   KEY88_UP,     KEY88_DOWN,
                                KEY88_LEFT,  KEY88_RIGHT, KEY88_ROLLUP, KEY88_ROLLDOWN,
                                KEY88_BS,    KEY88_DEL,   KEY88_SHIFT,  'b'};
        // Seven of the ten numbers have a case of their own; 7, 8 and 9 fall to the default, so
        // three events in ten are keys from the list.
        switch (below(10)) {
            case 0: zeph_event_key_press(below(KEY88_COUNT)); break;
            case 1: zeph_event_key_release(KEY88_SHIFT); break;
            // The ranges are -80 to 719 and -50 to 449, so the mouse also lands beyond the edges
            // of the screen.
            case 2: zeph_event_mouse_motion(below(800) - 80, below(500) - 50); break;
            case 3: toolkit_hold(some_place()); break;
            case 4:
                // Moves by at most one cell in each direction, which makes small drags while a
                // button is held.
                zeph_event_mouse_motion((zeph_mouse_cell.x + below(3) - 1) * ZEPH_CELL_WIDTH,
                                        (zeph_mouse_cell.y + below(3) - 1) * ZEPH_CELL_HEIGHT);
                break;
            case 5: zeph_event_button_press(KEY88_PTR_BUTTON1 + below(5)); break;
            case 6: zeph_event_button_release(KEY88_PTR_BUTTON1); break;
            default: zeph_event_key_press(KEYS[below(std::ssize(KEYS))]);
        }
    }

    // Counts, by signal, the handler calls after which the handler's own widget was gone. The test
    // reads it at the end.
    std::map<std::string, int> self_destructions;

private:
    // The limit must be above zero, since the remainder of a division by zero is undefined. The
    // result runs from 0 to limit - 1.
    int below(int limit) { return static_cast<int>(random() % limit); }
    bool one_in(int count) { return below(count) == 0; }

    zeph_widget* some_widget() {
        // Drops the references whose widgets have been destroyed since the last call, so the pick
        // is a live widget, or null if none is left.
        std::erase(widgets, nullptr);
        return widgets.empty() ? nullptr : static_cast<zeph_widget*>(widgets[below(std::ssize(widgets))]);
    }

    zeph_point some_place() {
        const zeph_widget* widget = some_widget();
        const zeph_rect area = widget ? widget->area : zeph_rect{};
        // The + 1 allows the cell just past the right edge, and the next line the one just below.
        // It also keeps the limit at 1 for an empty area, as when no widget is left.
        const int x = area.x + below(area.width + 1);
        return {x, area.y + below(area.height + 1)};
    }

    void populate(int count) {
        // Null starts a new group. Each later radio button joins the group of the one before it,
        // so all radio buttons of one call belong together.
        zeph_widget* radio = nullptr;
        for (int i = 0; i < count; ++i) {
            switch (below(7)) {
                case 0: watch(add(zeph_button_new_with_label("push")), {"clicked"}); break;
                case 1: watch(add(zeph_check_button_new_with_label("check")), {"clicked", "toggled"}); break;
                case 2:
                    for (const char* text : {"this", "that"}) {
                        radio = add(zeph_radio_button_new_with_label(radio, text));
                        watch(radio, {"clicked", "toggled"});
                    }
                    break;
                case 3: add_random_combo(); break;
                case 4: add_random_list(); break;
                case 5: add_random_scale(); break;
                default: add_random_entry();
            }
        }
    }

    void add_random_combo() {
        zeph_widget* combo = add_combo(below(30));
        zeph_combo_set_editable(combo, one_in(2));
        watch(combo, {"activate", "changed"});
    }

    void add_random_list() {
        // Drawn in statements of their own, because C++ leaves the order in which arguments are
        // evaluated open, and items, width and height could trade their numbers.
        const int items = below(10);
        const int width = below(9);
        zeph_widget* list = add_list(items, width, below(8));
        // No signals are named, so the scrolled window gets no handler but can still be picked as
        // a victim.
        watch(list->parent, {});
        watch(list, {"selection_changed"});
        for (zeph_widget* item : list->children) watch(item, {"select"});
    }

    void add_random_scale() {
        // One scale in three gets an upper end of 0 to 2. With 0 it equals the lower end, and the
        // slider has nowhere to go.
        const int upper = one_in(3) ? below(3) : below(300);
        zeph_widget* adjustment = add_scale(0, 0, upper, below(8));
        watch(adjustment->parent, {});
        watch(adjustment, {"value_changed"});
    }

    void add_random_entry() {
        // The limit runs from 0 to 11, while the text below has four characters of one to three
        // bytes, nine bytes in all, so the limit may cut it.
        zeph_widget* entry = add(zeph_entry_new_with_max_length(below(12)));
        zeph_widget_set_size(entry, below(6));
        zeph_entry_set_text(entry, "a漢é字");
        watch(entry, {"activate", "changed"});
    }

    void bind_escape(zeph_widget* owner) {
        zeph_widget* keys = zeph_accel_group_new();
        zeph_accel_group_attach(keys, owner);
        // The handler stands for the owner, not for the group, so Escape may destroy the very
        // window whose shortcut is being handled.
        zeph_accel_group_add(keys, KEY88_ESC,
                             [this, self = zeph_ref(owner)] { misbehave(self, "accelerator"); });
    }

    void open_dialog() {
        // The widgets in a dialog can open further dialogs, so without this check the windows
        // could pile up to the limit.
        if (zeph_window_level.size() + 2 >= MAX_WINDOW_LEVEL) return;
        zeph_widget* dialog = zeph_shown(zeph_dialog_new());
        // From here on add() fills the dialog instead of the notebook page.
        column = zeph_dialog_parts(dialog).content_box;
        populate(3);
        watch(dialog, {});
        bind_escape(dialog);
        zeph_grab_add(dialog);
    }

    void watch(zeph_widget* widget, std::initializer_list<const char*> names) {
        // Makes the widget a possible victim. Each handler below keeps a reference of its own, so
        // it can tell whether its widget still exists.
        widgets.emplace_back(widget);
        for (const char* name : names) {
            zeph_signal_connect(widget, name,
                                [this, name, self = zeph_ref(widget)] { misbehave(self, name); });
        }
    }

    void misbehave(const zeph_ref& self, const char* signal) {
        // A null reference on entry means that the toolkit delivered a signal for a widget that
        // had already been destroyed.
        ASSERT_TRUE(self) << signal << " from a destroyed widget";
        // May be the same widget as self, so the cases that act on other can hit the sender too.
        zeph_widget* other = some_widget();
        // The numbers 9 to 13 do nothing, so that many signals run their normal course and scenes
        // last long enough to be useful.
        switch (below(14)) {
            case 0:
            case 1: zeph_widget_destroy(self); break;
            // Destroying the parent takes this widget and its siblings along while its signal is
            // still being handled.
            case 2: zeph_widget_destroy_tree(self->parent ? self->parent : self); break;
            case 3:
                if (other) zeph_widget_destroy(other);
                break;
            case 4:
                if (other) zeph_widget_hide(other);
                break;
            case 5:
                if (other) zeph_widget_set_focus(other);
                break;
            case 6:
                if (other && other->type == ZEPH_TYPE_LISTBOX) zeph_listbox_select_index(other, below(10));
                break;
            case 7:
                if (self->type == ZEPH_TYPE_LISTBOX) zeph_listbox_clear_items(self, below(4));
                break;
            case 8: open_dialog(); break;
            default: break;
        }
        // Asks the reference and not the case taken, so it also counts a widget that went with its
        // parent or was picked as other.
        if (!self) ++self_destructions[signal];
    }

    // The fixed seed makes a failing run repeat when the same program is started again.
    std::mt19937 random{8801};
    std::vector<zeph_ref> widgets;
};

TEST_F(ZephRandom, HandlersMayDestroyAnyWidgetAtAnyTime) {
    constexpr int SCENES = 500;
    constexpr int EVENTS = 80;
    for (int scene = 0; scene < SCENES; ++scene) {
        build_scene();
        for (int event = 0; event < EVENTS; ++event) send_event();
    }
    for (const char* signal : {"accelerator", "activate", "changed", "clicked", "select", "selection_changed",
                               "switch_page", "toggled", "value_changed"}) {
        // Without this the test could pass although no handler had ever destroyed its own widget.
        // Each of the nine signals must have done so at least once in 500 * 80 = 40000 events.
        EXPECT_GT(self_destructions[signal], 0) << "the events never reached " << signal;
    }
}

}  // namespace
