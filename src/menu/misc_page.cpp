// The MISC page: state files and screen snapshots.
#include <string_view>

#include "file.h"
#include "filename.h"
#include "media.h"
#include "menu/builders.h"
#include "menu/pages.h"
#include "menu/visit.h"
#include "message/dialog.h"
#include "message/error.h"
#include "message/file_select.h"
#include "screen/snapshot.h"
#include "state_file.h"
#include "text.h"

namespace {

constexpr std::string_view EXTENSION = ".sta";

/// A minus and a digit before the extension.
constexpr size_t NUMBER_SIZE = 2;
// Both markers lie below the character '0', so "number > NO_NUMBER" is true for a real digit
// alone, and "number != NO_EXTENSION" for any name that ends in the extension.
constexpr int NO_NUMBER = 0;
constexpr int NO_EXTENSION = -1;

constexpr int FILE_NAME_WIDTH = 60;

// These three are set anew each time the page is built and are null before the first visit. The
// refresh functions and handlers below write through them without a check.
zeph_widget* state_name = nullptr;
zeph_widget* state_number = nullptr;
zeph_widget* snapshot_name = nullptr;

/// The digit's character, NO_NUMBER or NO_EXTENSION.
int menu_state_file_number() {
    // The extension is matched in either case, and a name that is nothing but ".sta" counts as
    // having none.
    if (file_state.size() <= EXTENSION.size() || !text_lower(file_state).ends_with(EXTENSION)) {
        return NO_EXTENSION;
    }
    // The length without the extension. For "game-3.sta" it is 10 - 4 = 6, so the minus is looked
    // for at index 4 and the digit at index 5, and the result is the character '3', not the value
    // 3.
    const size_t stem = file_state.size() - EXTENSION.size();
    // Something must stand before the minus: "-3.sta" has a stem of 2 and counts as unnumbered.
    // The length test also keeps the index from wrapping below zero.
    if (stem <= NUMBER_SIZE || file_state[stem - NUMBER_SIZE] != '-') return NO_NUMBER;
    const char digit = file_state[stem - 1];
    return digit >= '0' && digit <= '9' ? digit : NO_NUMBER;
}

void show_state_number() {
    // A number that is not among the digits finds no text, and the combo is then left blank.
    zeph_combo_set_text(state_number, menu_text_of(menu_digits(), menu_state_file_number()).value_or(" "));
}

// Rewrites the end of file_state to carry the chosen digit. The old ending comes off from the
// right, extension first and number second, and the new one is put on in the opposite order.
// Choosing 5 turns "game-3.sta" into "game", then "game-5", then "game-5.sta"; choosing (none)
// gives "game.sta".
void menu_state_number_changed(int digit) {
    const int number = menu_state_file_number();
    if (number == digit) return;

    std::string name = file_state;
    // A name without the extension is kept whole, so "game" with digit 1 becomes "game-1.sta". An
    // extension in capitals is replaced by the one in small letters.
    if (number != NO_EXTENSION) name.resize(name.size() - EXTENSION.size());
    if (number > NO_NUMBER) name.resize(name.size() - NUMBER_SIZE);
    if (digit != NO_NUMBER) name += text_format("-%c", digit);
    name += EXTENSION;
    // The entry accepts at most FILE_NAME_LIMIT - 1, so a longer result is dropped and file_state
    // keeps its old name.
    if (name.size() >= FILE_NAME_LIMIT) return;

    file_state = name;
    zeph_entry_set_text(state_name, name);
    // The cursor goes behind the last character, counted by the width of the text and not by
    // name.size(), which counts bytes and would be off for Japanese names.
    zeph_entry_set_cursor(state_name, zeph_text(name).width());
}

// The file list is meant for results that leave the images in place, so the failures pass false.
// `then` is handed on with the OK button, and only a successful load has a next step to put there.
void menu_state_result_dialog(const char* result, bool list_files, const zeph_handler& then = {}) {
    menu_dialog_create();
    menu_dialog_add_label(result);
    if (list_files) {
        menu_dialog_add_label("----------------------------------------------");
        menu_dialog_add_label(menu_say("      ( Following image files are set )       ",
                                       " ( 以下のイメージファイルが設定されています ) "));
        menu_dialog_add_files({{"[DRIVE 1:] ", file_disk[0]},
                               {"[DRIVE 2:] ", file_disk[1]},
                               {"[TapeLOAD] ", file_tapeload},
                               {"[TapeSAVE] ", file_tapesave}},
                              FILE_NAME_WIDTH);
    }
    menu_dialog_add_separator();
    menu_dialog_finish(menu_say(" OK ", "確認"), then);
}

void menu_state_save() {
    if (statesave_file()) {
        menu_state_result_dialog(menu_say("State save Finished.", "状態を保存しました。"), true);
    } else {
        menu_state_result_dialog(
            menu_say("Error / State save failed.", "エラー／状態は保存されませんでした。"), false);
    }
}

void menu_state_load() {
    // The file is checked first, so that a missing or broken one is reported while the machine
    // still has its media.
    if (!stateload_check_file()) {
        menu_state_result_dialog(
            menu_say("State-file not exist or broken.", "ステートファイルが無いか、壊れています。"), false);
    } else if (menu_load_machine()) {
        // Leaving is left to the dialog's closing step; a direct call here would end the menu
        // before the result could be read.
        menu_state_result_dialog(menu_say("State load Finished.", "状態を復元しました。"), true,
                                 [] { menu_leave(EXEC_GO); });
    } else {
        // The menu stays open, and the attempt has taken all media out.
        menu_disk_refresh();
        menu_tape_refresh();
        menu_state_result_dialog(menu_say("Error / State load failed.", "エラー／状態の復元に失敗しました。"),
                                 false);
    }
}

void menu_snapshot_save() {
    if (!snapshot_save()) menu_file_error_dialog(MENU_ERROR_WRITE);
    // file_snap may hold another name after saving, and the entry is rewritten only if the two
    // differ.
    if (zeph_entry_get_text(snapshot_name) != file_snap) menu_misc_refresh_snapshot_name();
}

// Ties an entry to a string, which takes over every edit at once. The handler keeps a reference to
// `name`, so the string must outlive the page, as file_state and file_snap do. `changed` is
// copied, because the argument, and the default one above all, is gone when the user types.
zeph_widget* name_entry(std::string& name, const zeph_handler& changed = {}) {
    zeph_widget* entry = menu_centered(menu_shown(zeph_entry_new_with_max_length(FILE_NAME_LIMIT - 1)));
    zeph_widget_set_size(entry, 67);
    // The text goes in before the handler is connected, so filling the entry does not run
    // `changed`. For the state name that would be show_state_number, and state_number is assigned
    // only later in state_rows.
    zeph_entry_set_text(entry, name);
    zeph_signal_connect(entry, "changed", [entry, &name, changed] {
        name = zeph_entry_get_text(entry);
        if (changed) changed();
    });
    return entry;
}

// Assigning the chosen path changes the string alone; `refresh` then brings the entry up to date.
// As in name_entry, `name` is held by reference and has to outlive the button.
zeph_widget* change_button(const char* title, std::string& name, void (*refresh)()) {
    return menu_button(menu_say("Change", " 参照 "), [title, &name, refresh] {
        menu_file_select(title, name, [&name, refresh](const std::string& path) {
            name = path;
            refresh();
        });
    });
}

zeph_widget* number_combo() {
    menu_choices numbers = menu_digits();
    // The entry for no number goes in front of the digits and carries NO_NUMBER, the value on
    // which menu_state_number_changed leaves out the minus and digit.
    numbers.insert(numbers.begin(), {menu_say("(none)", "(なし)"), NO_NUMBER});
    zeph_widget* combo = menu_combo_showing(numbers, menu_state_file_number(), 0);
    menu_on_choice(combo, numbers, menu_state_number_changed);
    return combo;
}

zeph_widget* state_rows() {
    return menu_vbox({
        menu_hbox({
            state_name = name_entry(file_state, show_state_number),
            menu_blanks(1),
            change_button(menu_say(" Input (Select) a suspend-image filename. ",
                                   " ステートファイル名を入力して下さい "),
                          file_state, menu_misc_refresh_state_name),
        }),
        menu_hbox({
            menu_button(menu_say(" STATE SAVE ", " ステートセーブ "), menu_state_save),
            menu_blanks(1),
            menu_vseparator(),
            menu_blanks(1),
            menu_button(menu_say(" STATE LOAD ", " ステートロード "), menu_state_load),
            menu_centered(menu_label(menu_say("                   number : ", "             連番： "))),
            state_number = menu_centered(number_combo()),
        }),
    });
}

zeph_widget* snapshot_rows() {
    const menu_choices formats{{" BMP ", SNAPSHOT_BMP}, {" PPM ", SNAPSHOT_PPM}, {" RAW ", SNAPSHOT_RAW}};
    return menu_vbox({
        menu_hbox({
            snapshot_name = name_entry(file_snap),
            menu_blanks(1),
            change_button(menu_say(" Input (Select) a snapshot base-filename. ",
                                   " スナップショットのファイル名を入力して下さい "),
                          file_snap, menu_misc_refresh_snapshot_name),
        }),
        menu_hbox({
            menu_button(menu_say(" SAVE ", " 保存 "), menu_snapshot_save),
            menu_vseparator(),
            menu_centered(menu_label(menu_say(" Format   ", " 画像形式   "))),
            menu_vbox({menu_label(), menu_hbox(menu_radios(formats, snapshot_format))}),
        }),
    });
}

}  // namespace

// To be called after file_state was changed from outside the entry; the number is worked out again
// from the new name.
void menu_misc_refresh_state_name() {
    zeph_entry_set_text(state_name, file_state);
    show_state_number();
}

void menu_misc_refresh_snapshot_name() { zeph_entry_set_text(snapshot_name, file_snap); }

zeph_widget* menu_page_misc() {
    return menu_vbox({
        menu_frame(menu_say(" State save / State load ", " ステートセーブ/ステートロード "), state_rows()),
        menu_frame(menu_say(" Screen SnapShot ", " スクリーンスナップショット "), snapshot_rows()),
        menu_label(),
        menu_check(menu_say("synchronize filename with disk-image filename",
                            "各ファイル名をディスクイメージのファイル名に合わせる"),
                   filename_sync),
    });
}
