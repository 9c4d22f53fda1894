/*
 * Runs the dialogs that rename, protect, format or append images in a disk file, and creates blank
 * image files. The dialog buttons carry a disk_operation bound to a drive; when pressed, it passes
 * through one routine that checks the drive, performs the write, refreshes the page on success and
 * reports the result. A blank for a file chosen by path takes that same route if a drive holds the
 * file, and otherwise writes to the file directly.
 */
#include "menu/disk_edit.h"

#include "machine/drive.h"
#include "menu/builders.h"
#include "menu/pages.h"
#include "message/dialog.h"
#include "message/error.h"
#include "message/file_select.h"
#include "text.h"

namespace {

using disk_operation = std::function<d88_result(const file_handle& file, int drive, int image)>;

// Narrows a d88_result to what the error dialogs can tell apart. A missing image, a bad image and
// a failed read all count as a broken file, and results without a case become
// MENU_ERROR_UNEXPECTED.
menu_error error_of(d88_result result) {
    switch (result) {
        case D88_SUCCESS: return MENU_ERROR_NONE;
        case D88_NO_IMAGE:
        case D88_BAD_IMAGE:
        case D88_ERR_READ: return MENU_ERROR_BROKEN;
        case D88_ERR_SEEK: return MENU_ERROR_SEEK;
        case D88_ERR_WRITE: return MENU_ERROR_WRITE;
        default: return MENU_ERROR_UNEXPECTED;
    }
}

// The operation runs only if the drive has a file that is neither read-only nor marked broken. The
// order decides which error is reported: a read-only file that is also broken gives
// MENU_ERROR_READ_ONLY.
menu_error operate_on(int drive, const disk_operation& operation) {
    const drive_record& record = drives[drive];
    if (!record.fp) return MENU_ERROR_OPEN;
    if (record.read_only) return MENU_ERROR_READ_ONLY;
    if (record.detect_broken) return MENU_ERROR_BROKEN;
    return error_of(operation(record.fp, drive, record.selected_image));
}

// The refresh comes before the dialog and is skipped on failure. The dialog function is called
// with MENU_ERROR_NONE too, so success also passes through it.
void menu_disk_image_operation(int drive, const disk_operation& operation,
                               void (*refresh)() = menu_disk_changed) {
    const menu_error error = operate_on(drive, operation);
    if (error == MENU_ERROR_NONE) refresh();
    menu_disk_error_dialog(drive, error);
}

// Drops the image number, since a blank goes to the file as a whole, to give the call the shape of
// a disk_operation.
d88_result append_blank(const file_handle& file, int drive, int) { return d88_append_blank(file, drive); }

// Reads the entry when the operation runs, so it gets the text as edited and not as it stood when
// the dialog was built.
d88_result rename_to_entry(const file_handle& file, int drive, int image) {
    return d88_rename(file, drive, image, menu_dialog_get_entry());
}

disk_operation protect_with(uint8_t protect) {
    return [protect](const file_handle& file, int drive, int image) {
        return d88_set_protect(file, drive, image, protect);
    };
}

// Captures the drive and the operation by value, because the handler runs after the function that
// built the dialog has returned.
zeph_handler running(int drive, const disk_operation& operation) {
    return [drive, operation] { menu_disk_image_operation(drive, operation); };
}

// Indexes without a check, so the drive must have an image selected. The DISK page tests
// drive_check_empty before it opens these dialogs.
const d88_image_info& selected_image(int drive) { return drives[drive].image[drives[drive].selected_image]; }

// English says what is done before it names the image, and Japanese after.
void begin_dialog(int drive, const char* english, const char* japanese) {
    // Leaves the dialog unfinished: the caller adds its own widgets and then calls
    // menu_dialog_finish. Drives count from 0 in the code and from 1 on screen, hence drive + 1.
    menu_dialog_create();
    menu_dialog_add_label(
        menu_say(english, "") +
        text_format(menu_say(" the image at drive %d: ", " ドライブ %d: のイメージ "), drive + 1));
    menu_dialog_add_label("\"" + menu_image_name(selected_image(drive)) + "\"");
    menu_dialog_add_label(menu_say(" ", japanese));
}

void ask_name(int drive) {
    begin_dialog(drive, " Rename", " の 名前を変更します ");
    menu_dialog_add_separator();
    // The entry and the OK button share one handler, so both ways of confirming rename the image
    // alike.
    menu_dialog_add_entry(zeph_text(ZEPH_KANJI_SJIS, selected_image(drive).name), D88_NAME_LENGTH,
                          running(drive, rename_to_entry));
    menu_dialog_add_button(menu_say("  OK  ", " 変更 "), running(drive, rename_to_entry));
    menu_dialog_finish(menu_say("CANCEL", " 取消 "));
}

void ask_protection(int drive) {
    begin_dialog(drive, " (Un)Peotect", " の プロテクト状態を変更します ");
    menu_dialog_add_separator();
    menu_dialog_add_button(menu_say(" SET PROTECT ", " プロテクト状態にする "),
                           running(drive, protect_with(D88_PROTECT)));
    menu_dialog_add_button(menu_say(" UNSET PROTECT ", " プロテクトを解除する "),
                           running(drive, protect_with(D88_WRITABLE)));
    menu_dialog_finish(menu_say(" CANCEL ", " 取消 "));
}

void ask_format(int drive) {
    begin_dialog(drive, " (Un)Format", " を （アン）フォーマットします ");
    menu_dialog_add_label(
        menu_say("[WARNING : data in the image will lost!]", "[注意:イメージ内のデータは消去されます！]"));
    menu_dialog_add_separator();
    menu_dialog_add_button(menu_say(" FORMAT ", " フォーマットする "), running(drive, d88_format));
    menu_dialog_add_button(menu_say(" UNFORMAT ", " アンフォーマットする "), running(drive, d88_unformat));
    menu_dialog_finish(menu_say(" CANCEL ", " 取消 "));
}

void ask_append(int drive) {
    menu_dialog_create();
    menu_dialog_add_label(
        text_format(menu_say(" Append Blank image at drive %d: ", " ドライブ %d: のファイルに "), drive + 1));
    menu_dialog_add_label(menu_say(" ", " ブランクイメージを追加します "));
    menu_dialog_add_separator();
    menu_dialog_add_button(menu_say(" APPEND ", " ブランクイメージの追加 "), running(drive, append_blank));
    menu_dialog_finish(menu_say(" CANCEL ", " 取消 "));
}

void append_blank_to(const std::string& path) {
    // "r+b" opens only a file that exists and can be written. If it fails while "rb" succeeds, the
    // file is there but cannot be written. "ab" comes last because it creates a missing file.
    file_handle file = file_open(FILE_KIND_DISK, path, "r+b");
    if (!file && file_open(FILE_KIND_DISK, path, "rb")) return menu_file_error_dialog(MENU_ERROR_READ_ONLY);
    if (!file) file = file_open(FILE_KIND_DISK, path, "ab");
    if (!file) return menu_file_error_dialog(MENU_ERROR_OPEN);

    // A file that a drive holds is extended through that drive, so its read-only and broken checks
    // apply and d88_append_blank is told the drive. It refreshes with menu_disk_refresh and not
    // menu_disk_changed, which would also reset the boot source.
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        if (drives[drive].fp == file) {
            return menu_disk_image_operation(drive, append_blank, menu_disk_refresh);
        }
    }
    const menu_error error = error_of(d88_append_blank(file, D88_NO_DRIVE));
    // The file is closed here only after a successful append, and a failed close counts as a write
    // error because buffered data may be written only then. A failed append keeps its own error.
    menu_file_error_dialog(error == MENU_ERROR_NONE && !file_close(file) ? MENU_ERROR_WRITE : error);
}

// A missing file is created at once, while an existing one needs consent first. The path is copied
// into the handler, which may run after this function's reference is gone.
void blank_file_selected(const std::string& path) {
    switch (file_stat(path)) {
        case FILE_STAT_MISSING: return append_blank_to(path);
        case FILE_STAT_DIRECTORY: return menu_file_error_dialog(MENU_ERROR_OPEN);
        case FILE_STAT_FILE:
            return menu_confirm_append(
                menu_say(" Append a blank image ? ", " ブランクイメージを追加しますか？ "),
                menu_say(" APPEND ", " 追加する "), [path] { append_blank_to(path); });
    }
}

}  // namespace

zeph_text menu_image_name(const d88_image_info& image) {
    return zeph_text(ZEPH_KANJI_SJIS, image.name).padded(D88_NAME_LENGTH);
}

// The buttons lead on to a second dialog that does the asking; nothing is written from this one.
void menu_disk_edit(int drive) {
    begin_dialog(drive, " Change Attribute of", " の 属性変更などを行います ");
    menu_dialog_add_separator();
    menu_dialog_add_button(menu_say("RENAME", "名前変更"), [drive] { ask_name(drive); });
    menu_dialog_add_button(menu_say("PROTECT", "属性変更"), [drive] { ask_protection(drive); });
    menu_dialog_add_button(menu_say("(UN)FORMAT", "(アン)フォーマット"), [drive] { ask_format(drive); });
    menu_dialog_add_button(menu_say("APPEND BLANK", "ブランクの追加"), [drive] { ask_append(drive); });
    menu_dialog_finish(menu_say("CANCEL", " 取消 "));
}

void menu_disk_create_blank(const std::string& start) {
    menu_file_select(
        menu_say(" Create a new file as blank image file.", " ブランクイメージファイルを新規作成します "),
        start, blank_file_selected);
}
