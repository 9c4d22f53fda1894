/*
 * Reports an error code as one line of text over a single OK button. The line joins a subject, the
 * drive or a general word, with the text from `reason`. A file outside the drives takes the same
 * path with drive -1.
 */
#include "message/error.h"

#include "menu/builders.h"
#include "message/dialog.h"
#include "text.h"

namespace {

// Only `MENU_ERROR_OPEN` depends on `in_drive`: for a drive the text also mentions a bad format.
// Codes without a case of their own, `MENU_ERROR_UNEXPECTED` among them, share the default text.
const char* reason(menu_error error, bool in_drive) {
    switch (error) {
        case MENU_ERROR_OPEN:
            return in_drive ? menu_say("can't open the file, or bad format.",
                                       "ファイルが開けないか、ファイル形式が違います。")
                            : menu_say("can't open the file.", "ファイルが開けません。");
        case MENU_ERROR_READ_ONLY:
            return menu_say("can't write the file.", "このファイルには書き込みができません。");
        case MENU_ERROR_BROKEN: return menu_say("maybe broken.", "ファイルが(多分)壊れています。");
        case MENU_ERROR_SEEK: return menu_say("SEEK Error.", "シークエラーが発生しました。");
        case MENU_ERROR_WRITE: return menu_say("WRITE Error.", "書き込みエラーが発生しました。");
        case MENU_ERROR_TOO_LONG: return menu_say("strings too long.", "入力文字列が長過ぎます。");
        default: return menu_say("UNEXPECTED Error.", "予期せぬエラーが発生しました。");
    }
}

}  // namespace

void menu_disk_error_dialog(int drive, menu_error error) {
    // Returns before a dialog is created, so a caller may pass on a result without testing it.
    if (error == MENU_ERROR_NONE) return;
    const bool in_drive = drive >= 0;
    // Drive 0 is shown as DRIVE 1.
    const std::string subject =
        in_drive ? text_format(menu_say("File in DRIVE %d: / ", "ドライブ %d:／"), drive + 1)
                 : menu_say("Error / ", "エラー／");
    menu_dialog_create();
    menu_dialog_add_label(subject + reason(error, in_drive));
    menu_dialog_add_separator();
    menu_dialog_add_button(menu_say(" OK ", " 確認 "));
    menu_dialog_start();
}

void menu_file_error_dialog(menu_error error) { menu_disk_error_dialog(-1, error); }
