/*
 * Makes, links and destroys widgets. A pool owns each one from its allocation until it is
 * destroyed, while the links between parents and children only describe the tree. Adding,
 * removing, showing and hiding all pass a redraw request up to the window, which sets one shared
 * flag. Signals are found by name in a table by type, which gives the slot of the handler in the
 * widget.
 */
#include "zeph/widget.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <unordered_map>
#include <utility>

#include "machine/key88.h"
#include "run.h"
#include "zeph/engine.h"

namespace {

// The position of a signal's name is also the index of its handler in the widget; unused places
// hold empty names.
struct type_row {
    const char* name;
    bool container;
    std::array<std::string_view, 2> signals;
};

// By `zeph_type`.
constexpr std::array<type_row, ZEPH_TYPE_ACCEL_GROUP + 1> TYPES{{
    {"window  :", true, {"inactivate"}},
    {"button  :", true, {"clicked"}},
    {"t-button:", true, {"clicked", "toggled"}},
    {"c-button:", true, {"clicked", "toggled"}},
    {"r-button:", true, {"clicked", "toggled"}},
    {"frame   :", true, {}},
    {"label   :", false, {}},
    {"logo    :", false, {}},
    {"notebook:", true, {"switch_page"}},
    {"page    :", true, {}},
    {"vbox    :", true, {}},
    {"hbox    :", true, {}},
    {"vsep    :", false, {}},
    {"hsep    :", false, {}},
    {"combo   :", false, {"activate", "changed"}},
    {"listbox :", true, {"selection_changed"}},
    {"listitem:", true, {"select"}},
    {"adjust  :", false, {"value_changed"}},
    {"hscale  :", false, {}},
    {"scrolled:", true, {}},
    {"entry   :", false, {"activate", "changed"}},
    {"UNDEF TYPE:", false, {}},
}};

// Looked up by address alone, so a pointer can be checked before anything is read through it.
std::unordered_map<const zeph_widget*, std::unique_ptr<zeph_widget>> zeph_widget_pool;

const char* zeph_type_name(const zeph_widget* widget) { return TYPES[widget->type].name; }

zeph_handler& signal_slot(zeph_widget* widget, std::string_view name, const char* complaint) {
    const auto& names = TYPES[widget->type].signals;
    const auto* found = std::ranges::find(names, name);
    // An empty name would match the unused places of the table, so it is refused like an unknown
    // one.
    if (name.empty() || found == names.end()) {
        std::fprintf(stderr, "%s signal %s '%s'\n", complaint, zeph_type_name(widget),
                     std::string(name).c_str());
        zeph_fatal("FALSE");
    }
    return widget->signals[found - names.begin()];
}

void leave_parent(zeph_widget* widget) {
    zeph_widget* parent = std::exchange(widget->parent, {});
    if (!parent) return;
    std::erase(parent->children, widget);
    if (auto* list = std::get_if<zeph_listbox_data>(&parent->data)) {
        // Losing the selected item clears the cursor too, wherever it was. Losing just the
        // cursor's item leaves the selection.
        if (list->selected == widget) list->selected = list->cursor = {};
        if (list->cursor == widget) list->cursor = {};
    }
}

void check_in_pool(const zeph_widget* widget) {
    if (!zeph_widget_pool.contains(widget)) zeph_fatal("FALSE", "pointer is not malloced widget");
}

// A file selection made everything inside it.
bool owns_its_tree(const zeph_widget* widget) {
    const auto* window = std::get_if<zeph_window_data>(&widget->data);
    return window && std::holds_alternative<zeph_file_selection_data>(window->work);
}

void destroy_descendants(zeph_widget* widget) {
    // Works on a copy, since destroying a child changes the lists it is in. A reference turns null
    // when its widget goes along with an earlier one, and is then passed over.
    const std::vector<zeph_ref> children(widget->children.begin(), widget->children.end());
    widget->children.clear();
    for (zeph_widget* child : children) {
        if (child) zeph_widget_destroy_tree(child);
    }
}

}  // namespace

zeph_ref::zeph_ref(zeph_widget* widget) : anchor(widget ? widget->anchor : nullptr) {}

zeph_widget* zeph_widget::child_at(int index) const {
    // An index out of range, negative ones included, gives null.
    return index >= 0 && index < std::ssize(children) ? children[index] : nullptr;
}

int zeph_widget::index_of(const zeph_widget* widget) const {
    const auto found = std::ranges::find(children, widget);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

void zeph_fatal(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "Fatal Error | %s <%s:%d>\nmessage = %s\n", condition, file, line, message);
    run_fatal_exit();
}

void zeph_out_of_memory() { zeph_fatal("FALSE", "memory exhoused"); }

// The try covers the whole body, so running out of memory for the widget or for its pool entry
// ends in the same fatal error.
zeph_widget* zeph_widget_alloc(zeph_type type, zeph_type_data data) try {
    auto owner = std::make_unique<zeph_widget>(type, std::move(data));
    // Taken before the owner is moved into the pool and left empty.
    zeph_widget* widget = owner.get();
    zeph_widget_pool.emplace(widget, std::move(owner));
    return widget;
} catch (const std::bad_alloc&) {
    zeph_out_of_memory();
}

void zeph_widget_free_all() { zeph_widget_pool.clear(); }

// Takes the widget's parts along, but its children only for a file selection; other children stay
// in the pool. The parent and the window levels are cleaned before the pool entry goes, because
// that frees the widget.
void zeph_widget_destroy(zeph_widget* widget) {
    check_in_pool(widget);
    if (owns_its_tree(widget)) destroy_descendants(widget);
    for (zeph_widget* part : widget->parts) {
        if (part) zeph_widget_destroy(part);
    }
    leave_parent(widget);
    std::erase_if(zeph_window_level, [widget](const zeph_level& level) { return level.window == widget; });
    zeph_widget_pool.erase(widget);
    zeph_redraw_pending = true;
}

void zeph_widget_destroy_tree(zeph_widget* widget) {
    // Checked here as well, before the children are read.
    check_in_pool(widget);
    destroy_descendants(widget);
    zeph_widget_destroy(widget);
}

zeph_widget* zeph_own(zeph_widget* owner, zeph_widget* part) {
    // Drops references to parts that were destroyed in the meantime, so the list doesn't grow with
    // dead entries.
    std::erase(owner->parts, nullptr);
    owner->parts.emplace_back(part);
    return part;
}

void zeph_make_clickable(zeph_widget* widget, void (*click)(zeph_widget*)) {
    widget->on_button = click;
    // The key handler calls whatever on_button holds at that moment, so a click function set later
    // serves the keys too.
    widget->on_key = [](zeph_widget* focus, int key) {
        if (key == KEY88_RETURN || key == KEY88_SPACE) focus->on_button(focus);
    };
}

void zeph_request_redraw(const zeph_widget* widget) {
    while (widget->visible && widget->parent) widget = widget->parent;
    // The climb stops at the first hidden widget or at the top. Changes in a hidden branch, or in
    // one not yet in a window, therefore cause no redraw.
    if (widget->visible && widget->type == ZEPH_TYPE_WINDOW) zeph_redraw_pending = true;
}

void zeph_widget_show(zeph_widget* widget) {
    widget->visible = true;
    // Asked for after the widget is made visible, since a hidden one would stop the request.
    zeph_request_redraw(widget);
}

zeph_widget* zeph_shown(zeph_widget* widget) {
    zeph_widget_show(widget);
    return widget;
}

void zeph_widget_hide(zeph_widget* widget) {
    // Asked for while the widget is still visible, for the same reason in reverse.
    zeph_request_redraw(widget);
    widget->visible = false;
}

void zeph_widget_set_placement(zeph_widget* widget, zeph_placement horizontal, zeph_placement vertical) {
    widget->halign = horizontal;
    widget->valign = vertical;
    zeph_request_redraw(widget);
}

void zeph_widget_set_size(zeph_widget* widget, int width, int height) {
    switch (widget->type) {
        case ZEPH_TYPE_COMBO: zeph_combo_set_width(widget, width); break;
        case ZEPH_TYPE_LISTBOX: widget->as<zeph_listbox_data>().min_width = std::max(width, 0); break;
        case ZEPH_TYPE_SCROLLED_WINDOW: zeph_scrolled_window_set_size(widget, width, height); break;
        case ZEPH_TYPE_ENTRY: zeph_entry_set_width(widget, width); break;
        default: std::fprintf(stderr, "Cant resize widget=%s\n", zeph_type_name(widget)); zeph_fatal("FALSE");
    }
    zeph_redraw_pending = true;
}

void zeph_container_add(zeph_widget* container, zeph_widget* widget) {
    if (!TYPES[container->type].container) zeph_fatal("container->attr&ZEPH_ATTR_CONTAINER");
    if (container->type == ZEPH_TYPE_LIST_ITEM && widget->type != ZEPH_TYPE_LABEL) {
        zeph_fatal("widget->type==ZEPH_TYPE_LABEL");
    }
    // A list gathers items, while other containers hold one child here: an earlier one is taken
    // out but not destroyed.
    auto* list = std::get_if<zeph_listbox_data>(&container->data);
    while (!list && container->child()) zeph_container_remove(container, container->child());
    zeph_box_pack(container, widget);
    // The first item of an empty list becomes selected at once, without a signal.
    if (list && container->children.size() == 1) list->selected = list->cursor = widget;
}

void zeph_box_pack(zeph_widget* box, zeph_widget* widget) {
    if (!TYPES[box->type].container) zeph_fatal("box->attr&ZEPH_ATTR_CONTAINER");
    // A widget has one parent at a time, so packing it elsewhere moves it.
    if (widget->parent) zeph_container_remove(widget->parent, widget);
    widget->parent = box;
    box->children.push_back(widget);
    zeph_request_redraw(widget);
}

void zeph_container_remove(zeph_widget* container, zeph_widget* widget) {
    if (widget->parent != container) zeph_fatal("widget->parent==container");
    leave_parent(widget);
    // Goes through the container, as the widget has no way up to the window any more.
    zeph_request_redraw(container);
}

void zeph_signal_connect(zeph_widget* widget, std::string_view name, zeph_handler handler) {
    // A signal holds one handler, so connecting again replaces the former one.
    signal_slot(widget, name, "Undefined") = std::move(handler);
}

bool zeph_signal_emit(zeph_widget* widget, std::string_view name) {
    const zeph_ref survivor = widget;
    // A copy, so that the handler keeps its captures when it destroys the widget.
    const zeph_handler handler = signal_slot(widget, name, "BAD");
    if (handler) handler();
    // False means that the handler destroyed the widget, and the caller must not touch it again.
    return survivor != nullptr;
}

void zeph_signal_clear(zeph_widget* widget) { widget->signals = {}; }
