// The TAPE page: the images to load from and to save to, and how loaded bytes reach the machine.
#include <tuple>

#include "dir.h"
#include "machine/cmt.h"
#include "media.h"
#include "menu/builders.h"
#include "menu/pages.h"
#include "message/error.h"
#include "message/file_select.h"
#include "text.h"

namespace {

// `load_rows` and `save_rows` set these pointers while they build the page, and
// `menu_tape_refresh` writes through them, so a refresh has to come after both.
zeph_widget* load_name = nullptr;
zeph_widget* save_name = nullptr;
zeph_widget* position = nullptr;

// Each result is seven characters wide for a percentage of up to three digits, so the text keeps
// its length as the tape moves. The division truncates: position 50 of 200 gives 25, position 1 of
// 3 gives 33. The test for size 0 has to stay ahead of it.
std::string menu_tape_position_text() {
    const auto progress = cmt_tell();
    if (!progress) return "   ---%";
    if (progress->size == 0) return "   END ";
    return text_format("   %3ld%%", static_cast<long>(progress->position * 100 / progress->size));
}

// Refreshes after a failure too, so the page shows whatever names the attempt left behind, and
// does so before the dialog opens.
void finish_change(bool done) {
    menu_tape_refresh();
    if (!done) menu_file_error_dialog(MENU_ERROR_OPEN);
}

// The `&&` keeps a missing path or a directory from reaching `media_set_tapeload`; both end in the
// same dialog as a failed load.
void load_file_selected(const std::string& path) {
    finish_change(file_stat(path) == FILE_STAT_FILE && media_set_tapeload(path));
}

// A new name is taken at once, a directory is refused, and an existing file is taken only after a
// yes to appending. A cancel changes nothing.
void save_file_selected(const std::string& path) {
    // Holds its own copy of `path`, because the answer to the question can come after this call
    // has returned.
    const auto take = [path] { finish_change(media_set_tapesave(path)); };
    switch (file_stat(path)) {
        case FILE_STAT_MISSING: return take();
        case FILE_STAT_DIRECTORY: return menu_file_error_dialog(MENU_ERROR_OPEN);
        case FILE_STAT_FILE:
            return menu_confirm_append(
                menu_say(" Append a tape image ? ", " テープイメージを追記していきますか？ "),
                menu_say(" OK ", " 追記する "), take);
    }
}

zeph_widget* name_field() {
    zeph_widget* entry = menu_shown(zeph_entry_new());
    zeph_widget_set_size(entry, 65);
    zeph_entry_set_editable(entry, false);
    return entry;
}

// `name` is captured by reference and read at each click, so the window starts from the current
// image, or from the tape directory if there is none. The string must therefore outlive the
// button, as `file_tapeload` and `file_tapesave` do. `title` is kept as a bare pointer.
zeph_widget* change_button(const char* title, const std::string& name, void (*selected)(const std::string&)) {
    return menu_button(menu_say(" Change File ", " ファイル変更 "), [title, &name, selected] {
        menu_file_select(title, name.empty() ? dir_get_tape() : name, selected);
    });
}

// Refreshes after `act`, so that the names and the position show its result.
zeph_widget* tape_button(const char* text, void (*act)()) {
    return menu_button(text, [act] {
        act();
        menu_tape_refresh();
    });
}

zeph_widget* load_rows() {
    const char* title = menu_say(" Input (Select) a tape-load-image filename. (CMT/T88)",
                                 " ロード用テープイメージ(CMT/T88)を入力して下さい");
    // `load_name` and `position` are assigned inside the braces. The lambda around the rewind
    // discards its result, which gives it the `void (*)()` form that `tape_button` takes.
    return menu_vbox({
        menu_hbox({menu_label(menu_say(" for Load :", " ロード用：")), load_name = name_field()}),
        menu_hbox({
            change_button(title, file_tapeload, load_file_selected),
            menu_vseparator(),
            tape_button(menu_say(" Eject  ", " 取出し "), media_unset_tapeload),
            tape_button(menu_say(" Rewind ", " 巻戻し "), [] { std::ignore = media_rewind_tapeload(); }),
            position = menu_centered(menu_label()),
        }),
    });
}

zeph_widget* save_rows() {
    const char* title = menu_say(" Input (Select) a tape-save-image filename. (CMT)",
                                 " セーブ用テープイメージ(CMT)を入力して下さい");
    return menu_vbox({
        menu_hbox({menu_label(menu_say(" for Save :", " セーブ用：")), save_name = name_field()}),
        menu_hbox({
            change_button(title, file_tapesave, save_file_selected),
            menu_vseparator(),
            tape_button(menu_say(" Eject  ", " 取出し "), media_unset_tapesave),
        }),
    });
}

zeph_widget* menu_tape_rows() { return menu_vbox({load_rows(), menu_hseparator(), save_rows()}); }

zeph_widget* timings() {
    return menu_vbox(menu_radios(
        {
            {menu_say(" Use Interrupt     (Choose in N88-BASIC mode) ",
                      " 割り込みを使う     (N88-BASIC では、必ずこちらを選択してください) "),
             1},
            {menu_say(" Not Use Interrupt (Choose in N-BASIC mode for LOAD speed-up) ",
                      " 割り込みを使わない (N-BASIC は、こちらでも可。ロードが速くなります) "),
             0},
        },
        cmt_intr));
}

}  // namespace

void menu_tape_refresh() {
    zeph_entry_set_text(load_name, file_tapeload.empty() ? "(No File)" : file_tapeload);
    zeph_entry_set_text(save_name, file_tapesave.empty() ? "(No File)" : file_tapesave);
    zeph_label_set_text(position, menu_tape_position_text());
}

zeph_widget* menu_page_tape() {
    zeph_widget* page = menu_vbox({
        menu_frame(menu_say(" Tape image ", " テープイメージ "), menu_tape_rows()),
        menu_frame(menu_say(" Tape Load Timing ", " テープロードの処理方法 "), timings()),
    });
    // Fills the name fields and the position label, which the builders leave without text.
    menu_tape_refresh();
    return page;
}
