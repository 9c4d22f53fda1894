// Rebuilding the current page from the windows, and with it the hit map and the tab ring.
#include <algorithm>

#include "zeph/engine.h"
#include "zeph/paint.h"

namespace {

// Requests beyond this number are dropped.
constexpr size_t MAX_SCROLL_REQUESTS = 8;

// A widget that waits to be scrolled into view. Its position counts only once a drawing has passed
// it, which is what the flag records.
struct scroll_request {
    zeph_ref widget;
    bool drawn = false;
};

// Outlives a redraw: a request whose widget wasn't reached stays for a later one.
std::vector<scroll_request> zeph_scroll_requests;

// `underlined`: the widget is inside the button that has the focus.
void draw(zeph_widget* widget, int x, int y, bool underlined = false);

// True when the widget has the focus.
bool join_ring(zeph_widget* widget) {
    // The order in which widgets are drawn thus becomes the order of the ring.
    zeph_tab_ring.emplace_back(widget);
    return widget == zeph_focus();
}

// Spare space is what the child leaves free. With 5 spare cells, the end placement gives 5, the
// centre 2 and the others 0.
int offset_for(zeph_placement placement, int spare) {
    return placement == ZEPH_PLACEMENT_END ? spare : placement == ZEPH_PLACEMENT_CENTER ? spare / 2 : 0;
}

void draw_child(const zeph_widget* widget, int x, int y, bool underlined = false) {
    if (widget->child()) draw(widget->child(), x, y, underlined);
}

void draw_window(const zeph_widget* window) {
    const auto& data = window->as<zeph_window_data>();
    if (data.framed) zeph_draw_frame(window->area, data.shadow);
    const zeph_rect inside = data.framed ? window->area.interior() : window->area;
    draw_child(window, inside.x, inside.y);
}

void draw_button(zeph_widget* button) {
    zeph_draw_button(button->area, zeph_button_is_active(button), button);
    // The button joins the ring before its child is drawn, and the answer decides whether the
    // label inside is underlined.
    draw_child(button, button->area.x + 1, button->area.y + 1, join_ring(button));
}

void draw_marked_button(zeph_widget* button, void (*draw_mark)(int x, int y, bool active)) {
    const zeph_rect& area = button->area;
    const zeph_widget* label = button->child();
    // With a visible label, the clickable part runs from the symbol to the end of the label.
    // Otherwise it is the symbol's cell alone.
    const bool labelled = label && label->type == ZEPH_TYPE_LABEL && label->visible;
    draw_mark(area.x, area.y, zeph_button_is_active(button));
    zeph_hitmap_put({area.x + 1, area.y, labelled ? area.width - 1 : 1, 1}, button);
    draw_child(button, area.x + ZEPH_MARK_WIDTH, area.y, join_ring(button));
}

void draw_frame(const zeph_widget* frame, bool underlined) {
    const zeph_rect inside = frame->area.interior();
    zeph_draw_titled_frame(frame->area, frame->as<zeph_frame_data>().shadow, frame->name);
    if (zeph_widget* child = frame->child()) {
        // The child is placed across the frame by its own alignment, but always at the top.
        draw(child, inside.x + offset_for(child->halign, inside.width - child->area.width), inside.y,
             underlined);
    }
}

void draw_label(const zeph_widget* label, bool underlined) {
    const auto& data = label->as<zeph_label_data>();
    zeph_draw_label(label->area.x, label->area.y,
                    {data.foreground, ZEPH_COLOR_BACKGROUND, data.reverse, underlined}, label->name);
}

void draw_notebook(const zeph_widget* notebook) {
    zeph_tab_row tabs = zeph_draw_notebook(notebook->area);
    for (zeph_widget* page : notebook->children) {
        const bool current = page == notebook->as<zeph_notebook_data>().current_page;
        // An open page, current and with a child, leaves its own place in the ring to the widgets
        // inside it. A current page without a child joins like the other tabs.
        const bool open = current && page->child();
        zeph_draw_tab(tabs, current, !open && join_ring(page), page);
        // Drawn between its own tab and the next, so its widgets stand in the ring between the
        // earlier tabs and the later ones.
        if (open) draw_child(page, notebook->area.x + 1, notebook->area.y + ZEPH_TAB_HEIGHT + 1);
    }
}

void draw_vbox(const zeph_widget* box, bool underlined) {
    int y = box->area.y;
    for (zeph_widget* child : box->children) {
        draw(child, box->area.x + offset_for(child->halign, box->area.width - child->area.width), y,
             underlined);
        // Moves on by the child's height even when it is hidden, so the sizes must be up to date
        // before drawing.
        y += child->area.height;
    }
}

void draw_hbox(const zeph_widget* box, bool underlined) {
    int x = box->area.x;
    for (zeph_widget* child : box->children) {
        draw(child, x, box->area.y + offset_for(child->valign, box->area.height - child->area.height),
             underlined);
        x += child->area.width;
    }
}

// Until it gets the focus, an entry shows the beginning of a new text.
void draw_entry(zeph_widget* entry) {
    const auto& field = entry->as<zeph_entry_data>();
    // The ring is joined first, so an entry that can't be edited is still a stop for the focus.
    const bool editing = join_ring(entry) && field.editable;
    // A negative cursor means that none has been set; it then goes behind the last character.
    if (editing && field.cursor < 0) zeph_entry_set_cursor(entry, entry->name.width());
    // Set also while the blinking cursor is in its dark phase, when the line below passes -1 and
    // no column matches.
    if (editing) zeph_cursor_drawn = true;
    const int cursor = editing && zeph_cursor_visible() ? field.cursor : -1;
    // The first column is read only now, after the cursor was set, so a change made there takes
    // effect in this drawing.
    zeph_draw_entry_text(entry->area.x, entry->area.y, entry->name,
                         {entry->area.width, field.first_column, cursor}, entry);
}

void draw_combo(zeph_widget* combo) {
    zeph_widget* entry = combo->as<zeph_combo_data>().entry;
    const zeph_rect field{combo->area.x, combo->area.y, combo->area.width - ZEPH_COMBO_ARROW_WIDTH, 1};
    // An editable entry gets its area from the combo and is drawn as a widget of its own, so it
    // joins the ring ahead of the combo and takes its own clicks. Otherwise the text belongs to
    // the combo's hit area.
    if (entry->as<zeph_entry_data>().editable) {
        entry->area = field;
        draw(entry, field.x, field.y);
    } else {
        zeph_draw_entry_text(field.x, field.y, entry->name, {.width = field.width}, combo);
    }
    zeph_draw_combo_arrow(field.x + field.width, field.y, join_ring(combo), combo);
}

void draw_list_item(zeph_widget* item) {
    if (item->parent->type != ZEPH_TYPE_LISTBOX || item->area.height == 0) return;
    const auto& list = item->parent->as<zeph_listbox_data>();
    const bool selected = item == list.selected;
    // Items don't join the ring, so the focus is looked for at the list. The cursor's underline is
    // left out on the selected item, which is already reversed.
    zeph_draw_list_item(item->parent == zeph_focus(), selected, item == list.cursor && !selected, item);
}

void draw_scale(const zeph_widget* scale) {
    const auto& data = scale->as<zeph_scale_data>();
    // The adjustment joins the ring in place of the scale, so it is the one that holds the focus.
    if (data.adjustment) zeph_draw_hscale(scale->area.x, scale->area.y, join_ring(data.adjustment), data);
}

void draw_scroll_bar(zeph_scroll_axis& axis, int x, int y) {
    // Noted even when no bar shows: the contents are shifted by this value, and reveal later
    // reckons from it.
    axis.drawn_value = axis.value();
    if (axis.bar_shown && axis.adjustment) zeph_draw_bar(x, y, join_ring(axis.adjustment), axis.adjustment);
}

void draw_scrolled_window(zeph_widget* scrolled) {
    const zeph_rect& area = scrolled->area;
    if (!scrolled->child()) {
        zeph_draw_frame(area, ZEPH_SHADOW_DARK);
        return;
    }
    auto& data = scrolled->as<zeph_scrolled_data>();
    draw_scroll_bar(data.horizontal, area.x, area.y + area.height - 1);
    draw_scroll_bar(data.vertical, area.x + area.width - 1, area.y);

    const zeph_rect frame{area.x, area.y, data.horizontal.view + 2, data.vertical.view + 2};
    zeph_draw_scrolled_frame(frame, scrolled);
    // The bars and the frame lie outside the view, so they are drawn before the clip is narrowed.
    // It limits both the cells and the hit areas of the contents.
    zeph_screen_set_clip(frame.interior());
    // A scroll value of 5 starts the child 5 cells before the view, and the clip hides what sticks
    // out.
    draw_child(scrolled, area.x + 1 - data.horizontal.drawn_value, area.y + 1 - data.vertical.drawn_value);
    zeph_screen_reset_clip();
}

void draw(zeph_widget* widget, int x, int y, bool underlined) {
    // Comes before the test for visibility, so a request for a hidden widget counts as drawn and
    // doesn't wait on.
    for (scroll_request& request : zeph_scroll_requests) request.drawn |= request.widget == widget;
    widget->area.x = x;
    widget->area.y = y;
    if (!widget->visible) return;
    switch (widget->type) {
        case ZEPH_TYPE_WINDOW: draw_window(widget); break;
        case ZEPH_TYPE_BUTTON:
        case ZEPH_TYPE_TOGGLE_BUTTON: draw_button(widget); break;
        case ZEPH_TYPE_CHECK_BUTTON: draw_marked_button(widget, zeph_draw_check); break;
        case ZEPH_TYPE_RADIO_BUTTON: draw_marked_button(widget, zeph_draw_radio); break;
        case ZEPH_TYPE_FRAME: draw_frame(widget, underlined); break;
        case ZEPH_TYPE_LABEL: draw_label(widget, underlined); break;
        case ZEPH_TYPE_LOGO: zeph_draw_logo(x, y); break;
        case ZEPH_TYPE_NOTEBOOK: draw_notebook(widget); break;
        case ZEPH_TYPE_VBOX: draw_vbox(widget, underlined); break;
        case ZEPH_TYPE_HBOX: draw_hbox(widget, underlined); break;
        case ZEPH_TYPE_VSEPARATOR: zeph_draw_vline(x, y, widget->area.height); break;
        case ZEPH_TYPE_HSEPARATOR: zeph_draw_hline(x, y, widget->area.width); break;
        case ZEPH_TYPE_COMBO: draw_combo(widget); break;
        case ZEPH_TYPE_LISTBOX:
            // The list is one stop in the ring, however many items it has.
            join_ring(widget);
            draw_vbox(widget, false);
            break;
        case ZEPH_TYPE_LIST_ITEM: draw_list_item(widget); break;
        case ZEPH_TYPE_HSCALE: draw_scale(widget); break;
        case ZEPH_TYPE_SCROLLED_WINDOW: draw_scrolled_window(widget); break;
        case ZEPH_TYPE_ENTRY: draw_entry(widget); break;
        default: zeph_fatal("FALSE", "Undefined type");
    }
}

// `cell` counts from the view's first one. Out of view, it becomes the view's last.
bool reveal(const zeph_scroll_axis& axis, int cell) {
    if (!axis.adjustment || (cell >= 0 && cell < axis.view)) return false;
    // With a view of 10 and a drawn value of 0, cell 14 gives 0 + 14 - 9 = 5, which shows it as
    // cell 9. With a drawn value of 20, cell -3 gives 8, again cell 9.
    zeph_adjustment_set_value(axis.adjustment, axis.drawn_value + cell - (axis.view - 1));
    // Compares with what was drawn, so a value that stayed put calls for no second drawing.
    return axis.value() != axis.drawn_value;
}

bool scroll_into_view(const zeph_widget* widget) {
    // Looks for the nearest scrolled window above the widget; without one there is nothing to
    // scroll.
    const zeph_widget* scrolled = widget->parent;
    while (scrolled && scrolled->type != ZEPH_TYPE_SCROLLED_WINDOW) scrolled = scrolled->parent;
    if (!scrolled) return false;
    const auto& data = scrolled->as<zeph_scrolled_data>();
    const zeph_rect view = scrolled->area.interior();
    // Tests the widget's last column, and below its last row. Both results are stored first, so
    // that a move across doesn't skip the one down.
    const bool across = reveal(data.horizontal, widget->area.x + widget->area.width - 1 - view.x);
    const bool down = reveal(data.vertical, widget->area.y + widget->area.height - 1 - view.y);
    return across || down;
}

// True when a view moved.
bool apply_scroll_requests() {
    bool moved = false;
    for (const scroll_request& request : zeph_scroll_requests) {
        if (request.drawn && scroll_into_view(request.widget)) moved = true;
    }
    // Drawn requests are used up whether or not a view moved, and those of destroyed widgets go
    // too. The rest wait for a higher level or a later redraw.
    std::erase_if(zeph_scroll_requests,
                  [](const scroll_request& request) { return request.drawn || !request.widget; });
    return moved;
}

// Each level starts the hit map and the ring afresh, so only the top window takes input.
void draw_level(zeph_widget* window) {
    zeph_hitmap_clear();
    zeph_tab_ring.clear();
    // Must come before the centring, which needs the window's size. A window 20 columns narrower
    // than the screen starts at column 10.
    zeph_size_tree(window);
    const zeph_point centred{(ZEPH_COLUMNS - window->area.width) / 2, (ZEPH_ROWS - window->area.height) / 2};
    const zeph_point corner = window->as<zeph_window_data>().position.value_or(centred);
    draw(window, corner.x, corner.y);
}

// The first TAB goes into the open page, not to the tabs before it.
void settle_ring() {
    auto& ring = zeph_tab_ring;
    // The ring is left as drawn while a widget is being dragged.
    if (zeph_drag_widget || ring.empty()) return;
    const auto first =
        std::ranges::find_if(ring, [](const zeph_ref& widget) { return widget->type != ZEPH_TYPE_PAGE; });
    // A ring of page A, entry, button, page C becomes entry, button, page C, page A. If it holds
    // nothing but pages, it stays as it is.
    std::rotate(ring.begin(), first, ring.end());
    // A focused widget that is no longer in the ring, such as one that was hidden or lies in a
    // lower window, loses the focus.
    if (std::find(ring.begin(), ring.end(), zeph_focus()) == ring.end()) zeph_widget_set_focus(nullptr);
}

}  // namespace

void zeph_scroll_request_add(zeph_widget* widget) {
    // A widget is listed once, however often it is asked for.
    const bool listed = std::ranges::any_of(
        zeph_scroll_requests, [widget](const scroll_request& request) { return request.widget == widget; });
    if (!listed && zeph_scroll_requests.size() < MAX_SCROLL_REQUESTS) {
        zeph_scroll_requests.push_back({widget});
    }
}

void zeph_scroll_requests_clear() { zeph_scroll_requests.clear(); }

void zeph_redraw() {
    zeph_screen_clear();
    // Each level clears these as well, but without a window nothing else would empty them.
    zeph_hitmap_clear();
    zeph_tab_ring.clear();
    zeph_cursor_drawn = false;
    for (const zeph_level& level : zeph_window_level) {
        draw_level(level.window);
        // Scrolling moves the contents, so the level is drawn once more to bring cells, hit areas
        // and positions in line.
        if (apply_scroll_requests()) draw_level(level.window);
    }
    settle_ring();
    if (zeph_mouse_cursor_shown) zeph_screen_set_mouse_mark(zeph_mouse_cell);
    // Cleared at the end, so changes that the drawing itself makes don't ask for another redraw.
    zeph_redraw_pending = false;
}
