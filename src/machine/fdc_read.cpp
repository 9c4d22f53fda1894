// Reading a sector. One that is shorter than the command asks for runs on into the gaps, marks and IDs of the
// track, which copy protections look at; an image does not hold those, so they are made up here.
#include <algorithm>
#include <cstdio>

#include "machine/drive.h"
#include "machine/drive_head.h"
#include "machine/fdc_disk.h"
#include "machine/fdc_state.h"

namespace {

// In each mark, the zeros and then the sync bytes come before the byte that tells which kind of
// field follows.
constexpr uint8_t INDEX_SYNC = 0xC2;
constexpr uint8_t FIELD_SYNC = 0xA1;
constexpr uint8_t INDEX_MARK = 0xFC;
constexpr uint8_t ID_MARK = 0xFE;
constexpr uint8_t DATA_MARK = 0xFB;
constexpr uint8_t DELETED_DATA_MARK = 0xF8;

constexpr int CRC_SIZE = 2;

/// Lengths are in bytes.
struct track_layout {
    uint8_t filler;
    int sync_zeros;
    int sync_bytes;
    int gap_before_index;
    int gap_after_index;
    int gap_after_id;
    int data_gap_scale;
    int track_length;

    [[nodiscard]] int mark_size() const { return sync_zeros + sync_bytes + 1; }
    // Size codes other than 1 and 2, 0 included, get the longest gap. With code 1 that makes 27
    // bytes in FM and 54 in MFM.
    [[nodiscard]] int gap_after_data(uint8_t n) const {
        return data_gap_scale * (n == 1 ? 27 : n == 2 ? 42 : 58);
    }
};

constexpr track_layout FM_LAYOUT{0xFF, 6, 0, 40, 26, 11, 1, 3100};
constexpr track_layout MFM_LAYOUT{0x4E, 12, 3, 80, 50, 22, 2, 6250};

/// Fills `fdc_data_buf` with what passes under the head.
class track_reader {
public:
    [[nodiscard]] int size() const { return position; }

    [[nodiscard]] bool read_data(int count) {
        const drive_record& drive = drives[fdc.us];
        const d88_result result = d88_read_at(drive.fp, drive.sec_pos + D88_SECTOR_HEADER_SIZE,
                                              byte_span(fdc_data_buf).subspan(position, count));
        if (result != D88_SUCCESS) drive_report_read_error(fdc.us, result);
        // Moves on even after a failed read, so the size alone does not tell whether the data
        // arrived.
        position += count;
        return result == D88_SUCCESS;
    }

    /// From the end of a sector's data to the start of the next one's.
    [[nodiscard]] bool read_gap() {
        // The gap depends on the size code of the sector just passed, so it must be filled before
        // the head moves on and `sec_buf` changes.
        if (!skip(CRC_SIZE) || !fill(layout.filler, layout.gap_after_data(sec_buf.id.n))) return false;
        if (drive_on_last_sector(fdc.us) && !read_index_area()) return false;
        drive_next_sector(fdc.us);
        const d88_sector_id& id = sec_buf.id;
        return mark(FIELD_SYNC, ID_MARK) && fill(id.c) && fill(id.h) && fill(id.r) && fill(id.n) &&
               skip(CRC_SIZE) && fill(layout.filler, layout.gap_after_id) &&
               mark(FIELD_SYNC, sec_buf.deleted == D88_MARK_DELETED ? DELETED_DATA_MARK : DATA_MARK);
    }

private:
    bool skip(int count) {
        if (count > FDC_BUFFER_SIZE - position) {
            std::printf("FDC : Buffer overflow\n");
            return false;
        }
        // A piece that does not fit leaves the position alone. Skipped bytes, such as the CRCs,
        // keep what the buffer held before.
        position += count;
        return true;
    }

    bool fill(uint8_t byte, int count = 1) {
        if (!skip(count)) return false;
        std::fill_n(fdc_data_buf.begin() + (position - count), count, byte);
        return true;
    }

    bool mark(uint8_t sync, uint8_t byte) {
        // FM has no sync bytes, so its middle fill writes nothing.
        return fill(0x00, layout.sync_zeros) && fill(sync, layout.sync_bytes) && fill(byte);
    }

    /// Measured in one turn, from the last sector to the last sector.
    [[nodiscard]] int64_t formatted_length() const {
        int64_t length = layout.gap_before_index + layout.mark_size() + layout.gap_after_index;
        // Steps before it adds, so even a lone sector is counted once, and the head ends where it
        // began. Nine MFM sectors of 512 bytes with size code 2 take 658 bytes each, which with
        // the 146 around the index makes 6068.
        do {
            drive_next_sector(fdc.us);
            length += layout.mark_size() + FDC_ID_SIZE + CRC_SIZE + layout.gap_after_id;
            length += layout.mark_size() + sec_buf.size + CRC_SIZE + layout.gap_after_data(sec_buf.id.n);
        } while (!drive_on_last_sector(fdc.us));
        return length;
    }

    bool read_index_area() {
        const int64_t unused = layout.track_length - formatted_length();
        if (unused < 0) {
            std::printf("Abnormal sector\n");
            return false;
        }
        return fill(layout.filler, unused) && mark(INDEX_SYNC, INDEX_MARK) &&
               fill(layout.filler, layout.gap_after_index);
    }

    const track_layout& layout = fdc.mf ? MFM_LAYOUT : FM_LAYOUT;
    int position = 0;
};

void flag_data_error() {
    fdc.st0 |= ST0_ABNORMAL;
    fdc.st1 |= ST1_DE;
    fdc.st2 |= ST2_DD;
}

void flag_sector_faults() {
    // This overwrites all three result bytes, so it has to come before anything that adds bits to
    // them.
    fdc_set_result(0, 0, fdc_wrong_mark() ? ST2_CM : 0);
    if (sec_buf.status == D88_STATUS_DATA_CRC) flag_data_error();
    // ST2_DD stays clear here, which tells an error in the ID from one in the data.
    if (sec_buf.status == D88_STATUS_ID_CRC) fdc.st1 |= ST1_DE;
    if (sec_buf.id != fdc.id) fdc.st1 |= ST1_ND;
    // A wrong data mark shows in ST2 alone and does not make the command abnormal.
    if (fdc.st1 != 0) fdc.st0 |= ST0_ABNORMAL;
}

void copy_data(int size) {
    track_reader reader;
    // If an MFM sector holds 256 bytes with size code 1 and 512 are asked for, the first pass
    // reads 256 and flags the error. Gap, ID and marks add 116, unless the index comes between,
    // and the last 140 come from the next sector. A gap that runs past the size also ends the
    // loop.
    while (reader.size() < size) {
        const bool read = reader.read_data(std::min(sec_buf.size, size - reader.size()));
        if (read && reader.size() == size) return;
        flag_data_error();
        if (!read || !reader.read_gap()) return;
    }
}

}  // namespace

void fdc_read_sector() {
    const bool diagnostic = fdc.command == FDC_CMD_READ_DIAGNOSTIC;
    const int nominal = d88_nominal_size(fdc.id.n);
    // Comes before the copying, which may move the head to later sectors.
    fdc_trace_and_break(diagnostic ? BP_DIAG : BP_READ, fdc.us, drives[fdc.us].track, drives[fdc.us].sec);

    flag_sector_faults();
    // The low byte of a stored size may be the headers of swallowed sectors.
    if (diagnostic && sec_buf.size != nominal && (sec_buf.size & 0xFF00) != nominal) flag_data_error();
    copy_data(d88_sector_size(fdc.id.n));
    drive_next_sector(fdc.us);
    // A diagnostic read ends as normal whatever it met; the errors remain in ST1 and ST2.
    if (diagnostic) fdc.st0 &= ~ST0_IC;
}
