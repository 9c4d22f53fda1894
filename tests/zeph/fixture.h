// An open toolkit with one column of widgets in the top left corner of the screen.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "machine/key88.h"
#include "support/toolkit.h"
#include "zeph/event.h"
#include "zeph/zeph.h"

class toolkit_test : public testing::Test {
protected:
    toolkit_test() { open(); }
    ~toolkit_test() override { zeph_term(); }

    void open() {
        zeph_term();
        zeph_init();
        window = zeph_shown(zeph_window_new(ZEPH_WINDOW_TOPLEVEL));
        window->as<zeph_window_data>().position = zeph_point{0, 0};
        column = pack(window, zeph_vbox_new());
    }

    static zeph_widget* pack(zeph_widget* box, zeph_widget* widget) {
        zeph_box_pack(box, zeph_shown(widget));
        return widget;
    }

    zeph_widget* add(zeph_widget* widget) { return pack(column, widget); }

    /// Items "a0", "b1", "c2" and so on, in a scrolled window.
    zeph_widget* add_list(int items, int width, int height) {
        zeph_widget* scrolled = add(zeph_scrolled_window_new());
        zeph_scrolled_window_set_policy(scrolled, ZEPH_POLICY_AUTOMATIC, ZEPH_POLICY_AUTOMATIC);
        zeph_widget_set_size(scrolled, width, height);
        zeph_widget* list = pack(scrolled, zeph_listbox_new());
        for (int i = 0; i < items; ++i) {
            zeph_container_add(list, zeph_shown(zeph_list_item_new_with_label(item_name(i))));
        }
        return list;
    }

    zeph_widget* add_combo(int items) {
        zeph_widget* combo = add(zeph_combo_new());
        for (int i = 0; i < items; ++i) zeph_combo_append_item(combo, item_name(i));
        return combo;
    }

    /// A scale with arrows; the result is its adjustment.
    zeph_widget* add_scale(int value, int lower, int upper, int length = 0) {
        zeph_widget* adjustment = zeph_adjustment_new(value, lower, upper, 1, 10);
        zeph_adjustment_set_arrows(adjustment, true);
        zeph_adjustment_set_length(adjustment, length);
        add(zeph_hscale_new(adjustment));
        return adjustment;
    }

    static std::string item_name(int index) {
        return static_cast<char>('a' + index % 26) + std::to_string(index);
    }

    void record(zeph_widget* widget, const std::string& signal, const std::string& tag = "") {
        zeph_signal_connect(widget, signal, [this, entry = tag + signal + ' '] { log += entry; });
    }

    /// The recorded signals since the last call, each followed by a blank.
    std::string signals() { return std::exchange(log, ""); }

    zeph_widget* window = nullptr;
    zeph_widget* column = nullptr;

private:
    std::string log;
};
