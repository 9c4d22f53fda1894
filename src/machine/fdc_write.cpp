// Writing a sector and formatting a track. Neither leaves the track's own space in the image, and what does
// not fit there is not begun.
#include <cstdio>
#include <tuple>

#include "machine/drive.h"
#include "machine/drive_head.h"
#include "machine/fdc_disk.h"
#include "machine/fdc_state.h"

namespace {

constexpr int LARGEST_STORED_SIZE = 0xFFFF;

// In bytes: a whole track, and what a sector takes beside its data and its gap.
constexpr int TRACK_LENGTH = 6250;
constexpr int TRACK_LENGTH_2HD = 10400;
constexpr int SECTOR_OVERHEAD_MFM = 62;
constexpr int SECTOR_OVERHEAD_FM = 35;

constexpr const char* DISK_GONE = "file changed ?";

void succeed() { fdc_set_result(0, 0, fdc.command == FDC_CMD_WRITE_DELETED_DATA ? ST2_CM : 0); }

void fail() {
    fdc_set_result(ST0_ABNORMAL | ST0_NR);
    drive_show_notice("DiskI/O Write Error");
}

void fail_over_size() {
    std::printf("FDC Over-size Error in DRIVE %d:\n", fdc.us + 1);
    fail();
}

void finish(d88_result result) {
    if (result == D88_SUCCESS) return succeed();
    drive_print_error(fdc.us, result);
    fail();
}

bool disk_locked() {
    const drive_record& drive = drives[fdc.us];
    return drive.has_disk() && (drive.read_only || drive.protect == D88_PROTECT);
}

/// `reason` is for a disk that is not locked.
void refuse(const char* reason) {
    const drive_record& drive = drives[fdc.us];
    if (disk_locked() && fdc_ignore_readonly && drive.protect != D88_PROTECT) {
        succeed();
        fdc_log("Drive %d Write Skipped (write protected)", fdc.us + 1);
        drive_show_notice("Disk Write Skipped");
        return;
    }

    const bool formatting = fdc.command == FDC_CMD_WRITE_ID;
    if (disk_locked()) {
        fdc_set_result(ST0_ABNORMAL, ST1_NW);
        reason = "write protected";
    } else {
        fdc_set_result(ST0_ABNORMAL | ST0_NR);
    }
    fdc_log("Drive %d %s Failed (%s)", fdc.us + 1, formatting ? "Format" : "Write", reason);
    drive_show_notice("Disk Write Failed");
}

struct write_outcome {
    d88_result result;
    bool undone;  ///< it failed, and the old bytes are still there
};

/// A write may fail half-way. As far as it came, the old bytes can usually be written too.
write_outcome overwrite(int64_t offset, byte_view bytes) {
    const file_handle& file = drives[fdc.us].fp;
    byte_vector before(bytes.size());
    const bool known = d88_read_at(file, offset, before) == D88_SUCCESS;
    const d88_result result = d88_write_at(file, offset, bytes);
    if (result == D88_SUCCESS || !known) return {result, false};

    std::ignore = d88_write_at(file, offset, before);
    byte_vector after(bytes.size());
    return {result, d88_read_at(file, offset, after) == D88_SUCCESS && after == before};
}

struct overlap {
    int stored_size;  ///< of the written sector, with all that it swallows
    bool passed_last_sector;
};

/// Steps over the sectors that `size` bytes run into when the one under the head is too short for them.
overlap step_over_overlap(int size) {
    const int own_size = sec_buf.size;
    overlap result{own_size, false};
    for (int left = size - own_size; left > 0 && result.stored_size <= LARGEST_STORED_SIZE;) {
        if (!result.passed_last_sector) {
            result.passed_last_sector = drive_on_last_sector(fdc.us);
            drive_next_sector(fdc.us);
        }
        int piece = sec_buf.size;
        if (result.passed_last_sector) piece = own_size > 0 ? own_size : left;
        fdc_log("%s Overlap in track %d (DRIVE %d:)", result.passed_last_sector ? "GAP4" : "Sector",
                drives[fdc.us].track, fdc.us + 1);
        result.stored_size += D88_SECTOR_HEADER_SIZE + piece;
        left -= piece;
    }
    return result;
}

d88_sector_header written_header(int stored_size, bool data_written) {
    // The controller cannot read 128-byte MFM sectors back.
    if (fdc.mf && fdc.id.n == 0) return {.status = D88_STATUS_NO_DATA, .size = stored_size};
    const uint8_t mark = fdc.command == FDC_CMD_WRITE_DELETED_DATA ? D88_MARK_DELETED : D88_MARK_NORMAL;
    return {.deleted = mark, .status = data_written ? mark : D88_STATUS_DATA_CRC, .size = stored_size};
}

d88_result store_sector(int64_t header_offset, byte_view bytes, int stored_size) {
    const auto [data, undone] = overwrite(header_offset + D88_SECTOR_HEADER_SIZE, bytes);
    if (undone) return data;
    const d88_result header = d88_update_sector_header(drives[fdc.us].fp, header_offset,
                                                       written_header(stored_size, data == D88_SUCCESS));
    return data != D88_SUCCESS ? data : header;
}

int track_capacity() {
    const int length = drives[fdc.us].media == D88_MEDIA_2HD ? TRACK_LENGTH_2HD : TRACK_LENGTH;
    return length /
           (d88_sector_size(fdc.id.n) + fdc.gpl + (fdc.mf ? SECTOR_OVERHEAD_MFM : SECTOR_OVERHEAD_FM));
}

byte_vector formatted_track(byte_view ids) {
    if (ids.empty()) return byte_vector(D88_SECTOR_HEADER_SIZE);
    d88_sector_header header{.sectors = fdc.sc,
                             .density = fdc.mf ? D88_DENSITY_MFM : D88_DENSITY_FM,
                             .size = d88_sector_size(fdc.id.n)};
    byte_vector track;
    for (; !ids.empty(); ids = ids.subspan(FDC_ID_SIZE)) {
        header.id = {ids[0], ids[1], ids[2], ids[3]};
        if (header.id.n != fdc.id.n) {
            fdc_log("Mix Sector in track %d (DRIVE %d:)", drives[fdc.us].track, fdc.us + 1);
        }
        d88_append_sector(track, header, fdc.d);
    }
    return track;
}

}  // namespace

void fdc_write_sector() {
    const drive_record& drive = drives[fdc.us];
    const bool found = fdc_return_to_sector();
    fdc_trace_and_break(BP_WRITE, fdc.us, drive.track, drive.sec);
    if (!found || disk_locked()) return refuse(DISK_GONE);

    const int size = d88_sector_size(fdc.id.n);
    const int64_t header_offset = drive.sec_pos;
    const int64_t data_offset = header_offset + D88_SECTOR_HEADER_SIZE;
    const auto [stored_size, passed_last_sector] = step_over_overlap(size);
    if (data_offset + size > drive.track_end || stored_size > LARGEST_STORED_SIZE) {
        fail_over_size();
    } else {
        finish(store_sector(header_offset, byte_view(fdc_data_buf).first(size), stored_size));
    }

    if (passed_last_sector) {
        drive_read_sector_header(fdc.us);
    } else {
        drive_next_sector(fdc.us);
    }
}

void fdc_write_track(int id_count) {
    const drive_record& drive = drives[fdc.us];
    if (!fdc_return_to_track()) return refuse(DISK_GONE);
    if (drive.sec_nr < 0 || disk_locked()) return refuse("no file space");

    // On a track that is too short, the last sectors are written over the first.
    if (const int capacity = track_capacity(); capacity < id_count) {
        std::printf("FDC %s : Over Sector %d -> fixed %d (DRIVE %d:)\n", fdc_command_name(), id_count,
                    capacity, fdc.us + 1);
        fdc.sc = capacity;
    } else {
        fdc.sc = id_count;
    }
    const byte_vector track =
        formatted_track(byte_view(fdc_data_buf).first(id_count * FDC_ID_SIZE).last(fdc.sc * FDC_ID_SIZE));
    if (drive.track_top + std::ssize(track) > drive.track_end) return fail_over_size();
    finish(overwrite(drive.track_top, track).result);
    drive_seek_track(fdc.us, drive.track);
}
