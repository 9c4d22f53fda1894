/*
 * Ties each drive to a D88 file, lists the images in it and puts one of them under the head.
 * Setting a file ejects the drive, opens the file, walks its headers into `image` and selects one;
 * selecting turns the image's number into file offsets and then seeks to the cylinder where the
 * controller has the head. Ejecting, selecting and changing `empty` end in `fdc_drive_changed`, so
 * that a transfer under way can check its disk.
 */
#include "machine/drive.h"

#include <climits>
#include <cstdio>

#include "emu.h"
#include "machine/drive_head.h"
#include "machine/fdc.h"
#include "machine/fdc_state.h"
#include "verbose.h"

namespace {

void give_up(int drive, const char* reason) {
    if (emu_get_mode() != MODE_MENU) {
        std::printf("\n[[[ %-26s ]]]\n[[[   Eject Disk from drive %d: ]]]\n\n", reason, drive + 1);
    }
    drive_eject(drive);
}

void open_image_file(drive_record& record, const std::string& name, bool read_only) {
    if (!read_only) record.fp = file_open(FILE_KIND_DISK, name, "r+b");
    // Set between the two attempts, so a file that opens only for reading counts as read-only even
    // when the caller did not ask for that.
    record.read_only = !record.fp;
    if (!record.fp) record.fp = file_open(FILE_KIND_DISK, name, "rb");
}

void list_images(drive_record& record, const char* name) {
    for (int64_t offset = 0;;) {
        // The header goes into the first unused entry, which is counted only on success, so a
        // broken image stays outside the list. Images of 1000 and 2000 bytes put the headers at 0,
        // 1000 and 3000.
        d88_image_info& image = record.image[record.image_count];
        const d88_result result = d88_read_header(record.fp, offset, image);
        if (result == D88_NO_IMAGE) return;
        if (result != D88_SUCCESS) {
            std::printf(" (( %s : Image No. %d %s? ))\n", name, record.image_count + 1,
                        result == D88_BAD_IMAGE ? "Broken" : "Error");
            record.detect_broken = true;
            return;
        }
        if (++record.image_count == D88_MAX_IMAGES) {
            std::printf(" (( %s : Too many images [>=%d] ))\n", name, D88_MAX_IMAGES);
            record.over_image = true;
            return;
        }
        offset += image.size;
        if (offset > INT_MAX) {
            std::printf(" (( %s : Too big image? [%d] ))\n", name, record.image_count);
            record.detect_broken = true;
            return;
        }
    }
}

void print_insertion(int drive, const char* name, bool shared) {
    if (shared) {
        std::printf(" (( %s : Set in drive 1: %s 2: ))\n", name, drive == 0 ? "<-" : "->");
    } else {
        std::printf(" (( %s : Set in drive %d: %s))\n", name, drive + 1,
                    drives[drive].read_only ? "as read only " : "");
    }
}

/// Without such an image the drive is empty, with the first image ready for when the mark is lifted.
void select_or_stay_empty(int drive, int image) {
    if (drive_select_image(drive, image) == DRIVE_SELECTED) return;
    // Selecting clears `empty`, so the mark has to be set after it.
    drive_select_image(drive, 0);
    drive_set_empty(drive);
}

}  // namespace

void drive_init() {
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) drive_eject(drive);
    drive_reset();
}

void drive_reset() {
    // Puts both heads at cylinder 0 before the images are selected, as selecting seeks to the
    // controller's cylinder.
    fdc_reset();
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) drive_select_image(drive, drives[drive].selected_image);
    // Comes last, since selecting an image sets a drive's bit when `disk_exchange` is on.
    disk_changed = 0;
}

void drive_set_empty(int drive) {
    drives[drive].empty = true;
    fdc_drive_changed(drive);
}

void drive_unset_empty(int drive) {
    drives[drive].empty = false;
    fdc_drive_changed(drive);
}

void drive_toggle_empty(int drive) {
    drives[drive].empty = !drives[drive].empty;
    fdc_drive_changed(drive);
}

bool drive_check_empty(int drive) { return drives[drive].empty; }

bool drive_set_image_file(int drive, const std::string& name, int image, bool read_only) {
    drive_eject(drive);
    drive_record& record = drives[drive];
    open_image_file(record, name, read_only);
    if (!record.fp) {
        give_up(drive, "Open failed");
        return false;
    }

    // `drive ^ 1` is the other drive. The handle is not null here, so an empty drive cannot pass
    // for a sharing one.
    const bool shared = record.fp == drives[drive ^ 1].fp;
    if (verbose_proc) print_insertion(drive, name.c_str(), shared);
    if (shared) {
        record = drives[drive ^ 1];
    } else {
        list_images(record, name.c_str());
    }
    if (record.image_count == 0) {
        give_up(drive, "Image not found");
        return false;
    }

    select_or_stay_empty(drive, image);
    if (record.empty && verbose_proc) {
        std::printf(" (( %s : Image No. %d Not exist ))\n", name.c_str(), image + 1);
    }
    return true;
}

void drive_share_file(int source, int target, int image) {
    // The target is ejected even if the source turns out to have no file.
    drive_eject(target);
    if (!drives[source].fp) return;
    drives[target] = drives[source];
    select_or_stay_empty(target, image);
}

drive_selection drive_select_image(int drive, int image) {
    drive_record& record = drives[drive];
    if (!record.fp) return DRIVE_NO_FILE;
    if (image < 0 || image >= record.image_count) return DRIVE_NO_SUCH_IMAGE;

    const d88_image_info& info = record.image[image];
    record.selected_image = image;
    record.empty = false;
    record.disk_top = 0;
    // Images lie end to end, so the sizes of those before give the start: after images of 1000 and
    // 2000 bytes, image 2 starts at 3000.
    for (int before = 0; before < image; ++before) record.disk_top += record.image[before].size;
    record.disk_end = record.disk_top + info.size;
    record.protect = record.read_only && !fdc_ignore_readonly ? D88_PROTECT : info.protect;
    record.media = info.media;
    // The seek uses `disk_top`, `disk_end` and `media`, so these must be set by now. It goes to
    // head 0 of the cylinder: cylinder 10 is track 20.
    drive_seek_track(drive, fdc.pcn[drive] * 2);
    if (disk_exchange) disk_changed |= 1 << drive;
    fdc_drive_changed(drive);
    return DRIVE_SELECTED;
}

void drive_eject(int drive) {
    drives[drive] = {};
    // Both drives share `sec_buf`, and it is given up here even if it described the other drive.
    sec_buf.drive = D88_NO_DRIVE;
    fdc_drive_changed(drive);
}
