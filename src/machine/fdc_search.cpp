// Getting the head to the sector that a command asks for.
#include <cstdio>
#include <memory>

#include "machine/drive.h"
#include "machine/drive_head.h"
#include "machine/fdc_disk.h"
#include "machine/fdc_state.h"
#include "verbose.h"

namespace {

constexpr int REVOLUTION_STATES = 800'000;
constexpr int SECTOR_FOUND_STATES = 7680;
constexpr int NO_DATA_MARK_STATES = 8000;
constexpr int NO_DISK_RETRY_STATES = 8000;

/// The controller gives up when the index hole has come by this often.
constexpr int SEARCH_TURNS = 2;

constexpr uint8_t BAD_CYLINDER = 0xFF;

/// The disk that the command found in its drive. What it brings to write is meant for no other.
struct {
    bool found = false;
    std::weak_ptr<open_file> file;
    int image = 0;
} command_disk;

void fail_without_id(uint8_t st0, uint8_t st1, uint8_t st2 = 0) {
    fdc_set_result(st0, st1, st2);
    if (fdc.command == FDC_CMD_READ_ID) fdc.id = {0xFF, 0xFF, 0xFF, 0xFF};
}

int command_track() { return (drive_clamp_track(fdc.us, fdc.pcn[fdc.us] * 2) & ~1) | fdc.hd; }

void load_head() {
    if (!fdc.head_loaded[fdc.us]) fdc_delay(fdc.head_load_time);
    fdc.head_loaded[fdc.us] = true;
    fdc.idle_timer[fdc.us] = 0;
}

void wait_for_index() {
    const drive_record& drive = drives[fdc.us];
    if (drive.sec_nr > 0 && (drive.track & 1) == fdc.hd) {
        fdc_delay(int64_t{drive.sec_nr - drive.sec} * REVOLUTION_STATES / drive.sec_nr);
    }
    drive_seek_track(fdc.us, command_track());
}

void select_track() {
    if (sec_buf.drive != fdc.us) {
        drive_seek_track(fdc.us, command_track());
        if (verbose_fdc) std::printf("FDC log : sec_buf reload $$$$\n");
    } else if (drives[fdc.us].track != command_track()) {
        // Both sides of the disk turn together.
        const int passed = fdc_wait ? drives[fdc.us].sec : 0;
        drive_seek_track(fdc.us, command_track());
        for (int i = 0; i < passed; ++i) drive_next_sector(fdc.us);
    }
}

/// Work on the other drive may have taken the cached header, but this head has not moved.
void stay_on_track() {
    if (sec_buf.drive != fdc.us) drive_read_sector_header(fdc.us);
}

bool id_visible() {
    return sec_buf.density != (fdc.mf ? D88_DENSITY_FM : D88_DENSITY_MFM) &&
           sec_buf.status != D88_STATUS_NO_ID;
}

bool id_wanted() {
    switch (fdc.command) {
        case FDC_CMD_READ_DIAGNOSTIC: return true;
        case FDC_CMD_READ_ID: return sec_buf.status != D88_STATUS_ID_CRC;
        default: return sec_buf.id == fdc.id;
    }
}

enum search_result { SEARCH_NO_IDS, SEARCH_OTHER_IDS, SEARCH_FOUND };

template <class Wanted>
search_result turn_to(Wanted wanted) {
    search_result result = SEARCH_NO_IDS;
    for (int turns = 0; turns < SEARCH_TURNS;) {
        if (id_visible()) {
            if (wanted()) return SEARCH_FOUND;
            result = SEARCH_OTHER_IDS;
        }
        drive_next_sector(fdc.us);
        if (drives[fdc.us].sec == 0) ++turns;
    }
    return result;
}

search_result turn_to_sector() { return turn_to(id_wanted); }

void take_sector() {
    if (fdc.command == FDC_CMD_READ_ID) {
        fdc.id = sec_buf.id;
    } else if (sec_buf.status == D88_STATUS_ID_CRC && fdc.command != FDC_CMD_READ_DIAGNOSTIC) {
        fdc_set_result(ST0_ABNORMAL, ST1_DE);
    } else if (sec_buf.status == D88_STATUS_NO_DATA && fdc_reads()) {
        fdc_set_result(ST0_ABNORMAL, ST1_MA, ST2_MD);
        fdc_delay(NO_DATA_MARK_STATES);
    } else {
        if (fdc_reads() && fdc_wrong_mark()) fdc.st2 = ST2_CM;
        fdc_delay(SECTOR_FOUND_STATES);
        return;
    }
    drive_next_sector(fdc.us);
}

uint8_t cylinder_mismatch() {
    if (fdc.id.c == fdc.pcn[fdc.us]) return 0;
    return fdc.id.c == BAD_CYLINDER ? ST2_WC | ST2_BC : ST2_WC;
}

bool same_disk_present() {
    if (fdc.us >= DRIVE_COUNT) return false;
    const drive_record& drive = drives[fdc.us];
    return drive.has_disk() && drive.fp == command_disk.file.lock() &&
           drive.selected_image == command_disk.image;
}

}  // namespace

void fdc_note_disk() {
    if (fdc.us >= DRIVE_COUNT || !drives[fdc.us].has_disk()) return;
    command_disk = {true, drives[fdc.us].fp, drives[fdc.us].selected_image};
}

void fdc_forget_disk() { command_disk = {}; }

bool fdc_disk_taken_away() { return command_disk.found && !same_disk_present(); }

bool fdc_prepare_drive() {
    if (fdc.us >= DRIVE_COUNT || (fdc.status & FDC_STATUS_SEEKING)) {
        fail_without_id(ST0_ABNORMAL | ST0_NR, 0);
        return true;
    }
    const drive_record& drive = drives[fdc.us];
    if (!drive.has_disk()) {
        fdc.event_timer = NO_DISK_RETRY_STATES;
        return false;
    }
    if (fdc_writes() && drive.protect == D88_PROTECT) {
        fdc_set_result(ST0_ABNORMAL, ST1_NW);
        drive_show_notice("Disk Write Protected");
        return true;
    }

    // A diagnostic read begins at the index, and then takes the sectors in the order that they pass.
    const bool diagnostic = fdc.command == FDC_CMD_READ_DIAGNOSTIC;
    const bool starts = !command_disk.found;
    fdc_note_disk();
    load_head();
    if (fdc.command == FDC_CMD_WRITE_ID || (diagnostic && starts)) {
        wait_for_index();
    } else if (diagnostic && drive.track == command_track()) {
        stay_on_track();
    } else {
        select_track();
    }
    if (fdc.command == FDC_CMD_WRITE_ID || drive.sec_nr > 0) {
        fdc_set_result(0);
    } else {
        fail_without_id(ST0_ABNORMAL, ST1_MA);
        fdc_delay(SEARCH_TURNS * REVOLUTION_STATES);
    }
    return true;
}

bool fdc_search_sector() {
    if (!fdc_prepare_drive()) return false;
    if (fdc_failed()) return true;
    switch (turn_to_sector()) {
        case SEARCH_FOUND: take_sector(); break;
        case SEARCH_OTHER_IDS: fail_without_id(ST0_ABNORMAL, ST1_ND, cylinder_mismatch()); break;
        case SEARCH_NO_IDS: fail_without_id(ST0_ABNORMAL, ST1_MA); break;
    }
    return true;
}

bool fdc_wrong_mark() {
    return (sec_buf.deleted == D88_MARK_DELETED) != (fdc.command == FDC_CMD_READ_DELETED_DATA);
}

bool fdc_return_to_track() {
    if (!same_disk_present()) return false;
    drive_seek_track(fdc.us, command_track());
    return true;
}

bool fdc_return_to_sector() {
    if (!same_disk_present()) return false;
    const drive_record& drive = drives[fdc.us];
    if (drive.track != command_track() || drive.sec_nr <= 0) {
        drive_seek_track(fdc.us, command_track());
    } else if (sec_buf.drive != fdc.us) {
        // The head has not moved, and a search from the index might find another sector of the same ID.
        drive_read_sector_header(fdc.us);
    }
    if (drive.sec_nr <= 0) return false;
    // A diagnostic read keeps no place on the track but its ID, which names the sector that it is at while
    // the records follow each other from the one that it asked for. Past them, it is back at the index.
    if (fdc.command == FDC_CMD_READ_DIAGNOSTIC &&
        turn_to([] { return sec_buf.id == fdc.id; }) == SEARCH_FOUND) {
        return true;
    }
    return turn_to_sector() == SEARCH_FOUND;
}
