/*
 * Asks for a host path, or for a yes to appending, and passes the answer to a callback. Both
 * `menu_file_select` overloads lead to `open_selection` and differ in the read-only box.
 */
#include "message/file_select.h"

#include "menu/builders.h"
#include "message/dialog.h"

namespace {

// Lies outside the 0 and 1 that a `bool` converts to, so one `int` carries both whether there is a
// box and its starting state.
constexpr int NO_READONLY_BOX = -1;

void open_selection(const zeph_text& title, const std::string& start, int readonly_box,
                    const std::function<void(const std::string&, bool)>& chosen) {
    zeph_widget* window = zeph_file_selection_new(title, readonly_box);
    const zeph_file_selection parts = zeph_file_selection_parts(window);
    zeph_signal_connect(parts.cancel_button, "clicked", menu_window_close);
    zeph_signal_connect(parts.ok_button, "clicked", [window, chosen] {
        // Both values are read while the window still exists. `chosen` runs last, so it can open a
        // window or dialog of its own.
        const std::string path = zeph_file_selection_get_filename(window);
        const bool readonly = zeph_file_selection_get_readonly(window);
        menu_window_close();
        chosen(path, readonly);
    });
    zeph_file_selection_set_filename(window, start);
    menu_window_show(window, parts.cancel_button);
}

}  // namespace

void menu_file_select(const zeph_text& title, const std::string& start, const menu_path_handler& chosen) {
    open_selection(title, start, NO_READONLY_BOX, [chosen](const std::string& path, bool) { chosen(path); });
}

void menu_file_select(const zeph_text& title, const std::string& start, bool readonly,
                      const std::function<void(const std::string& path, bool readonly)>& chosen) {
    open_selection(title, start, readonly, chosen);
}

// CANCEL is added last, so it has the focus at the start and ESC clicks it. It has no handler, and
// `append` is then not run.
void menu_confirm_append(const zeph_text& question, const zeph_text& yes,
                         const std::function<void()>& append) {
    menu_dialog_create();
    menu_dialog_add_label(menu_say(" This File Already Exist. ", " 指定したファイルはすでに存在します。 "));
    menu_dialog_add_label(question);
    menu_dialog_add_separator();
    menu_dialog_add_button(yes, append);
    menu_dialog_finish(menu_say(" CANCEL ", " 取消 "));
}
