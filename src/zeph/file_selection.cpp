// The file selection. Names stay in the host's bytes all the way; only their picture is Shift-JIS.
#include <algorithm>
#include <utility>

#include "dir.h"
#include "file.h"
#include "platform/path.h"
#include "text.h"
#include "zeph/widget.h"

namespace {

// Lets the user pick a file from a list or by typing its name. zeph_file_selection_new builds the
// widgets and keeps them in the window's work data, where the handlers find them through data_of.
// zeph_file_selection_set_filename then fills the list, and the answer is the listed directory
// joined with the text of the entry. Items and the entry both lead to open_name, which goes into a
// directory or emits "clicked" on OK. The handlers of OK and CANCEL are the caller's to connect,
// on the buttons from zeph_file_selection_parts.
constexpr int MIN_DIR_LINE_WIDTH = 60;

// The window must be a file selection: std::get throws when work holds another kind of data.
zeph_file_selection_data& data_of(zeph_widget* selection) {
    return std::get<zeph_file_selection_data>(selection->as<zeph_window_data>().work);
}

const zeph_file_selection_data& data_of(const zeph_widget* selection) {
    return std::get<zeph_file_selection_data>(selection->as<zeph_window_data>().work);
}

// Gives an empty path when the join fails. zeph_file_selection_set_filename takes an empty path as
// the current directory.
std::string path_of(const zeph_widget* selection, const std::string& name) {
    return path_join(data_of(selection).directory, name, FILE_NAME_LIMIT).value_or("");
}

// A directory is listed; anything else is the user's answer.
void open_name(zeph_widget* selection, const std::string& name) {
    if (zeph_file_selection_set_filename(selection, path_of(selection, name)) != FILE_STAT_DIRECTORY) {
        zeph_signal_emit(data_of(selection).parts.ok_button, "clicked");
    }
}

// The first click on an item takes its name, the second opens it.
void select_name(zeph_widget* selection, const std::string& name) {
    auto& data = data_of(selection);
    // The list box emits "selection_changed" before the item's "select", so the flag is set here
    // only if the click moved the selection. Taking it back at once makes the next click on the
    // same item open it.
    if (std::exchange(data.list_selection_changed, false)) {
        zeph_entry_set_text(data.parts.filename_entry, name);
    } else {
        open_name(selection, name);
    }
}

// Keeps the end of a long directory, as it tells more than the start. With a width of 60, up to 54
// columns follow "DIR = " whole; beyond that the 9 columns of "DIR = ..." leave 51 for the tail.
zeph_text dir_line(const zeph_text& directory, int width) {
    const zeph_text whole = "DIR = " + directory;
    const zeph_text cut = "DIR = ...";
    return whole.width() <= width ? whole : cut + directory.tail(width - cut.width());
}

void add_item(zeph_widget* selection, const dir_entry& entry) {
    zeph_widget* item = zeph_shown(zeph_list_item_new_with_label(entry.display));
    zeph_list_item_set_string(item, entry.name);
    // The name is captured by value because the entry is gone once list_directory returns.
    zeph_signal_connect(item, "select", [selection, name = entry.name] { select_name(selection, name); });
    zeph_container_add(data_of(selection).parts.file_list, item);
}

// Replaces the items even when the directory can't be read, which leaves an empty list. The stored
// directory is not touched here, so the caller can keep the last one that was listed.
bool list_directory(zeph_widget* selection, const std::string& directory) {
    const auto& data = data_of(selection);
    const auto& scroller = data.parts.scrolled_window->as<zeph_scrolled_data>();
    zeph_listbox_clear_items(data.parts.file_list);
    // Back to the top left, or the new list would start at the scroll position of the old one.
    zeph_adjustment_set_value(scroller.horizontal.adjustment, 0);
    zeph_adjustment_set_value(scroller.vertical.adjustment, 0);

    const std::optional<dir_list> entries = directory.empty() ? std::nullopt : dir_open(directory);
    if (entries) {
        for (const dir_entry& entry : *entries) add_item(selection, entry);
    }
    zeph_label_set_text(data.parts.dir_label,
                        dir_line(entries ? directory : "non existant", data.dir_line_width));
    zeph_label_set_text(data.parts.count_label, text_format("%4zu file(s)", entries ? entries->size() : 0));
    return entries.has_value();
}

// Returns the widget, so that a part can be created, packed and stored in one expression.
zeph_widget* pack(zeph_widget* box, zeph_widget* widget, zeph_placement placement = ZEPH_PLACEMENT_BEGIN) {
    zeph_widget_set_placement(widget, placement, placement);
    zeph_box_pack(box, zeph_shown(widget));
    return widget;
}

// An empty label is still one row high, which makes it a spacer.
void pack_empty_lines(zeph_widget* box, int count) {
    for (int line = 0; line < count; ++line) pack(box, zeph_label_new());
}

void build_list(zeph_widget* row, zeph_file_selection& parts) {
    parts.scrolled_window = pack(row, zeph_scrolled_window_new(), ZEPH_PLACEMENT_CENTER);
    zeph_scrolled_window_set_policy(parts.scrolled_window, ZEPH_POLICY_AUTOMATIC, ZEPH_POLICY_ALWAYS);
    zeph_widget_set_size(parts.scrolled_window, 40, 18);
    parts.file_list = pack(parts.scrolled_window, zeph_listbox_new());
    // 40 columns less 2 for the border and 1 for the vertical bar leave 37, so a horizontal bar
    // comes up only for a wider item.
    zeph_widget_set_size(parts.file_list, 37);
}

// The rows add up to the 18 of the list beside it: 1 + 1 + 4 + 3 + 2 + 1 + 3 + 3, where a button
// takes 3. A change to the spacing changes the height of the dialog once the sum exceeds 18.
void build_buttons(zeph_widget* column, zeph_file_selection& parts) {
    pack_empty_lines(column, 1);
    parts.count_label = pack(column, zeph_label_new("0000 file(s)"), ZEPH_PLACEMENT_CENTER);
    pack_empty_lines(column, 4);
    parts.view_button = pack(column, zeph_button_new_with_label(" VIEW "), ZEPH_PLACEMENT_CENTER);
    pack_empty_lines(column, 2);
    parts.readonly_button =
        pack(column, zeph_check_button_new_with_label("Read only"), ZEPH_PLACEMENT_CENTER);
    parts.ok_button = pack(column, zeph_button_new_with_label("  OK  "), ZEPH_PLACEMENT_CENTER);
    parts.cancel_button = pack(column, zeph_button_new_with_label("CANCEL"), ZEPH_PLACEMENT_CENTER);
}

zeph_file_selection build(zeph_widget* window, const zeph_text& title) {
    zeph_file_selection parts{};
    zeph_widget* column = pack(window, zeph_vbox_new());
    pack(column, zeph_label_new(title), ZEPH_PLACEMENT_CENTER);
    pack(column, zeph_hseparator_new());
    parts.dir_label = pack(column, zeph_label_new("DIR ="));

    zeph_widget* middle = pack(column, zeph_hbox_new());
    pack(middle, zeph_label_new("    "));
    build_list(middle, parts);
    pack(middle, zeph_label_new("  "));
    build_buttons(pack(middle, zeph_vbox_new()), parts);
    pack_empty_lines(column, 1);

    zeph_widget* bottom = pack(column, zeph_hbox_new());
    pack(bottom, zeph_label_new("Filename "));
    parts.filename_entry = pack(bottom, zeph_entry_new());
    zeph_widget_set_size(parts.filename_entry, 50);
    return parts;
}

}  // namespace

zeph_widget* zeph_file_selection_new(const zeph_text& title, int readonly) {
    zeph_widget* window = zeph_window_new(ZEPH_WINDOW_DIALOG);
    const zeph_file_selection parts = build(window, title);
    // Stored before any handler is connected, since the handlers read it. The directory line may
    // grow as wide as a title of more than 60 columns.
    window->as<zeph_window_data>().work =
        zeph_file_selection_data{parts, "", std::max(MIN_DIR_LINE_WIDTH, title.width())};

    // Negative hides the button and leaves it off, zero shows it off, positive shows it on.
    if (readonly < 0) zeph_widget_hide(parts.readonly_button);
    zeph_button_set_active(parts.readonly_button, readonly > 0);
    zeph_signal_connect(parts.file_list, "selection_changed",
                        [window] { data_of(window).list_selection_changed = true; });
    zeph_signal_connect(parts.view_button, "clicked",
                        [window] { zeph_file_viewer_open(zeph_file_selection_get_filename(window)); });
    zeph_signal_connect(parts.filename_entry, "activate", [window, entry = parts.filename_entry] {
        open_name(window, zeph_entry_get_text(entry));
    });
    return window;
}

zeph_file_selection zeph_file_selection_parts(const zeph_widget* selection) {
    return data_of(selection).parts;
}

file_status zeph_file_selection_set_filename(zeph_widget* selection, const std::string& path) {
    const std::string full = path_full(path.empty() ? dir_get_cwd() : path).value_or("");
    // Without a full path the kind is a directory, so open_name does not take the failure for an
    // answer.
    const file_status kind = full.empty() ? FILE_STAT_DIRECTORY : file_stat(full);
    const path_parts split = kind == FILE_STAT_DIRECTORY
                                 ? path_parts{full, ""}
                                 : path_split(full, FILE_NAME_LIMIT).value_or(path_parts{"", full});
    const bool listed = list_directory(selection, split.directory);
    // Only a directory that was listed is kept, as path_of builds on it.
    if (listed) data_of(selection).directory = split.directory;
    zeph_entry_set_text(data_of(selection).parts.filename_entry, listed ? split.name : full);
    return kind;
}

std::string zeph_file_selection_get_filename(const zeph_widget* selection) {
    return path_of(selection, zeph_entry_get_text(data_of(selection).parts.filename_entry));
}

bool zeph_file_selection_get_readonly(const zeph_widget* selection) {
    return zeph_button_is_active(data_of(selection).parts.readonly_button);
}
