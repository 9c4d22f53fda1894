#include "machine/fdc_transfer.h"

#include <algorithm>

#include "machine/drive.h"
#include "machine/drive_head.h"
#include "machine/fdc_disk.h"
#include "machine/fdc_state.h"

namespace {

constexpr int BYTE_STATES = 128;
constexpr int CRC_BYTES = FDC_CRC_STATES / BYTE_STATES;
constexpr int POLL_STATES = 10;
constexpr int MOST_IDS = 256;

// The values of `fdc.step`. Each step below returns the one that follows it.
constexpr int STEP_START = 0;
constexpr int STEP_REQUEST = 1;
constexpr int STEP_EXCHANGE = 2;
constexpr int STEP_COMPLETE = 3;  ///< the last byte has gone through
constexpr int STEP_DONE = 4;
// Sector writes have one step more.
constexpr int STEP_WRITTEN = 4;
constexpr int STEP_WRITE_DONE = 5;

bool formatting() { return fdc.command == FDC_CMD_WRITE_ID; }
int done_step() { return fdc_reads() || formatting() ? STEP_DONE : STEP_WRITE_DONE; }

/// False when that was the last record.
bool next_record() {
    if (fdc.id.r != fdc.eot) {
        ++fdc.id.r;
        return true;
    }
    if (!fdc.mt || fdc.hd != 0) return false;
    fdc.hd = 1;
    fdc.id.h ^= 1;
    fdc.id.r = 1;
    return true;
}

/// After a terminal count the result names the sector that would have come next.
void advance_result_id() {
    if (next_record()) return;
    if (fdc.mt) fdc.id.h ^= 1;
    ++fdc.id.c;
    fdc.id.r = 1;
}

int continue_with_next_record() {
    if (!(fdc_reads() && fdc.last_sector) && next_record()) return STEP_START;
    fdc.st0 |= ST0_ABNORMAL;
    fdc.st1 |= ST1_EN;
    return done_step();
}

int begin_bytes(int count) {
    fdc.buf_index = 0;
    fdc.byte_count = count;
    return STEP_REQUEST;
}

int sector_byte_count() {
    const int size = d88_sector_size(fdc.id.n);
    return fdc.id.n == 0 ? std::min<int>(fdc.dtl, size) : size;
}

int start_read() {
    fdc.last_sector = false;
    if (!fdc_search_sector()) return STEP_START;
    if (fdc_failed() || fdc.command == FDC_CMD_READ_ID) return STEP_DONE;
    if (fdc.command != FDC_CMD_READ_DIAGNOSTIC && fdc_wrong_mark()) {
        if (fdc.sk) return continue_with_next_record();
        fdc.last_sector = true;
    }
    fdc_read_sector();
    return begin_bytes(sector_byte_count());
}

int start_write() {
    if (!fdc_search_sector()) return STEP_START;
    return fdc_failed() ? STEP_WRITE_DONE : begin_bytes(sector_byte_count());
}

int start_format() {
    if (!fdc_prepare_drive()) return STEP_START;
    if (fdc_failed()) return STEP_DONE;
    if (fdc.sc == 0) fdc_log("no sector");
    return begin_bytes((fdc.sc == 0 ? MOST_IDS : fdc.sc) * FDC_ID_SIZE);
}

/// The rest of the sector passes without the host.
int cut_short() {
    fdc.byte_timer = 0;
    if (!formatting()) fdc_delay((fdc.byte_count + CRC_BYTES) * BYTE_STATES);
    return STEP_COMPLETE;
}

int request_byte() {
    if (fdc.tc && fdc.buf_index > 0) return cut_short();
    if (fdc_reads()) fdc.read_latch = fdc_data_buf[fdc.buf_index++];
    fdc_set_status(FDC_STATUS_RQM | FDC_STATUS_EXM | FDC_STATUS_CB | (fdc_reads() ? FDC_STATUS_DIO : 0));
    fdc_intr_request = true;
    fdc.byte_timer = BYTE_STATES;
    fdc.event_timer = FDC_AWAIT_HOST;
    return STEP_EXCHANGE;
}

void run_byte_timer(int states) { fdc.byte_timer = std::max(fdc.byte_timer - states, 0); }

int exchange_byte(int states) {
    if (fdc_wait && states > fdc.byte_timer) fdc_log("Over Run");
    run_byte_timer(states);
    if (!fdc.tc && (fdc.status & FDC_STATUS_RQM)) {
        fdc.event_timer = FDC_AWAIT_HOST;
        return STEP_EXCHANGE;
    }
    fdc_intr_request = false;
    if (fdc.tc) return cut_short();

    if (fdc_writes()) fdc_data_buf[fdc.buf_index++] = fdc.write_latch;
    fdc_delay(fdc.byte_timer);
    fdc.byte_count = std::max(fdc.byte_count - 1, 0);
    fdc.byte_timer = fdc.byte_count == 0 && !formatting() ? FDC_CRC_STATES : 0;
    return fdc.byte_count > 0 ? STEP_REQUEST : STEP_COMPLETE;
}

int end_sector(int states) {
    run_byte_timer(states);
    if (!fdc_failed() && !fdc.tc) {
        if (fdc.byte_timer == 0) return continue_with_next_record();
        // Software sends the terminal count right after the last byte, so this wait holds without `fdc_wait`
        // too.
        fdc.event_timer = POLL_STATES;
        return fdc.step;
    }
    if (!fdc_failed() && !(fdc_reads() && fdc.last_sector)) advance_result_id();
    fdc_delay(fdc.byte_timer + (fdc_writes() ? BYTE_STATES : 0));
    fdc.byte_timer = 0;
    return done_step();
}

void pad_buffer(int size) {
    for (; fdc.buf_index < size; ++fdc.buf_index) fdc_data_buf[fdc.buf_index] = 0;
    fdc.byte_count = 0;
}

int complete_write() {
    pad_buffer(d88_sector_size(fdc.id.n));
    fdc_write_sector();
    return STEP_WRITTEN;
}

int complete_format() {
    int id_count = fdc.sc;
    if (fdc.byte_count > 0) {
        fdc_log("CHRN missing");
        id_count = (fdc.buf_index + FDC_ID_SIZE - 1) / FDC_ID_SIZE;
        pad_buffer(id_count * FDC_ID_SIZE);
    }
    fdc_write_track(id_count);
    return STEP_DONE;
}

int run_step(int states) {
    switch (fdc.step) {
        case STEP_START: return fdc_reads() ? start_read() : formatting() ? start_format() : start_write();
        case STEP_REQUEST: return request_byte();
        case STEP_EXCHANGE: return exchange_byte(states);
        case STEP_COMPLETE:
            return fdc_reads() ? end_sector(states) : formatting() ? complete_format() : complete_write();
        default: return end_sector(states);
    }
}

bool inside_sector() { return fdc.step != STEP_START && fdc.step != done_step(); }

void enter_result() {
    fdc.tc = false;
    fdc_enter_phase(FDC_PHASE_RESULT, FDC_STATUS_DIO | FDC_STATUS_CB);
}

}  // namespace

void fdc_transfer_step(int states) {
    if (fdc.step != done_step()) {
        fdc.step = run_step(states);
        return;
    }
    enter_result();
}

void fdc_transfer_check_disk() {
    if (fdc.step == done_step() || !fdc_disk_taken_away()) return;
    // The drive drops its ready line, and nothing of the command goes to whatever disk comes in.
    fdc_set_result(ST0_ABNORMAL | ST0_NR);
    fdc.byte_timer = 0;
    fdc.pending_delay = 0;
    enter_result();
    fdc.event_timer = 0;
}

bool fdc_transfer_consistent() {
    if (fdc.step > done_step()) return false;
    if (!inside_sector()) return true;
    // A byte that is on offer has left the buffer, but is still counted.
    const int on_offer = fdc_reads() && fdc.step == STEP_EXCHANGE ? 1 : 0;
    const int to_come = fdc.step <= STEP_EXCHANGE ? std::max(fdc.byte_count, 1) - on_offer : 0;
    return fdc.us < DRIVE_COUNT && fdc.buf_index + to_come <= FDC_BUFFER_SIZE;
}

void fdc_transfer_resume() {
    fdc_note_disk();
    if (formatting() || !fdc_return_to_sector()) return;
    // A sector is read before its bytes go to the host, but written after they have come.
    if (inside_sector() && (fdc_reads() || fdc.step == STEP_WRITTEN)) drive_next_sector(fdc.us);
}
