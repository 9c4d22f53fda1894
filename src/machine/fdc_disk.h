// What the controller's data commands do to the disk in the command's drive. The outcome is in ST0 to ST2,
// and the time taken is added to the event timer.
#pragma once

#include "monitor/breakpoints.h"

// False while the drive has no disk: the command then tries again later.
[[nodiscard]] bool fdc_prepare_drive();
[[nodiscard]] bool fdc_search_sector();

/// Whether the sector under the head has the other kind of data mark than the command reads.
bool fdc_wrong_mark();

/// Takes the disk that is now in the drive for the command's own.
void fdc_note_disk();
/// For a new command, which has yet to find a disk.
void fdc_forget_disk();
/// Whether the disk that the command found has left its drive since.
bool fdc_disk_taken_away();

// A state load or the user's work on the drives moves the head in the middle of a command. These bring it
// back to the start of the command's track or to its sector, and fail when the disk or the sector is gone.
[[nodiscard]] bool fdc_return_to_track();
[[nodiscard]] bool fdc_return_to_sector();

// Between `fdc_data_buf` and the sector that was found.
void fdc_read_sector();
void fdc_write_sector();

/// Formats the track with the first `id_count` IDs of `fdc_data_buf`.
void fdc_write_track(int id_count);

/// Prints the access under `fdc_debug_mode`, and tests the disk breakpoints. `drive` and `sector` count from
/// 0.
void fdc_trace_and_break(break_kind kind, int drive, int track, int sector);
