// A drive's head: the track that it is on, and the sector that passes under it. The disk turns only when the
// controller looks for a sector.
#pragma once

#include "machine/d88.h"

/// The header of the sector under the head of one drive, the one that was moved last.
struct drive_sector : d88_sector_header {
    int drive = D88_NO_DRIVE;
};

inline drive_sector sec_buf;

/// Tells of a disk's trouble on the status line.
void drive_show_notice(const char* text);

/// Prints the message for a failed seek, read or write of the drive's file.
void drive_print_error(int drive, d88_result error);
void drive_report_read_error(int drive, d88_result error);

/// The track that the head reaches: no further than the last of the drive's media.
int drive_clamp_track(int drive, int track);

/// Moves to the first sector of a track. The drive must hold a file.
void drive_seek_track(int drive, int track);

/// Fills `sec_buf`, and returns the track's sector count. An unreadable header is one with a CRC error.
int drive_read_sector_header(int drive);

// These two go by `sec_buf`, which must be this drive's.
bool drive_on_last_sector(int drive);
void drive_next_sector(int drive);
