// The sizing pass: children before their parent, each as large as its contents ask.
#include <algorithm>

#include "zeph/cell.h"
#include "zeph/paint.h"
#include "zeph/widget.h"

namespace {

// Gives each visible widget in a tree its width and height in cells. zeph_size_tree sizes the
// children first, derives the widget's own size from their largest and summed extents, then lets
// stretch widen separators and nested boxes to the room found. Scales and scrolled windows also
// lay out their bars on the way, so the pass changes adjustments and may move a list's cursor.
// Positions are not set here.
constexpr int EMPTY_COMBO_WIDTH = 8;

struct extent {
    int width = 0;
    int height = 0;
};

// A column takes the largest width and the summed height, a row the reverse, so both are gathered
// in one walk.
struct contents {
    extent largest;
    extent sum;
};

// The middle state is for a child that just fits: its bar depends on whether the other one takes a
// cell.
enum bar_need { BAR_NOT_NEEDED, BAR_NEEDED_WITH_OTHER, BAR_NEEDED };

contents size_children(const zeph_widget* widget) {
    contents all;
    for (zeph_widget* child : widget->children) {
        zeph_size_tree(child);
        const zeph_rect& area = child->area;
        all.largest = {std::max(all.largest.width, area.width), std::max(all.largest.height, area.height)};
        all.sum = {all.sum.width + area.width, all.sum.height + area.height};
    }
    return all;
}

// One cell at the left and one after each tab: names of 4 and 6 columns give 1 + 5 + 7 = 13.
int tab_row_width(const zeph_widget* notebook) {
    int width = 1;
    for (const zeph_widget* page : notebook->children) width += page->name.width() + 1;
    return width;
}

extent size_combo(const zeph_combo_data& combo) {
    return {(combo.text_width() > 0 ? combo.text_width() : EMPTY_COMBO_WIDTH) + ZEPH_COMBO_ARROW_WIDTH, 1};
}

extent size_listbox(const zeph_widget* listbox, const contents& items) {
    const int width = std::max(listbox->as<zeph_listbox_data>().min_width, items.largest.width);
    for (zeph_widget* item : listbox->children) {
        if (item->type != ZEPH_TYPE_LIST_ITEM) zeph_fatal("child->type==ZEPH_TYPE_LIST_ITEM");
        // Every item gets the full width of the list, not just that of its own text.
        item->area.width = width;
    }
    return {width, items.sum.height};
}

extent size_scale(const zeph_scale_data& scale) {
    if (!scale.adjustment) return {};
    auto& bar = scale.adjustment->as<zeph_adjustment_data>();
    // The bar must be laid out first, because its extent is read below.
    zeph_bar_lay_out(bar, zeph_bar_natural_length(bar));
    if (!scale.draw_value) return {bar.extent(), 1};
    if (scale.value_position == ZEPH_POS_LEFT || scale.value_position == ZEPH_POS_RIGHT) {
        // Beside the bar the value needs one cell of space and stays on its row; above or below,
        // it takes a second row.
        return {bar.extent() + 1 + ZEPH_SCALE_VALUE_WIDTH, 1};
    }
    return {std::max(bar.extent(), ZEPH_SCALE_VALUE_WIDTH), 2};
}

// A child that fits exactly no longer does once the other bar takes a cell.
bar_need need_of(const zeph_scroll_axis& axis, int child_size) {
    if (axis.policy != ZEPH_POLICY_AUTOMATIC) {
        return axis.policy == ZEPH_POLICY_ALWAYS ? BAR_NEEDED : BAR_NOT_NEEDED;
    }
    // The border takes 2 cells. At a size of 20, a child of 18 fits, but not in the 17 left beside
    // the other bar.
    if (child_size == axis.size - 2) return BAR_NEEDED_WITH_OTHER;
    return child_size > axis.size - 2 ? BAR_NEEDED : BAR_NOT_NEEDED;
}

// If both children's sizes just fit, neither bar shows. If one is too large, its bar takes the
// cell and brings up the other.
bool bar_shows(bar_need own, bar_need other) {
    return own == BAR_NEEDED || (own == BAR_NEEDED_WITH_OTHER && other == BAR_NEEDED);
}

void lay_out_axis(zeph_scroll_axis& axis, int child_size, bool other_bar_shown) {
    axis.view = std::max(axis.size - 2 - (other_bar_shown ? 1 : 0), 0);
    if (!axis.adjustment) return;
    // With a size of 20 and the other bar shown, the view is 17. A child of 30 then scrolls from 0
    // to 13, where its last row is at the bottom.
    zeph_adjustment_set_range(axis.adjustment, 0, child_size - axis.view);
    zeph_bar_lay_out(axis.adjustment->as<zeph_adjustment_data>(), axis.view);
}

extent size_scrolled_window(zeph_widget* scrolled, extent child_size) {
    auto& [horizontal, vertical, sized_row] = scrolled->as<zeph_scrolled_data>();
    const bar_need across = need_of(horizontal, child_size.width);
    const bar_need down = need_of(vertical, child_size.height);
    horizontal.bar_shown = bar_shows(across, down);
    vertical.bar_shown = bar_shows(down, across);
    lay_out_axis(horizontal, child_size.width, vertical.bar_shown);
    lay_out_axis(vertical, child_size.height, horizontal.bar_shown);

    zeph_widget* child = scrolled->child();
    // The value is read after the new range is set. Only if it differs from that of the last pass
    // is the cursor pulled into view; a cursor moved by keys has already scrolled the list itself.
    if (vertical.value() != sized_row && child && child->type == ZEPH_TYPE_LISTBOX) {
        zeph_listbox_keep_cursor_in(child, vertical.value(), vertical.view);
    }
    sized_row = vertical.value();
    // The size is the one set on the window, whatever the child asks for.
    return {horizontal.size, vertical.size};
}

int border_of(const zeph_widget* widget) {
    return widget->type == ZEPH_TYPE_WINDOW && widget->as<zeph_window_data>().framed ? 2 : 0;
}

extent own_size(zeph_widget* widget, const contents& all) {
    const auto [width, height] = all.largest;
    switch (widget->type) {
        case ZEPH_TYPE_WINDOW: return {width + border_of(widget), height + border_of(widget)};
        case ZEPH_TYPE_BUTTON:
        case ZEPH_TYPE_TOGGLE_BUTTON: return {width + 2, height + 2};
        case ZEPH_TYPE_CHECK_BUTTON:
        case ZEPH_TYPE_RADIO_BUTTON: return {width + ZEPH_MARK_WIDTH, std::max(height, 1)};
        case ZEPH_TYPE_FRAME: return {std::max(widget->name.width(), width) + 2, height + 2};
        case ZEPH_TYPE_LABEL: return {widget->name.width(), 1};
        case ZEPH_TYPE_LOGO: return {ZEPH_LOGO_COLUMNS, ZEPH_LOGO_ROWS};
        case ZEPH_TYPE_NOTEBOOK:
            return {std::max(width + 2, tab_row_width(widget)), height + 2 + ZEPH_TAB_HEIGHT};
        case ZEPH_TYPE_PAGE:
        case ZEPH_TYPE_LIST_ITEM: return {width, height};
        case ZEPH_TYPE_VBOX: return {width, all.sum.height};
        case ZEPH_TYPE_HBOX: return {all.sum.width, height};
        case ZEPH_TYPE_VSEPARATOR:
        case ZEPH_TYPE_HSEPARATOR: return {1, 1};
        case ZEPH_TYPE_COMBO: return size_combo(widget->as<zeph_combo_data>());
        case ZEPH_TYPE_LISTBOX: return size_listbox(widget, all);
        case ZEPH_TYPE_HSCALE: return size_scale(widget->as<zeph_scale_data>());
        case ZEPH_TYPE_SCROLLED_WINDOW: return size_scrolled_window(widget, all.largest);
        case ZEPH_TYPE_ENTRY: return {widget->as<zeph_entry_data>().width, 1};
        // An adjustment is laid out by the scale or scrolled window that uses it and must not be
        // among the children.
        case ZEPH_TYPE_ADJUSTMENT: zeph_fatal("FALSE");
        default: zeph_fatal("FALSE", "Undefined type");
    }
}

// Separators, and boxes in a box of their own kind, fill the room. The first child hands the same room on.
void stretch(const zeph_widget* widget, extent room) {
    const bool vbox = widget->type == ZEPH_TYPE_VBOX;
    const bool hbox = widget->type == ZEPH_TYPE_HBOX;
    if (!vbox && !hbox && widget->type != ZEPH_TYPE_WINDOW && widget->type != ZEPH_TYPE_PAGE) return;
    if (widget->child()) stretch(widget->child(), room);
    for (zeph_widget* child : widget->children) {
        // A horizontal line in a column 60 wide grows from 1 to 60. In a row it keeps its width,
        // or it would overrun its neighbours. std::max means that nothing shrinks.
        if ((child->type == ZEPH_TYPE_VBOX && vbox) || (child->type == ZEPH_TYPE_HSEPARATOR && !hbox)) {
            child->area.width = std::max(child->area.width, room.width);
        }
        if ((child->type == ZEPH_TYPE_HBOX && hbox) || (child->type == ZEPH_TYPE_VSEPARATOR && !vbox)) {
            child->area.height = std::max(child->area.height, room.height);
        }
    }
}

}  // namespace

void zeph_size_tree(zeph_widget* widget) {
    // A hidden widget counts as 0 by 0, and its children are not visited.
    const extent size = widget->visible ? own_size(widget, size_children(widget)) : extent{};
    widget->area.width = size.width;
    widget->area.height = size.height;
    // The border is taken off, so that what fills the room stays inside the frame.
    stretch(widget, {size.width - border_of(widget), size.height - border_of(widget)});
}
