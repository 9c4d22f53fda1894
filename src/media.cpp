/*
 * Mounts and removes disks and device files, and keeps the names shown for them in step. Disk
 * changes go through the drive functions and end in follow_disk_names. The tape, serial and
 * printer files share one table of rows, so the same few functions serve them all. At start-up the
 * names come first and the files are opened from them; later a name is stored only once its file
 * has opened.
 */
#include "media.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "file.h"
#include "filename.h"
#include "machine/cmt.h"
#include "machine/drive.h"
#include "machine/main_board.h"
#include "machine/printer.h"
#include "machine/sio.h"
#include "verbose.h"

namespace {

constexpr int SECOND_IMAGE = 1;

// Points at the global name itself, so a change made through the row is the change that is shown.
struct device_row {
    std::string* name;
    bool (*open)(const std::string& name);
    void (*close)();
};

constexpr device_row TAPE_LOAD{&file_tapeload, cmt_open_load, cmt_close_load};
constexpr device_row TAPE_SAVE{&file_tapesave, cmt_open_save, cmt_close_save};
constexpr device_row SERIAL_IN{&file_serialin, sio_open_in, sio_close_in};
constexpr device_row SERIAL_OUT{&file_serialout, sio_open_out, sio_close_out};
constexpr device_row PRINTER{&file_printer, printer_open, printer_close};
constexpr std::array DEVICES{TAPE_LOAD, TAPE_SAVE, SERIAL_IN, SERIAL_OUT, PRINTER};

void unset(const device_row& device) {
    device.close();
    device.name->clear();
}

// `name` is a copy, since the caller may be showing the very variable that is cleared here.
bool set(const device_row& device, std::string name) {
    unset(device);
    // The length is tested first, so a name too long to keep never reaches `open`.
    if (name.size() >= FILE_NAME_LIMIT || !device.open(name)) return false;
    *device.name = std::move(name);
    return true;
}

// Called after file_disk has changed, so that the functions below meet the new names.
void follow_disk_names() {
    if (!filename_sync) return;
    filename_set_state(false);
    filename_set_snapshot(false);
}

bool image_is_given(int drive) { return disk_image_no[drive] >= 0; }
// A number that was not given, -1, becomes image 0.
int wanted_image(int drive) { return std::max(disk_image_no[drive], 0); }

bool insert_named_disk(int drive) {
    return !file_disk[drive].empty() &&
           drive_set_image_file(drive, file_disk[drive], wanted_image(drive), file_disk_readonly[drive]);
}

void insert_one_file() {
    // Drive 2 is filled only if the file went in, no image was chosen for drive 1 and there are at
    // least two images: a count of 1 stops here, 2 goes on.
    if (!insert_named_disk(0) || image_is_given(0) || drives[0].image_count <= SECOND_IMAGE) return;
    drive_share_file(0, 1, SECOND_IMAGE);
    file_disk[1] = file_disk[0];
}

void insert_two_files() {
    const bool first_is_in = insert_named_disk(0);
    // With equal names drive 2 joins the file that drive 1 has open instead of opening it again.
    // If drive 1 failed, drive 2 stays empty too.
    if (file_disk[0] != file_disk[1]) {
        insert_named_disk(1);
    } else if (first_is_in) {
        drive_share_file(0, 1, wanted_image(1));
    }
    const bool shared = first_is_in && drives[0].fp == drives[1].fp;
    // With no numbers given, both drives would sit on image 0, so drive 2 moves on to image 1. A
    // number given for either drive leaves both as they are.
    if (shared && !image_is_given(0) && !image_is_given(1)) drive_select_image(1, SECOND_IMAGE);
}

void print_drives() {
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        if (drives[drive].fp) {
            std::printf("DRIVE %d: <= %s [%d]\n", drive + 1, file_disk[drive].c_str(),
                        drives[drive].selected_image + 1);
        } else {
            std::printf("DRIVE %d: <= (empty)\n", drive + 1);
        }
    }
}

}  // namespace

void run_insert_disks() {
    if (file_disk[1].empty()) {
        insert_one_file();
    } else {
        insert_two_files();
    }
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        if (!drives[drive].fp) file_disk[drive].clear();
    }
    // With no disk in either drive, the state and snapshot names are left alone.
    if (drives[0].fp || drives[1].fp) follow_disk_names();
    if (verbose_proc) print_drives();
}

void media_open_devices() {
    for (const auto& device : DEVICES) {
        // The result is dropped, so one file that fails to open does not hold up the others.
        if (!device.name->empty()) std::ignore = device.open(*device.name);
    }
}

void media_close_devices() {
    for (const auto& device : DEVICES) device.close();
}

void media_forget_names() {
    file_disk = {};
    for (const auto& device : DEVICES) device.name->clear();
}

// `name` is a copy, because ejecting clears file_disk, which the caller may have passed.
bool media_open_disk(std::string name, bool readonly) {
    media_eject_all();
    // A failure returns with boot_from_rom still 1, as media_eject_all left it.
    if (!media_insert_disk(0, std::move(name), 0, readonly)) return false;
    boot_from_rom = 0;
    if (drives[0].image_count > SECOND_IMAGE) std::ignore = media_share_disk(0, 1, SECOND_IMAGE);
    return true;
}

bool media_insert_disk(int drive, std::string name, int image, bool readonly) {
    media_eject_disk(drive);
    if (name.size() >= FILE_NAME_LIMIT || !drive_set_image_file(drive, name, image, readonly)) return false;
    file_disk[drive] = std::move(name);
    file_disk_readonly[drive] = readonly;
    follow_disk_names();
    return true;
}

// `source` and `target` must differ, or the eject would take out the file that is to be shared.
bool media_share_disk(int source, int target, int image) {
    media_eject_disk(target);
    drive_share_file(source, target, image);
    file_disk[target] = file_disk[source];
    file_disk_readonly[target] = file_disk_readonly[source];
    follow_disk_names();
    return true;
}

void media_eject_disk(int drive) {
    // An empty drive returns early, so its name and the state and snapshot names stay untouched.
    if (!drives[drive].fp) return;
    drive_eject(drive);
    file_disk[drive].clear();
    follow_disk_names();
}

void media_eject_all() {
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) media_eject_disk(drive);
    // Set only when all drives are emptied together; ejecting a single disk does not change how
    // the machine boots.
    boot_from_rom = 1;
}

bool media_set_tapeload(const std::string& name) { return set(TAPE_LOAD, name); }
bool media_set_tapesave(const std::string& name) { return set(TAPE_SAVE, name); }
bool media_set_serialin(const std::string& name) { return set(SERIAL_IN, name); }
bool media_set_serialout(const std::string& name) { return set(SERIAL_OUT, name); }
bool media_set_printer(const std::string& name) { return set(PRINTER, name); }

// False also means that the tape is out and its name cleared.
bool media_rewind_tapeload() {
    if (cmt_check_image()) return true;
    unset(TAPE_LOAD);
    return false;
}

void media_unset_tapeload() { unset(TAPE_LOAD); }
void media_unset_tapesave() { unset(TAPE_SAVE); }
void media_unset_serialin() { unset(SERIAL_IN); }
void media_unset_serialout() { unset(SERIAL_OUT); }
void media_unset_printer() { unset(PRINTER); }
