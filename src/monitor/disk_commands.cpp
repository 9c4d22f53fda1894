// The two drives, and the editing of disk image files. The user counts drives and images from 1.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "machine/drive.h"
#include "machine/fdc.h"
#include "media.h"
#include "monitor/argument.h"
#include "monitor/commands.h"
#include "platform/filesystem.h"

namespace {

// Bounds the listing loop. A file of 255 images ends normally at the 256th header; with 256
// readable headers the loop runs out and the listing ends with the "too many" message.
constexpr int LISTED_IMAGES_LIMIT = 256;

// Turns the user's drive number into an index: drive 1 is drives[0].
int take_drive() { return monitor_take_arg(ARG_DRIVE_NO) - 1; }

const char* protect_text(uint8_t protect) {
    if (protect == D88_PROTECT) return "RO";
    return protect == D88_WRITABLE ? "RW" : "??";
}

// The caller supplies the text for 2HD media, because the drive listing and the file listing print
// it differently.
const char* media_text(uint8_t media, const char* high_density) {
    switch (media) {
        case D88_MEDIA_2D: return "2D ";
        case D88_MEDIA_2DD: return "2DD";
        case D88_MEDIA_2HD: return high_density;
        default: return "???";
    }
}

void print_image(const d88_image_info& image, const char* high_density) {
    std::printf("%-17s  %s  %s  %d\n", image.name.c_str(), protect_text(image.protect),
                media_text(image.media, high_density), image.size);
}

void print_drive_file(const drive_record& drive, const std::string& name) {
    // The blanks are as wide as " + alpha ", which keeps the columns after it in place.
    const char* beyond_list = drive.over_image ? " + alpha " : "         ";
    const bool dense = drive.media == D88_MEDIA_2DD || drive.media == D88_MEDIA_2HD;

    std::printf("    filename = %s\n", name.c_str());
    std::printf("    FILE *fp = %p : read only? = %s\n", static_cast<void*>(drive.fp.get()),
                drive.read_only ? "Read Only" : "Read Write");
    // A broken file takes precedence over the mark for images beyond the list. Media other than
    // 2DD and 2HD are shown as 2D here, not as unknown.
    std::printf("    Selected image No = %d/%d%s : protect = %s : media = %s\n", drive.selected_image + 1,
                drive.image_count, drive.detect_broken ? " + broken" : beyond_list,
                protect_text(drive.protect), dense ? media_text(drive.media, "2HD") : "2D");
    std::printf("    ------------------------------------------\n");
    for (int i = 0; i < drive.image_count; ++i) {
        std::printf("    %s% 3d ", i == drive.selected_image ? "*" : " ", i + 1);
        print_image(drive.image[i], "2DH");
    }
}

void drive_show() {
    monitor_end_args();
    for (int i = 0; i < DRIVE_COUNT; ++i) {
        // The lamp shows "#" while the drive is busy. The empty mark appears only for a drive that
        // has a file, since emptiness here is a state set on top of an inserted disk.
        std::printf("DRIVE %d: lamp[ %s ]%s\n", i + 1, fdc_drive_idle(i) ? " " : "#",
                    drives[i].fp && drive_check_empty(i) ? "  ..... *** Empty ***" : "");
        if (drives[i].fp) print_drive_file(drives[i], file_disk[i]);
        std::printf("\n");
    }
}

// Does nothing and prints nothing for a drive without a file, so callers need not check first.
void eject(int drive) {
    if (!drives[drive].fp) return;
    media_eject_disk(drive);
    std::printf("-- Disk Eject from DRIVE %d: --\n", drive + 1);
}

void drive_take_out() {
    const auto only = monitor_take_optional_arg(ARG_DRIVE_NO);
    monitor_end_args();
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        // `only` is still the user's number, hence the + 1: "2" ejects the drive with index 1.
        // Without a number all drives are emptied.
        if (!only || *only == drive + 1) eject(drive);
    }
}

// The same command sets and clears the empty state. The message asks for the state after the
// toggle, so it names the new one.
void drive_mark_empty() {
    const int drive = take_drive();
    monitor_end_args();
    if (!drives[drive].fp) return;

    drive_toggle_empty(drive);
    std::printf("** %s DRIVE %d: Empty **\n", drive_check_empty(drive) ? "Set" : "Unset", drive + 1);
}

// Takes the number as the user counts it, because the messages repeat it; only the call to the
// drive uses number - 1.
void change_image(int drive, int number) {
    switch (drive_select_image(drive, number - 1)) {
        case DRIVE_SELECTED:
            std::printf("== Image change in DRIVE %d: ==\n   image number ->[%d]\n", drive + 1, number);
            break;
        case DRIVE_NO_FILE: std::printf("** Disk not exist in DRIVE:%d **\n", drive + 1); break;
        case DRIVE_NO_SUCH_IMAGE:
            std::printf("** Image number %d is not exist in DRIVE:%d **\n", number, drive + 1);
            break;
    }
}

void drive_put_in() {
    const int drive = take_drive();
    const std::string name = monitor_take_word();
    const int number = monitor_take_optional_arg(ARG_IMAGE_NO).value_or(1);
    monitor_end_args();
    // "-" in place of a file name keeps the inserted file and merely selects another of its
    // images.
    if (name == "-") return change_image(drive, number);

    // The old disk goes out before the new file is tried, so a failed insert does not bring it
    // back.
    eject(drive);
    if (media_insert_disk(drive, name, number - 1, false)) {
        std::printf("== Disk insert to DRIVE %d: ==\n", drive + 1);
        std::printf("   file ->[%s] image number ->[%d]\n", name.c_str(), number);
    } else {
        std::printf("** Disk %s can't insert **\n", name.c_str());
    }
}

// Explains why the listing stopped. D88_NO_IMAGE is the normal end and prints nothing; D88_SUCCESS
// means that the loop reached its limit with a readable header. `number` is the image at which
// reading stopped.
void print_listing_end(d88_result result, int number) {
    switch (result) {
        case D88_NO_IMAGE: break;
        case D88_SUCCESS: std::printf("Image number too many (over 255)\n"); break;
        case D88_BAD_IMAGE: std::printf("Image No. %d is broken\n", number); break;
        case D88_ERR_SEEK: std::printf("Seek Error\n"); break;
        case D88_ERR_READ: std::printf("Read Error\n"); break;
        default: std::printf("Internal Error\n"); break;
    }
}

void report_open_error(const std::string& name) { std::printf("Open error! %s\n", name.c_str()); }

void file_show(const std::string& name) {
    // A drive's file opens again only in the drive's own mode.
    file_handle file = file_open(FILE_KIND_DISK, name, "rb");
    if (!file) file = file_open(FILE_KIND_DISK, name, "r+b");
    if (!file) return report_open_error(name);

    // A failed seek shows as size -1, and the listing is still tried.
    const int64_t size = file_seek(file, 0, SEEK_END) ? file_tell(file) : -1;
    std::printf("filename = %s   size = %" PRId64 "\n", name.c_str(), size);
    std::printf("  -No------Name-----------R/W-Type---Size--\n");

    d88_result result = D88_SUCCESS;
    int number = 1;
    // Images lie one after another, so the next header is found by adding the size of the last
    // image. Sizes of 1000 and 500 put the headers at 0, 1000 and 1500.
    for (int64_t offset = 0; number <= LISTED_IMAGES_LIMIT; ++number) {
        d88_image_info image;
        result = d88_read_header(file, offset, image);
        if (result != D88_SUCCESS) break;
        std::printf("  % 3d   ", number);
        print_image(image, "2HD");
        offset += image.size;
    }
    std::printf("\n");
    print_listing_end(result, number);
}

// One edit as the user entered it. `operation` is a keyword, `number` counts from 1 and stays 0
// for a new blank image, and `new_image_name` is filled for a rename only.
struct file_edit {
    int operation;
    std::string name;
    int number = 0;
    std::string new_image_name;
};

const char* title_of(int operation) {
    switch (operation) {
        case KEYWORD_CREATE: return "Create blank image";
        case KEYWORD_PROTECT: return "Set Protect";
        case KEYWORD_UNPROTECT: return "Unset Protect";
        case KEYWORD_FORMAT: return "Format";
        case KEYWORD_UNFORMAT: return "Unformat";
        default: return "Rename image";
    }
}

// Carries out the edit on the open file. `drive` is the index of the drive holding that file, or
// D88_NO_DRIVE. `image` counts from 0; for a blank image it would be -1, but that case does not
// use it.
d88_result perform(const file_edit& edit, const file_handle& file, int drive) {
    const int image = edit.number - 1;
    switch (edit.operation) {
        case KEYWORD_CREATE: return d88_append_blank(file, drive);
        case KEYWORD_PROTECT: return d88_set_protect(file, drive, image, D88_PROTECT);
        case KEYWORD_UNPROTECT: return d88_set_protect(file, drive, image, D88_WRITABLE);
        case KEYWORD_FORMAT: return d88_format(file, drive, image);
        case KEYWORD_UNFORMAT: return d88_unformat(file, drive, image);
        default: return d88_rename(file, drive, image, edit.new_image_name);
    }
}

void print_result(const file_edit& edit, d88_result result) {
    switch (result) {
        case D88_SUCCESS: std::printf("%s complete.\n", title_of(edit.operation)); break;
        case D88_NO_IMAGE: std::printf("Image No. %d not exist.\n", edit.number); break;
        case D88_BAD_IMAGE: std::printf("Image No. %d is broken.\n", edit.number); break;
        case D88_MANY_IMAGE: std::printf("Image number over\n"); break;
        case D88_ERR_SEEK: std::printf("Seek Error\n"); break;
        case D88_ERR_WRITE: std::printf("Write error\n"); break;
        case D88_ERR_READ: std::printf("Read error\n"); break;
        default: std::printf("Internal error\n"); break;
    }
}

// Compares handles, not names, so it relies on file_open giving out the drive's own handle for a
// file that is already inserted. If two drives hold the file, the first one is returned.
int drive_holding(const file_handle& file) {
    const auto* holder = std::ranges::find(drives, file, &drive_record::fp);
    return holder == drives.end() ? D88_NO_DRIVE : static_cast<int>(holder - drives.begin());
}

// Called after opening for update has failed. A second try for reading tells the two causes apart:
// if that fails too it is an open error, otherwise the file is read only.
void report_not_writable(const std::string& name) {
    const file_handle file = file_open(FILE_KIND_DISK, name, "rb");
    if (!file) return report_open_error(name);

    std::printf("File %s is read only", name.c_str());
    if (const int drive = drive_holding(file); drive != D88_NO_DRIVE) {
        std::printf("(in DRIVE %d:)", drive + 1);
    }
    std::printf("\n");
}

void file_change(const file_edit& edit) {
    const char* name = edit.name.c_str();
    // Creating an image in an existing file appends to it; only a missing file is made anew. The
    // "x" in the mode makes the open fail if the file has appeared since this check.
    const bool is_new = edit.operation == KEYWORD_CREATE && file_stat(name) == FILE_STAT_MISSING;
    file_handle file = file_open(FILE_KIND_DISK, name, is_new ? "w+bx" : "r+b");
    if (!file) return report_not_writable(name);

    const int drive = drive_holding(file);
    if (drive != D88_NO_DRIVE && drives[drive].detect_broken) {
        std::printf("Warning! File %s maybe be broken! ..... continued, but not update drive status.\n",
                    name);
    }
    d88_result result = perform(edit, file, drive);
    // Closing can fail on data still to be written, so success is certain only after it. An
    // earlier error is kept, as it tells more.
    if (!file_close(file) && result == D88_SUCCESS) result = D88_ERR_WRITE;
    print_result(edit, result);
    if (result == D88_SUCCESS) return;

    // Only a file made by this command is removed. One that existed before stays, even after a
    // failed edit.
    if (is_new) std::remove(name);
    if (drive != D88_NO_DRIVE) {
        std::printf("Fatal error in File %s ( in DRIVE %d: )\n", name, drive + 1);
        std::printf("File %s maybe be broken.\n", name);
    }
}

}  // namespace

void monitor_cmd_drive() {
    switch (monitor_has_arg() ? monitor_take_arg(ARG_DRIVE) : KEYWORD_SHOW) {
        case KEYWORD_EJECT: return drive_take_out();
        case KEYWORD_EMPTY: return drive_mark_empty();
        case KEYWORD_SET: return drive_put_in();
        default: return drive_show();
    }
}

void monitor_cmd_file() {
    // Values in braces are evaluated from left to right, so the operation is taken from the
    // command line before the file name.
    file_edit edit{monitor_take_arg(ARG_FILE), monitor_take_word()};
    // Showing a file and appending a blank image concern no particular image; the other operations
    // need its number.
    if (edit.operation != KEYWORD_SHOW && edit.operation != KEYWORD_CREATE) {
        edit.number = monitor_take_arg(ARG_IMAGE_NO);
    }
    if (edit.operation == KEYWORD_RENAME) edit.new_image_name = monitor_take_word();
    monitor_end_args();

    edit.operation == KEYWORD_SHOW ? file_show(edit.name) : file_change(edit);
}
