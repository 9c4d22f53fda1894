// The trace of -fdcdebug, and the disk breakpoints.
#include <algorithm>
#include <cstdio>

#include "emu.h"
#include "machine/fdc.h"
#include "machine/fdc_disk.h"

namespace {

/// As the user counts: drives and sectors from 1.
struct disk_access {
    break_kind kind = BP_NONE;
    int drive = 0;
    int track = 0;
    int sector = 0;
};

// Spares each access the walk through the list while no breakpoint is set.
bool fdc_break_flag = false;
// Drive 0 matches no real access, so the first one starts a line.
disk_access fdc_trace_last;

const char* kind_name(break_kind kind) {
    return kind == BP_READ ? "Read" : kind == BP_WRITE ? "Write" : "Diag";
}

/// A run of sectors on one track shares a line.
void trace(const disk_access& access) {
    // A reference, so the copy at the end must wait until the comparisons are done. Sectors 1 to 3
    // read in turn give "R D:1 T:4 S:1,2,3", and a repeat of the last sector prints nothing.
    const disk_access& last = fdc_trace_last;
    if (access.kind != last.kind || access.drive != last.drive || access.track != last.track) {
        std::printf("\n%c D:%d T:%d S:%d", kind_name(access.kind)[0], access.drive, access.track,
                    access.sector);
    } else if (access.sector != last.sector) {
        std::printf(",%d", access.sector);
    }
    // The line is still open, and might otherwise stay in the output buffer.
    std::fflush(stdout);
    fdc_trace_last = access;
}

bool hits_breakpoint(const disk_access& access) {
    return std::ranges::any_of(fdc_break_point, [&](const fdc_break_entry& entry) {
        // A negative sector in an entry stands for the whole track.
        return entry.kind == access.kind && entry.drive == access.drive && entry.track == access.track &&
               (entry.sector < 0 || entry.sector == access.sector);
    });
}

}  // namespace

void fdc_update_break_flag() {
    fdc_break_flag = std::ranges::any_of(fdc_break_point,
                                         [](const fdc_break_entry& entry) { return entry.kind != BP_NONE; });
}

void fdc_trace_and_break(break_kind kind, int drive, int track, int sector) {
    // Tracks keep counting from 0, so the first sector of the first drive becomes D:1 T:0 S:1.
    const disk_access access{kind, drive + 1, track, sector + 1};
    if (fdc_debug_mode) trace(access);
    if (fdc_break_flag && hits_breakpoint(access)) {
        std::printf("*** Break at D:%d T:%d S:%d *** ( %s )\n", access.drive, track, access.sector,
                    kind_name(kind));
        // Only a request: `fdc_read_sector` still completes its transfer after this returns.
        emu_request_mode(MODE_MONITOR);
    }
}
