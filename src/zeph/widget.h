// The inside of a widget, for the toolkit's own modules.
//
// Any signal can destroy any widget. So only the list of children holds plain pointers; whatever else
// remembers a widget, a local variable across an emit included, holds a `zeph_ref`.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "zeph/zeph.h"

/// Points at a widget, and is null from the moment that the widget is destroyed.
class zeph_ref {
public:
    zeph_ref() = default;
    zeph_ref(zeph_widget* widget);

    operator zeph_widget*() const { return anchor ? *anchor : nullptr; }
    zeph_widget* operator->() const { return *this; }

private:
    std::shared_ptr<zeph_widget*> anchor;
};

enum zeph_type {
    ZEPH_TYPE_WINDOW,
    ZEPH_TYPE_BUTTON,
    ZEPH_TYPE_TOGGLE_BUTTON,
    ZEPH_TYPE_CHECK_BUTTON,
    ZEPH_TYPE_RADIO_BUTTON,
    ZEPH_TYPE_FRAME,
    ZEPH_TYPE_LABEL,
    ZEPH_TYPE_LOGO,
    ZEPH_TYPE_NOTEBOOK,
    ZEPH_TYPE_PAGE,
    ZEPH_TYPE_VBOX,
    ZEPH_TYPE_HBOX,
    ZEPH_TYPE_VSEPARATOR,
    ZEPH_TYPE_HSEPARATOR,
    ZEPH_TYPE_COMBO,
    ZEPH_TYPE_LISTBOX,
    ZEPH_TYPE_LIST_ITEM,
    ZEPH_TYPE_ADJUSTMENT,
    ZEPH_TYPE_HSCALE,
    ZEPH_TYPE_SCROLLED_WINDOW,
    ZEPH_TYPE_ENTRY,
    ZEPH_TYPE_ACCEL_GROUP,
};

/// In cells.
struct zeph_point {
    int x = 0;
    int y = 0;

    bool operator==(const zeph_point&) const = default;
};

struct zeph_rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] bool contains(zeph_point cell) const {
        return cell.x >= x && cell.x < x + width && cell.y >= y && cell.y < y + height;
    }
    [[nodiscard]] zeph_rect interior() const { return {x + 1, y + 1, width - 2, height - 2}; }
};

struct zeph_file_selection_data {
    zeph_file_selection parts{};
    std::string directory;
    int dir_line_width = 0;
    bool list_selection_changed = false;
};

struct zeph_window_data {
    bool framed = true;
    zeph_shadow shadow = ZEPH_SHADOW_OUT;
    std::optional<zeph_point> position;  ///< else centred
    zeph_ref accel_group;
    std::variant<std::monostate, zeph_dialog, zeph_file_selection_data> work;
};

struct zeph_button_data {
    bool active = false;
    std::shared_ptr<std::vector<zeph_ref>> radio_group;
};

struct zeph_frame_data {
    zeph_shadow shadow = ZEPH_SHADOW_OUT;
};

struct zeph_label_data {
    zeph_color foreground = ZEPH_COLOR_TEXT;
    bool reverse = false;
};

struct zeph_notebook_data {
    zeph_ref current_page;
};

struct zeph_combo_data {
    zeph_ref entry;
    std::vector<zeph_ref> items;
    int longest = 0;
    int fixed_width = 0;

    /// 0 while there is nothing to go by.
    [[nodiscard]] int text_width() const { return fixed_width > 0 ? fixed_width : longest; }
};

struct zeph_listbox_data {
    zeph_ref selected;
    zeph_ref cursor;
    int min_width = 0;
};

struct zeph_adjustment_data {
    int value = 0;
    int lower = 0;
    int upper = 0;
    int step = 0;
    int page = 0;
    int fixed_length = 0;
    bool horizontal = false;
    bool arrows = false;

    // The bar as last laid out and drawn. `length` and `slider` leave out the arrows.
    zeph_point origin;
    int length = 0;
    int slider = 0;

    [[nodiscard]] int extent() const { return length + (arrows ? 2 : 0); }

    /// The two end cells stand for the bounds alone, so there must be a cell between them.
    [[nodiscard]] bool movable() const { return lower < upper && length > 2; }
    [[nodiscard]] float value_per_cell() const { return static_cast<float>(upper - lower) / (length - 2); }
};

struct zeph_scale_data {
    zeph_ref adjustment;
    bool draw_value = false;
    zeph_position value_position = ZEPH_POS_LEFT;
};

/// One direction of a scrolled window.
struct zeph_scroll_axis {
    zeph_ref adjustment;
    bool owns_adjustment = false;
    zeph_policy policy = ZEPH_POLICY_ALWAYS;
    int size = 10;
    bool bar_shown = true;
    int view = 0;         ///< cells of the child that show
    int drawn_value = 0;  ///< the first of them, at the last draw

    [[nodiscard]] int value() const { return adjustment ? zeph_adjustment_get_value(adjustment) : 0; }
};

struct zeph_scrolled_data {
    zeph_scroll_axis horizontal;
    zeph_scroll_axis vertical;
    int sized_row = 0;  ///< the vertical value at the last sizing
};

struct zeph_entry_data {
    size_t max_bytes = 0;  ///< 0 is no limit
    int cursor = 0;        ///< negative is none
    int first_column = 0;
    int width = 8;
    bool editable = true;
};

struct zeph_accel_key {
    int code;
    zeph_handler handler;
};

struct zeph_accel_group_data {
    std::vector<zeph_accel_key> keys;
};

using zeph_type_data =
    std::variant<std::monostate, zeph_window_data, zeph_button_data, zeph_frame_data, zeph_label_data,
                 zeph_notebook_data, zeph_combo_data, zeph_listbox_data, zeph_adjustment_data,
                 zeph_scale_data, zeph_scrolled_data, zeph_entry_data, zeph_accel_group_data>;

struct zeph_widget {
    zeph_widget(zeph_type kind, zeph_type_data initial) : type(kind), data(std::move(initial)) {}
    zeph_widget(const zeph_widget&) = delete;
    zeph_widget& operator=(const zeph_widget&) = delete;
    ~zeph_widget() { *anchor = nullptr; }

    template <class Data>
    [[nodiscard]] Data& as() {
        return std::get<Data>(data);
    }

    template <class Data>
    [[nodiscard]] const Data& as() const {
        return std::get<Data>(data);
    }

    [[nodiscard]] zeph_widget* child() const { return children.empty() ? nullptr : children.front(); }

    /// Null for an index without a child, and -1 for a widget that is none.
    [[nodiscard]] zeph_widget* child_at(int index) const;
    [[nodiscard]] int index_of(const zeph_widget* widget) const;

    const zeph_type type;
    zeph_type_data data;

    /// The text of a label or an entry, the title of a frame or a page, the hidden string of a list item.
    zeph_text name;

    bool visible = false;
    zeph_placement halign = ZEPH_PLACEMENT_BEGIN;
    zeph_placement valign = ZEPH_PLACEMENT_BEGIN;
    zeph_rect area;

    zeph_ref parent;
    std::vector<zeph_widget*> children;
    std::vector<zeph_ref> parts;  ///< destroyed with this widget

    void (*on_button)(zeph_widget*) = nullptr;
    void (*on_key)(zeph_widget*, int key) = nullptr;
    std::array<zeph_handler, 2> signals;

    const std::shared_ptr<zeph_widget*> anchor = std::make_shared<zeph_widget*>(this);
};

[[noreturn]] void zeph_fatal(const char* condition, const char* message = "---",
                             const char* file = __builtin_FILE(), int line = __builtin_LINE());

[[noreturn]] void zeph_out_of_memory();

zeph_widget* zeph_widget_alloc(zeph_type type, zeph_type_data data = {});
void zeph_widget_free_all();

/// Asks for a redraw if the widget can be seen.
void zeph_request_redraw(const zeph_widget* widget);

/// Shows `widget`, and returns it.
zeph_widget* zeph_shown(zeph_widget* widget);

/// Makes `part` go when `owner` does, and returns it.
zeph_widget* zeph_own(zeph_widget* owner, zeph_widget* part);

/// The left mouse button, RETURN and SPACE all run `click`.
void zeph_make_clickable(zeph_widget* widget, void (*click)(zeph_widget*));

/// Gives `container` a shown label of its own as its child, and returns `container`.
zeph_widget* zeph_with_label(zeph_widget* container, const zeph_text& text);

// What the types offer to the rest of the toolkit.

void zeph_combo_set_width(zeph_widget* combo, int width);
void zeph_entry_set_width(zeph_widget* entry, int width);
void zeph_scrolled_window_set_size(zeph_widget* scrolled, int width, int height);

/// Moves the cursor, if there is one, onto the nearest of the given rows.
void zeph_listbox_keep_cursor_in(zeph_widget* listbox, int first_row, int rows);

/// The length that the bar's settings ask for.
int zeph_bar_natural_length(const zeph_adjustment_data& bar);
void zeph_bar_lay_out(zeph_adjustment_data& bar, int length);

/// The slider follows the mouse to `cell`.
void zeph_adjustment_drag(zeph_widget* adjustment, zeph_point cell);

/// Gives every widget of the tree its width and height.
void zeph_size_tree(zeph_widget* widget);
