/*
 * Runs a floppy disk controller's commands against emulated time, counted in states. The host's
 * reads and writes just use a one-byte latch and drop RQM; `fdc_run` acts on them later, and takes
 * a command from its parameter bytes through execution to its result bytes, leaving the sector
 * work to `fdc_transfer_step`. Seeking heads step on per unit, beside whatever command is running.
 * Each run returns the states until the next event, or FDC_NO_EVENT. After `stateload_fdc` the
 * disks must be put back, and then `fdc_resume` called.
 */
#include "machine/fdc.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "machine/drive.h"
#include "machine/drive_head.h"
#include "machine/fdc_disk.h"
#include "machine/fdc_state.h"
#include "machine/fdc_transfer.h"
#include "media.h"
#include "state.h"
#include "verbose.h"

namespace {

// A command's first byte, and its second.
constexpr uint8_t COMMAND_MT = 0x80;
constexpr uint8_t COMMAND_MF = 0x40;
constexpr uint8_t COMMAND_SK = 0x20;
constexpr uint8_t COMMAND_CODE = 0x1F;
constexpr uint8_t SELECT_HEAD = 0x04;
constexpr uint8_t SELECT_UNIT = 0x03;

// The units of SPECIFY's three times, in states.
constexpr int STEP_UNIT = 8000;
constexpr int UNLOAD_UNIT = 128'000;
constexpr int LOAD_UNIT = 16'000;

constexpr int LONGEST_STEP = 16 * STEP_UNIT;
constexpr int LONGEST_UNLOAD = 16 * UNLOAD_UNIT;
constexpr int LONGEST_LOAD = 127 * LOAD_UNIT;

using byte_fields = std::span<uint8_t* const>;

// Where the bytes of a command go, in the order in which the host sends them; `fdc.step` is the
// index.
constexpr uint8_t* DATA_BYTES[] = {&fdc.cmd_byte, &fdc.unit_byte, &fdc.id.c, &fdc.id.h, &fdc.id.r,
                                   &fdc.id.n,     &fdc.eot,       &fdc.gpl,  &fdc.dtl};
constexpr uint8_t* SCAN_BYTES[] = {&fdc.cmd_byte, &fdc.unit_byte, &fdc.id.c, &fdc.id.h, &fdc.id.r,
                                   &fdc.id.n,     &fdc.eot,       &fdc.gpl,  &fdc.stp};
constexpr uint8_t* FORMAT_BYTES[] = {&fdc.cmd_byte, &fdc.unit_byte, &fdc.id.n, &fdc.sc, &fdc.gpl, &fdc.d};
constexpr uint8_t* SEEK_BYTES[] = {&fdc.cmd_byte, &fdc.unit_byte, &fdc.ncn_byte};
constexpr uint8_t* SPECIFY_BYTES[] = {&fdc.cmd_byte, &fdc.specify1, &fdc.specify2};
constexpr uint8_t* UNIT_BYTES[] = {&fdc.cmd_byte, &fdc.unit_byte};
constexpr uint8_t* CODE_BYTE[] = {&fdc.cmd_byte};

// The result bytes, in the order in which the host reads them.
constexpr uint8_t* DATA_RESULT[] = {&fdc.st0, &fdc.st1, &fdc.st2, &fdc.id.c, &fdc.id.h, &fdc.id.r, &fdc.id.n};
constexpr uint8_t* INTERRUPT_RESULT[] = {&fdc.sense_st0, &fdc.sense_pcn};
constexpr uint8_t* DEVICE_RESULT[] = {&fdc.st3};
constexpr uint8_t* INVALID_RESULT[] = {&fdc.sense_st0};

// The lengths of `bytes` and `result` decide when the two phases end. The rows with `bytes` but no
// `result` do not reach the result phase as themselves: SEEK, RECALIBRATE and SPECIFY end without
// one, and the SCAN commands turn into INVALID.
struct command_row {
    const char* name;
    int code;
    byte_fields bytes;
    byte_fields result;
};

// A masked command code is 0 to 31, so the search in `decode_command` cannot hit such a row.
constexpr int NO_CODE = -1;

/// By fdc_command.
constexpr command_row COMMANDS[] = {
    {"WAIT ------------------", NO_CODE},
    {"READ DATA -------------", 0x06, DATA_BYTES, DATA_RESULT},
    {"READ DELETED DATA -----", 0x0C, DATA_BYTES, DATA_RESULT},
    {"READ DIAGNOSTIC -------", 0x02, DATA_BYTES, DATA_RESULT},
    {"READ ID ---------------", 0x0A, UNIT_BYTES, DATA_RESULT},
    {"WRITE DATA ------------", 0x05, DATA_BYTES, DATA_RESULT},
    {"WRITE DELETED DATA ----", 0x09, DATA_BYTES, DATA_RESULT},
    {"WRITE ID --------------", 0x0D, FORMAT_BYTES, DATA_RESULT},
    {"SCAN EQUAL ------------", 0x11, SCAN_BYTES},
    {"SCAN LOW OR EQUAL -----", 0x19, SCAN_BYTES},
    {"SCAN HIGH OR EQUAL ----", 0x1D, SCAN_BYTES},
    {"SEEK ------------------", 0x0F, SEEK_BYTES},
    {"RECALIBRATE -----------", 0x07, UNIT_BYTES},
    {"SENSE INT STATUS ------", 0x08, CODE_BYTE, INTERRUPT_RESULT},
    {"SENSE DEVIC STATUS ----", 0x04, UNIT_BYTES, DEVICE_RESULT},
    {"SPECIFY ---------------", 0x03, SPECIFY_BYTES},
    {"INVALID ---------------", NO_CODE, CODE_BYTE, INVALID_RESULT},
};

/// As it was loaded; putting the disks back is no change of disks.
int loaded_disk_changed = 0;

// With RQM up it is the host's turn. The host's access clears it, which tells the engine that a
// byte was written or taken.
bool register_ready() { return fdc.status & FDC_STATUS_RQM; }
bool seeks() { return fdc.command == FDC_CMD_SEEK || fdc.command == FDC_CMD_RECALIBRATE; }
bool transfers() { return fdc_reads() || fdc_writes(); }
uint8_t seeking_bit(int unit) { return FDC_STATUS_DB0 << unit; }

/// FDC_UNITS when there is none.
int first_unit_in(fdc_seek_state state) {
    return std::ranges::find(fdc.seek_state, state) - fdc.seek_state.begin();
}

void end_command() {
    fdc.command = FDC_CMD_WAIT;
    fdc.step = 0;
    fdc_set_status(FDC_STATUS_RQM);
}

// Seeks and heads

void end_seek(int unit) {
    fdc.seek_state[unit] = FDC_SEEK_END;
    fdc.step_counter[unit] = 0;
}

void start_seek() {
    const int unit = fdc.us;
    // Units without a drive do not move; their seek ends at once.
    const bool moves = unit < DRIVE_COUNT && fdc.pcn[unit] != fdc.ncn[unit];
    // Marks the header as stale, so that `report_seek_end` reads the track again. A seek that
    // stays on the cylinder keeps the header if it is this unit's own.
    if (moves || sec_buf.drive != unit) sec_buf.drive = D88_NO_DRIVE;
    if (moves && fdc_wait) {
        fdc.seek_state[unit] = FDC_SEEK_STEPPING;
        fdc.step_counter[unit] = fdc.step_time;
    } else {
        if (moves) fdc.pcn[unit] = fdc.ncn[unit];
        end_seek(unit);
    }
    fdc.status |= seeking_bit(unit);
    // The command is over while the head still steps, so the controller can take another;
    // `run_units` carries the seek on.
    end_command();
}

// The seek ends with its last step: n cylinders take n step times.
void step_head(int unit, int states) {
    fdc.step_counter[unit] -= states;
    if (fdc.step_counter[unit] > 0) return;
    // From cylinder 10 to 12 at 24000 states a step, the head is at 11 after 24000 states and at
    // 12 after 48000, when the seek ends.
    if (fdc.pcn[unit] != fdc.ncn[unit]) fdc.pcn[unit] += fdc.pcn[unit] < fdc.ncn[unit] ? 1 : -1;
    if (fdc.pcn[unit] == fdc.ncn[unit]) return end_seek(unit);
    fdc.step_counter[unit] = fdc.step_time;
}

void rest_head(int unit, int states) {
    // Added in 64 bits and then capped, so a long rest cannot overflow the timer. SPECIFY sets no
    // unload time above the cap, so the head still gets unloaded.
    fdc.idle_timer[unit] = std::min<int64_t>(int64_t{fdc.idle_timer[unit]} + states, LONGEST_UNLOAD);
    if (fdc.idle_timer[unit] >= fdc.head_unload_time) fdc.head_loaded[unit] = false;
}

void run_units(int states) {
    // Relies on the order of fdc_command: from SEEK on, no command reads or writes a sector.
    const bool heads_rest = fdc.command == FDC_CMD_WAIT || fdc.command >= FDC_CMD_SEEK;
    for (int unit = 0; unit < FDC_UNITS; ++unit) {
        if (fdc.seek_state[unit] == FDC_SEEK_STEPPING) step_head(unit, states);
        if (fdc.head_loaded[unit] && heads_rest) rest_head(unit, states);
    }
}

// One at a time: an acknowledgement drops the request, and a second unit's would be lost with it.
void report_seek_end() {
    const int unit = first_unit_in(FDC_SEEK_END);
    if (unit == FDC_UNITS || fdc_intr_request) return;
    fdc.seek_state[unit] = FDC_SEEK_INTR;
    fdc_intr_request = true;
    // Only a header that `start_seek` marked as stale is read again; otherwise the head keeps its
    // place on the track. Cylinder 10 with head 1 is track 21.
    if (unit < DRIVE_COUNT && drives[unit].has_disk() && sec_buf.drive == D88_NO_DRIVE) {
        drive_seek_track(unit, fdc.ncn[unit] * 2 + fdc.hd);
    }
}

void acknowledge_interrupt() {
    // Kept for the result phase. It becomes FDC_UNITS when the request came from a transfer and
    // not from a seek.
    fdc.intr_drive = first_unit_in(FDC_SEEK_INTR);
    if (fdc.intr_drive < FDC_UNITS) {
        fdc.seek_state[fdc.intr_drive] = FDC_SEEK_IDLE;
        // The bit that `start_seek` set lasts until here, not just until the head has arrived,
        // unless a reset clears it.
        fdc.status &= ~seeking_bit(fdc.intr_drive);
    }
    fdc_intr_request = false;
    if (verbose_fdc && fdc.command != FDC_CMD_SENSE_INT_STATUS) {
        std::printf("FDC log : Missing SENSE INT STATUS $$$$\n");
    }
}

// The command phase

void decode_command() {
    // Masks off MT, MF and SK: 0x46 becomes 0x06, READ DATA. The byte stays in the latch with RQM
    // down, so `command_step` also stores it as the command's first byte.
    const auto* row = std::ranges::find(COMMANDS, fdc.write_latch & COMMAND_CODE, &command_row::code);
    // COMMANDS is in the order of fdc_command, so the row's index is the command.
    fdc.command = row == std::end(COMMANDS) ? FDC_CMD_INVALID : static_cast<fdc_command>(row - COMMANDS);
    fdc.phase = FDC_PHASE_COMMAND;
    fdc.step = 0;
    // A terminal count from before must not end the new command.
    fdc.tc = false;
    fdc_forget_disk();
}

void specify() {
    const int unload = fdc.specify1 & 0x0F;
    // The high four bits count downwards: 0xD gives 128000 - 13 * 8000 = 24000 states, and 0 gives
    // the longest step, 128000.
    fdc.step_time = LONGEST_STEP - (fdc.specify1 >> 4) * STEP_UNIT;
    // Here 0 stands for 16 units, not for no time at all.
    fdc.head_unload_time = unload == 0 ? LONGEST_UNLOAD : unload * UNLOAD_UNIT;
    // The lowest bit is no part of the time: 0x19 gives 12 units, or 192000 states.
    fdc.head_load_time = (fdc.specify2 >> 1) * LOAD_UNIT;
    end_command();
}

void take_parameters() {
    const bool diagnostic = fdc.command == FDC_CMD_READ_DIAGNOSTIC;
    const bool writes_data = fdc.command == FDC_CMD_WRITE_DATA || fdc.command == FDC_CMD_WRITE_DELETED_DATA;
    fdc.sk = (fdc.cmd_byte & COMMAND_SK) && !diagnostic && !writes_data;
    fdc.mt = (fdc.cmd_byte & COMMAND_MT) && !diagnostic;
    fdc.mf = fdc.cmd_byte & COMMAND_MF;
    // SENSE INT STATUS and SPECIFY send no unit byte, so for them head and unit are taken from the
    // byte that an earlier command left.
    fdc.hd = fdc.unit_byte & SELECT_HEAD ? 1 : 0;
    fdc.us = fdc.unit_byte & SELECT_UNIT;
}

void start_command() {
    switch (fdc.command) {
        case FDC_CMD_READ_DIAGNOSTIC:
        case FDC_CMD_READ_ID:
            fdc_log("Drive %d Track %d", fdc.us + 1, fdc.ncn[fdc.us] * 2 + fdc.hd);
            [[fallthrough]];
        case FDC_CMD_READ_DATA:
        case FDC_CMD_READ_DELETED_DATA:
            // DIO gives the direction of the data phase: `fdc_write_data` ignores the host while
            // it is set, and `fdc_read_data` while it is not.
            return fdc_enter_phase(FDC_PHASE_EXECUTE, FDC_STATUS_DIO | FDC_STATUS_CB);
        case FDC_CMD_SEEK:
        case FDC_CMD_RECALIBRATE:
            // RECALIBRATE is carried out as a seek to cylinder 0.
            fdc.ncn[fdc.us] = fdc.command == FDC_CMD_SEEK ? fdc.ncn_byte : 0;
            [[fallthrough]];
        case FDC_CMD_WRITE_DATA:
        case FDC_CMD_WRITE_DELETED_DATA:
        case FDC_CMD_WRITE_ID: return fdc_enter_phase(FDC_PHASE_EXECUTE, FDC_STATUS_CB);
        case FDC_CMD_SPECIFY: return specify();
        case FDC_CMD_SCAN_EQUAL:
        case FDC_CMD_SCAN_LOW_OR_EQUAL:
        case FDC_CMD_SCAN_HIGH_OR_EQUAL:
            std::fprintf(stderr, "FDC unsupported %02x(%s)\n", fdc.cmd_byte & COMMAND_CODE,
                         fdc_command_name());
            // Changed only now that all nine bytes have been taken, so none of them is left to be
            // decoded as a new command. The host then gets the single result byte of INVALID.
            fdc.command = FDC_CMD_INVALID;
            [[fallthrough]];
        default: return fdc_enter_phase(FDC_PHASE_RESULT, FDC_STATUS_DIO | FDC_STATUS_CB);
    }
}

void command_step() {
    // With RQM still up the host has sent nothing yet, and the step only goes on waiting.
    if (!register_ready()) {
        const byte_fields bytes = COMMANDS[fdc.command].bytes;
        *bytes[fdc.step++] = fdc.write_latch;
        if (fdc.step == std::ssize(bytes)) {
            // Whatever the command, its last byte acknowledges a pending interrupt. It has to
            // happen before `start_command`, because the result of SENSE INT STATUS needs
            // `intr_drive`.
            if (fdc_intr_request) acknowledge_interrupt();
            take_parameters();
            return start_command();
        }
        fdc_set_status(FDC_STATUS_RQM | FDC_STATUS_CB);
    }
    fdc.event_timer = FDC_AWAIT_HOST;
}

// The result phase

uint8_t sense_device() {
    const int unit = fdc.us;
    if (unit >= DRIVE_COUNT) return ST3_FT;
    // The drive is not ready while its seeking bit is set, that is, until the seek's interrupt has
    // been acknowledged.
    const uint8_t position =
        (fdc.status & seeking_bit(unit) ? 0 : ST3_RY) | (fdc.pcn[unit] == 0 ? ST3_T0 : 0);
    if (!drives[unit].has_disk() || (disk_changed & 1 << unit)) {
        // For a drive with a disk this clears the bit: one query finds no disk, and the next one
        // finds it.
        disk_changed ^= 1 << unit;
        return position;
    }
    return position | ST3_TS | (drives[unit].protect == D88_PROTECT ? ST3_WP : 0);
}

void prepare_result() {
    // Without a unit to report the command becomes INVALID. This must come before `result_step`
    // looks up the row, since the result is then one byte instead of two.
    if (fdc.command == FDC_CMD_SENSE_INT_STATUS && fdc.intr_drive >= FDC_UNITS) fdc.command = FDC_CMD_INVALID;
    switch (fdc.command) {
        case FDC_CMD_SENSE_INT_STATUS:
            fdc.sense_st0 =
                ST0_SE | fdc.intr_drive | (fdc.intr_drive < DRIVE_COUNT ? 0 : ST0_ABNORMAL | ST0_NR);
            fdc.sense_pcn = fdc.pcn[fdc.intr_drive];
            break;
        case FDC_CMD_SENSE_DEVICE_STATUS: fdc.st3 = sense_device() | fdc_head_and_unit(); break;
        case FDC_CMD_INVALID: fdc.sense_st0 = ST0_INVALID; break;
        // The data and ID commands come here; their request tells the host that the result can be
        // read.
        default: fdc_intr_request = true;
    }
}

void result_step() {
    fdc.event_timer = FDC_AWAIT_HOST;
    // At step 0 no byte has been offered yet. Later, RQM still up means that the host has not
    // taken the last one.
    if (fdc.step == 0) {
        prepare_result();
    } else if (register_ready()) {
        return;
    }
    const byte_fields result = COMMANDS[fdc.command].result;
    // Checked only after the last byte has been taken: with seven bytes, the eighth pass ends the
    // command.
    if (fdc.step >= std::ssize(result)) {
        fdc.read_latch = 0xFF;
        return end_command();
    }
    // The host has read the first byte by now, and that drops the request which `prepare_result`
    // raised.
    if (fdc.step > 0) fdc_intr_request = false;
    fdc.read_latch = *result[fdc.step++];
    fdc_set_status(FDC_STATUS_RQM | FDC_STATUS_DIO | FDC_STATUS_CB);
}

// The engine

void run_step(int states) {
    switch (fdc.phase) {
        case FDC_PHASE_COMMAND: return command_step();
        case FDC_PHASE_EXECUTE: return seeks() ? start_seek() : fdc_transfer_step(states);
        case FDC_PHASE_RESULT: return result_step();
    }
}

/// Returns by how much the event is overdue.
int run_event_timer(int states) {
    // Waiting for the host counts as due, so each run looks whether a byte has come. Otherwise, a
    // timer of 100 after 130 states becomes 0, with 30 overdue.
    const int left = fdc.event_timer == FDC_AWAIT_HOST ? 0 : fdc.event_timer - states;
    fdc.event_timer = std::max(left, 0);
    return std::max(-left, 0);
}

void run_command(int states, int overdue) {
    // Steps that leave the timer at 0 follow one another within the same run.
    while (fdc.command != FDC_CMD_WAIT && fdc.event_timer == 0) {
        // The time has passed before the first step; those that follow at once must not count it again.
        run_step(std::exchange(states, 0));
        // Lateness shortens the next delay, so that it does not add up: 30 states overdue turn a
        // delay of 500 into 470. It is charged to the first step only.
        if (fdc.event_timer > 0) fdc.event_timer = std::max(fdc.event_timer - overdue, 0);
        overdue = 0;
    }
}

void run_idle() {
    // Seek ends are reported only while no command byte is waiting; one that has come is decoded
    // first.
    if (register_ready()) {
        report_seek_end();
        fdc.event_timer = FDC_AWAIT_HOST;
    } else {
        decode_command();
        // The command is due at once, so the next run stores its first byte.
        fdc.event_timer = 0;
    }
}

int next_event() {
    if (fdc.command != FDC_CMD_WAIT) {
        // A command that waits for the host has no event of its own. A timer of 0 is returned as
        // such only with `fdc_wait` on.
        return fdc.event_timer > 0 || (fdc_wait && fdc.event_timer == 0) ? fdc.event_timer : FDC_NO_EVENT;
    }
    int next = FDC_NO_EVENT;
    for (int unit = 0; unit < FDC_UNITS; ++unit) {
        const int due = fdc.step_counter[unit];
        // While idle, the nearest head step counts: with 24000 and 8000 states left, the next
        // event is in 8000.
        if (fdc.seek_state[unit] == FDC_SEEK_STEPPING && due > 0 && (next == FDC_NO_EVENT || due < next)) {
            next = due;
        }
    }
    return next;
}

// The state blocks

template <class Value>
void add_units(std::vector<state_table_entry>& table, state_type type, fdc_state::per_unit<Value>& values,
               value_range range = {}) {
    // The entries hold addresses, so the same table serves for saving and for loading straight
    // into `fdc`.
    for (Value& value : values) table.emplace_back(type, &value, range);
}

// The ranges matter most for the fields used as indices: `command` picks a row of COMMANDS, `step`
// a byte in it, and `us` a unit. What depends on several fields together is left to
// `state_consistent`.
std::vector<state_table_entry> main_table() {
    constexpr value_range IMAGE_RANGE{IMAGE_NOT_GIVEN, D88_MAX_IMAGES - 1};
    std::vector<state_table_entry> table = {
        {STATE_TYPE_STR, &file_disk.front()},
        {STATE_TYPE_STR, &file_disk.back()},
        {STATE_TYPE_INT, &disk_image_no.front(), IMAGE_RANGE},
        {STATE_TYPE_INT, &disk_image_no.back(), IMAGE_RANGE},
        {STATE_TYPE_INT, &file_disk_readonly.front()},
        {STATE_TYPE_INT, &file_disk_readonly.back()},
        {STATE_TYPE_INT, &disk_exchange},
        {STATE_TYPE_INT, &disk_changed},
        {STATE_TYPE_INT, &fdc_intr_request},
        {STATE_TYPE_INT, &fdc_wait},
        {STATE_TYPE_INT, &fdc.command, {FDC_CMD_WAIT, FDC_CMD_INVALID}},
        {STATE_TYPE_INT, &fdc.phase, {FDC_PHASE_COMMAND, FDC_PHASE_RESULT}},
        {STATE_TYPE_INT, &fdc.step, {0, std::size(DATA_BYTES)}},
        {STATE_TYPE_INT, &fdc.byte_count, {0, FDC_BUFFER_SIZE}},
        {STATE_TYPE_INT, &fdc.buf_index, {0, FDC_BUFFER_SIZE}},
        {STATE_TYPE_INT, &fdc.byte_timer, {0, FDC_CRC_STATES}},
        {STATE_TYPE_INT, &fdc.event_timer, {FDC_AWAIT_HOST, COUNT_RANGE.max}},
        {STATE_TYPE_INT, &fdc.pending_delay},
        {STATE_TYPE_INT, &fdc.sector_delay},
    };
    add_units(table, STATE_TYPE_INT, fdc.seek_state, {FDC_SEEK_IDLE, FDC_SEEK_INTR});
    add_units(table, STATE_TYPE_INT, fdc.step_counter, {0, LONGEST_STEP});
    table.emplace_back(STATE_TYPE_INT, &fdc.step_time, value_range{0, LONGEST_STEP});
    table.emplace_back(STATE_TYPE_INT, &fdc.head_unload_time, value_range{0, LONGEST_UNLOAD});
    table.emplace_back(STATE_TYPE_INT, &fdc.head_load_time, value_range{0, LONGEST_LOAD});
    add_units(table, STATE_TYPE_INT, fdc.head_loaded);
    add_units(table, STATE_TYPE_INT, fdc.idle_timer, COUNT_RANGE);
    table.emplace_back(STATE_TYPE_INT, &fdc.last_sector);

    // Adds one entry for each argument, in the order given.
    const auto add_bytes = [&](auto*... bytes) { (table.emplace_back(STATE_TYPE_BYTE, bytes), ...); };
    add_bytes(&fdc.status, &fdc.read_latch, &fdc.write_latch, &fdc.tc, &fdc.sk, &fdc.mf, &fdc.mt);
    table.emplace_back(STATE_TYPE_BYTE, &fdc.us, value_range{0, FDC_UNITS - 1});
    table.emplace_back(STATE_TYPE_BYTE, &fdc.hd, FLAG_RANGE);
    add_bytes(&fdc.id.c, &fdc.id.h, &fdc.id.r, &fdc.id.n, &fdc.eot, &fdc.gpl, &fdc.dtl, &fdc.d, &fdc.sc,
              &fdc.stp);
    add_units(table, STATE_TYPE_BYTE, fdc.ncn);
    add_units(table, STATE_TYPE_BYTE, fdc.pcn);
    add_bytes(&fdc.st0, &fdc.st1, &fdc.st2, &fdc.st3);
    return table;
}

// A block of its own, so that a state without it can still be loaded, with `default_command_bytes`
// filling in.
const state_table_entry COMMAND_BYTES_TABLE[] = {
    {STATE_TYPE_BYTE, &fdc.cmd_byte},  {STATE_TYPE_BYTE, &fdc.unit_byte},  {STATE_TYPE_BYTE, &fdc.ncn_byte},
    {STATE_TYPE_BYTE, &fdc.specify1},  {STATE_TYPE_BYTE, &fdc.specify2},   {STATE_TYPE_BYTE, &fdc.sense_st0},
    {STATE_TYPE_BYTE, &fdc.sense_pcn}, {STATE_TYPE_BYTE, &fdc.intr_drive},
};

bool state_consistent() {
    if (fdc.command == FDC_CMD_WAIT || fdc.phase == FDC_PHASE_RESULT) return true;
    // `command_step` stores through `bytes[step]` before it compares, so `step` must be below the
    // count: for the one byte of SENSE INT STATUS, only 0 will do. The result phase checks its
    // index itself.
    if (fdc.phase == FDC_PHASE_COMMAND) return fdc.step < std::ssize(COMMANDS[fdc.command].bytes);
    // Only seeks and transfers have an execution phase.
    return seeks() || (transfers() && fdc_transfer_consistent());
}

void default_command_bytes() {
    stateload_report_old("0.6.0 or 1");
    fdc.cmd_byte = fdc.unit_byte = fdc.ncn_byte = 0xFF;
    fdc.specify1 = 0xDA;
    fdc.specify2 = 0x19;
    fdc.sense_st0 = ST0_INVALID;
    fdc.sense_pcn = 0xFF;
    // Stands for no unit, so a SENSE INT STATUS that finds it gives the INVALID result.
    fdc.intr_drive = FDC_UNITS;
}

}  // namespace

const char* fdc_command_name() { return COMMANDS[fdc.command].name; }

void fdc_log(const char* format, ...) {
    if (!verbose_fdc) return;
    std::printf("FDC %s : ", fdc_command_name());
    std::va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::printf("\n");
}

// The latch holds one byte and RQM is not checked here, so a second write before the next
// `fdc_run` replaces the first.
void fdc_write_data(uint8_t data) {
    if (fdc.status & FDC_STATUS_DIO) return;
    fdc.status &= ~FDC_STATUS_RQM;
    fdc.write_latch = data;
}

uint8_t fdc_read_data() {
    if (!(fdc.status & FDC_STATUS_DIO)) return 0xFF;
    fdc.status &= ~FDC_STATUS_RQM;
    return fdc.read_latch;
}

uint8_t fdc_read_status() { return fdc.status; }

void fdc_terminal_count() { fdc.tc = true; }

int fdc_run(int states) {
    // The order counts. Time is taken off first, then the heads move, and then the command acts.
    // If it ends in this run, `run_idle` can still report a finished seek.
    const int overdue = run_event_timer(states);
    run_units(states);
    run_command(states, overdue);
    if (fdc.command == FDC_CMD_WAIT) run_idle();
    return next_event();
}

bool fdc_drive_idle(int drive) { return fdc.command == FDC_CMD_WAIT || fdc.us != drive; }

void fdc_drive_changed(int drive) {
    // Only a transfer in execution on this drive depends on the disk that was there before.
    if (transfers() && fdc.phase == FDC_PHASE_EXECUTE && fdc.us == drive) fdc_transfer_check_disk();
}

// `phase` and `event_timer` need no reset, because `run_idle` sets both when it takes up the next
// command.
void fdc_reset() {
    fdc.command = FDC_CMD_WAIT;
    fdc.status = FDC_STATUS_RQM;
    fdc.read_latch = fdc.write_latch = 0xFF;
    fdc.tc = false;
    fdc.seek_state = {};
    fdc.step_counter = {};
    fdc.ncn = fdc.pcn = {};
}

bool statesave_fdc() {
    // The state table points to `disk_image_no`, so the current selection has to be copied there
    // before saving.
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) disk_image_no[drive] = drives[drive].selected_image;
    return statesave_table("FDC ", main_table()) == STATE_OK &&
           statesave_block("FDC0", fdc_data_buf) == STATE_OK &&
           statesave_table("FDC2", COMMAND_BYTES_TABLE) == STATE_OK;
}

bool stateload_fdc() {
    if (stateload_table("FDC ", main_table(), state_consistent) != STATE_OK ||
        stateload_block("FDC0", fdc_data_buf) != STATE_OK) {
        return false;
    }
    // Selecting the images again may set bits in `disk_changed`, so the loaded value is kept aside
    // for `fdc_resume`.
    loaded_disk_changed = disk_changed;
    // The disks come back only afterwards; the command takes them up again when it resumes.
    fdc_forget_disk();
    const state_result result = stateload_table("FDC2", COMMAND_BYTES_TABLE);
    if (result == STATE_MISSING) default_command_bytes();
    return result == STATE_OK || result == STATE_MISSING;
}

void fdc_resume() {
    // Put back only once the disks are in.
    disk_changed = loaded_disk_changed;
    if (transfers() && fdc.phase == FDC_PHASE_EXECUTE) fdc_transfer_resume();
}
