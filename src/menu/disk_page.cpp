// The DISK page: the files in the two drives, and the image that each drive has selected.
#include <array>

#include "dir.h"
#include "filename.h"
#include "machine/drive.h"
#include "machine/fdc.h"
#include "machine/main_board.h"
#include "media.h"
#include "menu/builders.h"
#include "menu/disk_edit.h"
#include "menu/menu.h"
#include "menu/pages.h"
#include "menu/visit.h"
#include "message/dialog.h"
#include "message/error.h"
#include "message/file_select.h"
#include "text.h"

namespace {

// Also the row number of the "< EMPTY >" item, one before image 0, so the list loop can start from
// it and stepping back from image 0 arrives at it.
constexpr int NO_IMAGE = -1;
// Fits the longest English count: two digits and "+BROKEN" make nine characters.
constexpr int COUNT_WIDTH = 9;
constexpr int FILE_NAME_WIDTH = 66;

enum disk_action { ACTION_OPEN, ACTION_CLOSE, ACTION_OPEN_BOTH, ACTION_SHARE, ACTION_EDIT };
// Indexes into drive_view::button_labels as well as arguments to action_of.
enum { UPPER_BUTTON, LOWER_BUTTON };

// The widgets of one drive that change after the page is built. They belong to the page; these
// pointers let the refresh functions reach them, so menu_page_disk has to fill them before its
// first refresh.
struct drive_view {
    zeph_widget* list;
    std::array<zeph_widget*, 2> button_labels;
    zeph_widget* status;
    zeph_widget* attribute;
    zeph_widget* count;
};

// Indexed by drive, not by screen column, so swapping the columns with menu_swapdrv leaves the
// indexes unchanged.
std::array<drive_view, DRIVE_COUNT> views;

// Holds for drives 0 and 1 only: 1 - 0 is 1 and 1 - 1 is 0.
int other_than(int drive) { return 1 - drive; }
// The first test keeps two drives without files from counting as sharing one.
bool drives_share_a_file() { return drives[0].fp && drives[0].fp == drives[1].fp; }

// Both the button text and the click handler ask this function, so they follow the same rules. A
// drive with a file offers close above and edit below. An empty drive offers open below, and above
// it offers to share the other drive's file, or to open one file in both if neither has any.
disk_action action_of(int drive, int button) {
    if (drives[drive].fp) return button == UPPER_BUTTON ? ACTION_CLOSE : ACTION_EDIT;
    if (button == LOWER_BUTTON) return ACTION_OPEN;
    return drives[other_than(drive)].fp ? ACTION_SHARE : ACTION_OPEN_BOTH;
}

const char* share_text(int drive) {
    if (menu_swapdrv) {
        return drive == 0 ? menu_say(" OPEN   DRIVE [1:] => [2:] ", " 開く   DRIVE [2:] → [1:] ")
                          : menu_say(" OPEN   DRIVE [1:] <= [2:] ", " 開く   DRIVE [2:] ← [1:] ");
    }
    return drive == 0 ? menu_say(" DRIVE [1:] <= [2:]   OPEN ", " DRIVE [1:] ← [2:]   開く ")
                      : menu_say(" DRIVE [1:] => [2:]   OPEN ", " DRIVE [1:] → [2:]   開く ");
}

// With menu_swapdrv set, the English texts put the drive after the verb instead of before it, to
// suit the swapped columns.
std::string action_text(int drive, disk_action action) {
    switch (action) {
        case ACTION_OPEN:
            return text_format(menu_swapdrv
                                   ? menu_say(" OPEN           DRIVE [%d:] ", " 開く           DRIVE [%d:] ")
                                   : menu_say(" DRIVE [%d:]           OPEN ", " DRIVE [%d:]           開く "),
                               drive + 1);
        case ACTION_CLOSE:
            return text_format(menu_swapdrv
                                   ? menu_say(" CLOSE          DRIVE [%d:] ", " 閉じる         DRIVE [%d:] ")
                                   : menu_say(" DRIVE [%d:]          CLOSE ", " DRIVE [%d:]         閉じる "),
                               drive + 1);
        case ACTION_OPEN_BOTH:
            return menu_swapdrv ? menu_say(" OPEN  BOTH DRIVE [1:][2:] ", " 両方に開く DRIVE [2:][1:] ")
                                : menu_say(" DRIVE [1:][2:] BOTH  OPEN ", " DRIVE [1:][2:] 両方に開く ");
        case ACTION_SHARE: return share_text(drive);
        default: return menu_say(" CHANGE ATTRIBUTE of IMAGE ", " イメージの 属性を変更する ");
    }
}

// A refused selection ends like choosing the empty row: the drive is set empty instead of staying
// on its former image. NO_IMAGE is tested first, so drive_select_image never sees it.
void menu_disk_image_selected(int drive, int image) {
    if (image == NO_IMAGE || drive_select_image(drive, image) != DRIVE_SELECTED) drive_set_empty(drive);
}

zeph_text item_text(int drive, int image) {
    if (image == NO_IMAGE) return menu_say("< EMPTY >                 ", "< なし >                  ");
    const d88_image_info& info = drives[drive].image[image];
    // Images count from 0 in the code and from 1 in the list, so image 0 reads "  1  ". The padded
    // name keeps the RO and RW marks in one column.
    return text_format("%3d  ", image + 1) + menu_image_name(info) + (info.protect ? "  RO " : "  RW ");
}

// An item is connected only after it was selected, since selecting an image again would move the head.
void refresh_list(int drive) {
    const drive_record& record = drives[drive];
    // Without a file the count is taken as 0, whatever the record still says, and the list is left
    // with the empty row alone.
    const int count = record.fp ? record.image_count : 0;
    const int selected = record.fp && !record.empty ? record.selected_image : NO_IMAGE;

    zeph_widget* list = views[drive].list;
    zeph_listbox_clear_items(list);
    // Starts at -1 for the empty row, so a file of three images gives four rows: -1, 0, 1 and 2.
    for (int image = NO_IMAGE; image < count; ++image) {
        zeph_widget* item = menu_shown(zeph_list_item_new_with_label(item_text(drive, image)));
        zeph_container_add(list, item);
        if (image == selected) zeph_listbox_select_item(list, item);
        zeph_signal_connect(item, "select", [drive, image] { menu_disk_image_selected(drive, image); });
    }
}

const char* attribute_text(const drive_record& record) {
    return record.read_only ? menu_say(" Read Only", "  読込専用") : menu_say("  Writable", "    書込可");
}

// Damage takes precedence over excess: a file with both flags and 12 images shows "12+BROKEN" and
// no "OVER".
std::string count_text(const drive_record& record) {
    std::string text = text_format("%2d", record.image_count);
    if (record.detect_broken) return text + menu_say("+BROKEN", " +破損");
    return record.over_image ? text + menu_say(" OVER", " 以上 ") : text;
}

// Takes everything from the drive records and the controller at the time of the call, so a change
// shows only after another refresh. "BUSY " has a trailing space to match the width of "READY".
void refresh_labels(int drive) {
    const drive_record& record = drives[drive];
    const drive_view& view = views[drive];
    for (const int button : {UPPER_BUTTON, LOWER_BUTTON}) {
        zeph_label_set_text(view.button_labels[button], action_text(drive, action_of(drive, button)));
    }
    zeph_label_set_text(view.status, fdc_drive_idle(drive) ? "READY" : "BUSY ");
    zeph_label_set_reverse(view.status, !fdc_drive_idle(drive));
    // The text is blank without a file, so the colour set on the next line from the record then
    // has nothing to show on.
    zeph_label_set_text(view.attribute, record.fp ? attribute_text(record) : "");
    zeph_label_set_color(view.attribute, record.read_only ? ZEPH_COLOR_RED : ZEPH_COLOR_TEXT);
    zeph_label_set_text(view.count, menu_flush_right(record.fp ? count_text(record) : "", COUNT_WIDTH));
}

// One image cannot be in both drives, so drive 2 takes the one after drive 1's, and drive 1 the one before.
int image_beside_other(int drive) {
    // With the other drive on image 2 of 3, drive index 0 gets 1, while drive index 1 would get 3,
    // which is past the end and becomes NO_IMAGE. With the other on image 0, drive index 0 gets
    // -1, which is NO_IMAGE already.
    const drive_record& other = drives[other_than(drive)];
    // An empty other drive blocks no image, so the first one is free to take.
    if (other.empty) return 0;
    const int image = other.selected_image + (drive == 0 ? -1 : +1);
    return image < other.image_count ? image : NO_IMAGE;
}

// The page is refreshed on failure as well, and before the dialog appears, so what lies behind the
// dialog matches the drives' state.
void finish_change(int drive, bool done) {
    menu_disk_changed();
    if (!done) menu_disk_error_dialog(drive, MENU_ERROR_OPEN);
}

// Tries the drive's own last path, then the other drive's, and falls back to the disk directory
// when both are empty.
std::string start_path(int drive) {
    if (!file_disk[drive].empty()) return file_disk[drive];
    return file_disk[other_than(drive)].empty() ? dir_get_disk() : file_disk[other_than(drive)];
}

void open_one(int drive) {
    const std::string title = text_format(
        menu_say(" OPEN FILE in DRIVE [%d:] ", " DRIVE [%d:] にイメージファイルをセットします "), drive + 1);
    menu_file_select(title, start_path(drive), menu_readonly,
                     [drive](const std::string& path, bool readonly) {
                         // Image 0 goes in first, since only after the insertion can the two
                         // handles be compared. If the other drive has the same file, the
                         // selection then moves beside that drive's image, and this must precede
                         // finish_change for the list to show the final choice.
                         const bool inserted = media_insert_disk(drive, path, 0, readonly);
                         if (drives_share_a_file()) {
                             menu_disk_image_selected(drive, image_beside_other(drive));
                         }
                         finish_change(drive, inserted);
                     });
}

// The drive serves only to pick the starting path. The file goes to both drives, and a failure is
// reported against drive index 0.
void open_both(int drive) {
    const char* title =
        menu_say(" OPEN FILE in DRIVE [1:] & [2:] ", " DRIVE [1:] と [2:] にイメージファイルをセットします ");
    menu_file_select(title, start_path(drive), menu_readonly, [](const std::string& path, bool readonly) {
        finish_change(0, media_open_disk(path, readonly));
    });
}

// Works out the action at the click and not when the button was made, because the meaning of a
// button changes with the files in both drives.
void menu_disk_button(int drive, int button) {
    switch (action_of(drive, button)) {
        case ACTION_OPEN: return open_one(drive);
        case ACTION_OPEN_BOTH: return open_both(drive);
        case ACTION_CLOSE: media_eject_disk(drive); return menu_disk_changed();
        case ACTION_SHARE:
            // The image may be NO_IMAGE here, for example when drive index 1 shares a file whose
            // last image is in the other drive.
            return finish_change(drive,
                                 media_share_disk(other_than(drive), drive, image_beside_other(drive)));
        case ACTION_EDIT:
            // The edit dialogs name the selected image and index the record by it, so an empty
            // drive must not reach them.
            if (!drive_check_empty(drive)) menu_disk_edit(drive);
    }
}

void add_read_only_note() {
    menu_dialog_add_label(" ");
    menu_dialog_add_label(menu_say("    * The disk image file(s) is read-only.      ",
                                   "●読込専用のディスクイメージファイルがあります。"));
    // The flag chooses between two explanations: writes are dropped, possibly without an error, or
    // the images act as write-protected.
    if (fdc_ignore_readonly) {
        menu_dialog_add_label(menu_say("      Writing to the image is ignored, but      ",
                                       "  このファイルへの書き込みは全て無視されますが、"));
        menu_dialog_add_label(menu_say("      not error depending on situation.         ",
                                       "  エラーとは認識されない場合があります。        "));
    } else {
        menu_dialog_add_label(menu_say("      All images in this file are regarded      ",
                                       "  このファイルに含まれるすべてのイメージは、    "));
        menu_dialog_add_label(menu_say("      as WRITE-PROTECTED.                       ",
                                       "  ライトプロテクト状態と同様に扱われます。      "));
    }
}

void show_file_names() {
    menu_dialog_create();
    menu_dialog_add_label(menu_say(" Disk Image Filename ", " ディスクイメージファイル名確認 "));
    menu_dialog_add_label("------------------------------------------------");
    menu_dialog_add_files({{"[1:] ", file_disk[0]}, {"[2:] ", file_disk[1]}}, FILE_NAME_WIDTH);
    if (drives_share_a_file()) {
        menu_dialog_add_label(
            menu_say(" Same file Drive 1: as Drive 2 ", " ドライブ 1: と 2: は同じファイルです "));
    }
    // The read-only flag counts only along with an open file, and one such drive is enough to add
    // the note.
    if ((drives[0].fp && drives[0].read_only) || (drives[1].fp && drives[1].read_only)) add_read_only_note();
    menu_dialog_add_separator();
    menu_dialog_finish(menu_say("  OK  ", " 確認 "));
}

zeph_widget* drive_button(int drive, int button) {
    // The assignment inside the call records the label in the view while passing it to the button,
    // so that refresh_labels can set its text later. It starts out blank.
    return menu_button_around(views[drive].button_labels[button] = menu_label(),
                              [drive, button] { menu_disk_button(drive, button); });
}

// Stores the list and both button labels in the view but leaves them unfilled until the refresh at
// the end of menu_page_disk.
zeph_widget* drive_column(int drive) {
    zeph_widget* title = menu_label(text_format(" <<< DRIVE [%d:] >>> ", drive + 1));
    views[drive].list = menu_shown(zeph_listbox_new());
    return menu_vbox({
        menu_swapdrv ? menu_at_right(title) : title,
        menu_scrolled(29, 11, ZEPH_POLICY_NEVER, ZEPH_POLICY_AUTOMATIC, views[drive].list),
        drive_button(drive, UPPER_BUTTON),
        drive_button(drive, LOWER_BUTTON),
    });
}

zeph_widget* drive_status(int drive) {
    // A reference, so the labels assigned inside the braces below land in the shared view and not
    // in a copy.
    drive_view& view = views[drive];
    zeph_widget* rows = menu_vbox({
        menu_hbox({menu_label(menu_say("STATUS     ", "状態       ")), view.status = menu_label()}),
        menu_hbox({menu_label(menu_say("ATTR  ", "属性  ")), view.attribute = menu_label()}),
        menu_hbox({menu_label(menu_say("IMAGE  ", "総数   ")), view.count = menu_label()}),
    });
    return menu_frame(text_format("   DRIVE [%d:]   ", drive + 1), rows, ZEPH_SHADOW_IN);
}

}  // namespace

// Redraws both drives even if one changed, because the upper button of an empty drive depends on
// whether the other has a file.
void menu_disk_refresh() {
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        refresh_list(drive);
        refresh_labels(drive);
    }
}

// To be called after files enter or leave the drives. It does more than menu_disk_refresh: it also
// renews the state and snapshot names when they follow the disk name, and resets the boot source.
void menu_disk_changed() {
    if (filename_sync) {
        menu_misc_refresh_state_name();
        menu_misc_refresh_snapshot_name();
    }
    menu_disk_refresh();
    // Boots from ROM only when both drives are without a file, replacing any choice made in the
    // DIP switch window. Ejecting one of two disks keeps the disk boot. The label is refreshed
    // afterwards because it has to show the new value.
    boot_from_rom = menu_boot_from_rom = !drives[0].fp && !drives[1].fp;
    menu_reset_refresh_boot_label();
}

zeph_widget* menu_page_disk() {
    // Swapping affects only the columns, which then show drive index 1 on the left; the status
    // frames stay in drive order.
    const int left = menu_swapdrv ? 1 : 0;
    zeph_widget* page = menu_hbox({
        drive_column(left),
        menu_vseparator(),
        drive_column(other_than(left)),
        menu_vseparator(),
        menu_vbox({
            drive_status(0),
            drive_status(1),
            menu_button(menu_say(" Show Filename  ", " ファイル名確認 "), show_file_names),
            menu_label(),
            menu_label(),
            menu_button(menu_say("  Create Blank  ", " ブランクの作成 "),
                        [] { menu_disk_create_blank(start_path(0)); }),
        }),
    });
    // Must come after the whole tree is built, since it writes to every widget held in the views.
    menu_disk_refresh();
    return page;
}
