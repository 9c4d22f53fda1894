/*
 * Follows a drive's head through a D88 image, both as an offset in the file and as a sector
 * number. `drive_seek_track` finds a track and reads its first header; `drive_next_sector` steps
 * on by the size of the sector in `sec_buf`, and goes back to the first at the track's end. Each
 * header read replaces the one `sec_buf` that both drives share.
 */
#include "machine/drive_head.h"

#include <algorithm>
#include <cstdio>

#include "machine/drive.h"
#include "screen/status.h"

namespace {

constexpr int NOTICE_FRAMES = 600;
constexpr int LAST_TRACK_2D = 83;
constexpr int LAST_TRACK_2HD = 157;

/// A sector that was written over the following ones has grown by a header for each, and counts for them.
int swallowed_sectors() {
    const int nominal = d88_nominal_size(sec_buf.id.n);
    // With a nominal size of 1024, a size of 1072 is no multiple of 256 and 48 too long, which at
    // 16 bytes a header makes three swallowed sectors.
    const bool grown = sec_buf.size != 128 && sec_buf.size % 256 != 0 && sec_buf.size > nominal;
    return grown ? (sec_buf.size - nominal) / D88_SECTOR_HEADER_SIZE : 0;
}

}  // namespace

void drive_show_notice(const char* text) { status_set_message(STATUS_CENTER, NOTICE_FRAMES, text); }

void drive_print_error(int drive, d88_result error) {
    std::printf("FDC %s Error in DRIVE %d:\n", error == D88_ERR_SEEK ? "Seek" : "Read/Write", drive + 1);
}

void drive_report_read_error(int drive, d88_result error) {
    drive_print_error(drive, error);
    drive_show_notice("DiskI/O Read Error");
}

int drive_clamp_track(int drive, int track) {
    // Only the upper end is limited: on a 2D disk, track 90 becomes 83.
    switch (drives[drive].media) {
        case D88_MEDIA_2D: return std::min(track, LAST_TRACK_2D);
        case D88_MEDIA_2HD: return std::min(track, LAST_TRACK_2HD);
        default: return std::min(track, D88_TRACKS - 1);
    }
}

void drive_seek_track(int drive, int track) {
    drive_record& record = drives[drive];
    record.track = drive_clamp_track(drive, track);
    record.sec = 0;
    sec_buf.drive = drive;

    d88_track_space space;
    const int image_size = record.disk_end - record.disk_top;
    if (const d88_result error =
            d88_read_track_space(record.fp, record.disk_top, image_size, record.track, space)) {
        drive_print_error(drive, error);
    }
    record.track_top = record.sec_pos = space.exists() ? space.top : record.disk_top;
    record.track_end = space.end;
    // An unreadable first header gives 0 here and an unformatted track -1; `drive_next_sector`
    // stays put for both.
    record.sec_nr = space.exists() ? drive_read_sector_header(drive) : -1;
}

int drive_read_sector_header(int drive) {
    drive_record& record = drives[drive];
    sec_buf.drive = drive;
    if (const d88_result error = d88_read_sector_header(record.fp, record.sec_pos, sec_buf)) {
        drive_report_read_error(drive, error);
        sec_buf.status = D88_STATUS_ID_CRC;
        sec_buf.sectors = 0;
        // Only this header could tell where the next one is, however many the track claims.
        record.sec_nr = std::min(record.sec_nr, record.sec + 1);
    }
    return sec_buf.sectors;
}

bool drive_on_last_sector(int drive) {
    // `sec` counts from 0: of 16 sectors, number 15 is the last, and so is number 12 when it has
    // swallowed three.
    return drives[drive].sec + 1 + swallowed_sectors() >= drives[drive].sec_nr;
}

void drive_next_sector(int drive) {
    drive_record& record = drives[drive];
    if (record.sec_nr <= 0 || record.empty) return;
    if (drive_on_last_sector(drive)) {
        record.sec = 0;
        record.sec_pos = record.track_top;
    } else {
        record.sec += 1 + swallowed_sectors();
        // `sec_buf` still describes the sector being left; the header read below replaces it.
        record.sec_pos += D88_SECTOR_HEADER_SIZE + sec_buf.size;
    }
    drive_read_sector_header(drive);
}
