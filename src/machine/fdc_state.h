// The inside of the disk controller, shared by its own modules: the engine and the phases (fdc), the steps of
// the data commands (fdc_transfer), what those do to the disk (fdc_search, fdc_read, fdc_write), and the
// trace.
#pragma once

#include <array>
#include <cstdint>

#include "machine/d88.h"
#include "machine/fdc.h"

constexpr int FDC_UNITS = 4;  ///< only the first two have a drive
constexpr int FDC_ID_SIZE = 4;

enum fdc_command : int {
    FDC_CMD_WAIT,
    FDC_CMD_READ_DATA,
    FDC_CMD_READ_DELETED_DATA,
    FDC_CMD_READ_DIAGNOSTIC,
    FDC_CMD_READ_ID,
    FDC_CMD_WRITE_DATA,
    FDC_CMD_WRITE_DELETED_DATA,
    FDC_CMD_WRITE_ID,
    FDC_CMD_SCAN_EQUAL,
    FDC_CMD_SCAN_LOW_OR_EQUAL,
    FDC_CMD_SCAN_HIGH_OR_EQUAL,
    FDC_CMD_SEEK,
    FDC_CMD_RECALIBRATE,
    FDC_CMD_SENSE_INT_STATUS,
    FDC_CMD_SENSE_DEVICE_STATUS,
    FDC_CMD_SPECIFY,
    FDC_CMD_INVALID,
};

enum fdc_phase : int { FDC_PHASE_COMMAND, FDC_PHASE_EXECUTE, FDC_PHASE_RESULT };

enum fdc_seek_state : int {
    FDC_SEEK_IDLE,
    FDC_SEEK_STEPPING,
    FDC_SEEK_END,   ///< arrived, but not yet reported
    FDC_SEEK_INTR,  ///< reported, but not yet acknowledged
};

constexpr uint8_t FDC_STATUS_SEEKING = 0x0F;

constexpr uint8_t ST0_INVALID = 0x80;
constexpr uint8_t ST0_ABNORMAL = 0x40;
constexpr uint8_t ST0_IC = ST0_INVALID | ST0_ABNORMAL;
constexpr uint8_t ST0_SE = 0x20;  ///< seek end
constexpr uint8_t ST0_NR = 0x08;  ///< not ready

constexpr uint8_t ST1_EN = 0x80;  ///< end of the cylinder, without a terminal count
constexpr uint8_t ST1_DE = 0x20;  ///< CRC error
constexpr uint8_t ST1_ND = 0x04;  ///< no such sector
constexpr uint8_t ST1_NW = 0x02;  ///< not writable
constexpr uint8_t ST1_MA = 0x01;  ///< missing address mark

constexpr uint8_t ST2_CM = 0x40;  ///< the other kind of data mark
constexpr uint8_t ST2_DD = 0x20;  ///< the CRC error is in the data
constexpr uint8_t ST2_WC = 0x10;  ///< wrong cylinder
constexpr uint8_t ST2_BC = 0x02;  ///< bad cylinder
constexpr uint8_t ST2_MD = 0x01;  ///< the missing mark is the data's

constexpr uint8_t ST3_FT = 0x80;  ///< fault
constexpr uint8_t ST3_WP = 0x40;  ///< write-protected
constexpr uint8_t ST3_RY = 0x20;  ///< ready
constexpr uint8_t ST3_T0 = 0x10;  ///< on cylinder 0
constexpr uint8_t ST3_TS = 0x08;  ///< two sides

/// In `event_timer`: the next step is tried at every call.
constexpr int FDC_AWAIT_HOST = -1;

/// Times are in states of the disk unit's CPU.
struct fdc_state {
    template <class Value>
    using per_unit = std::array<Value, FDC_UNITS>;

    fdc_command command = FDC_CMD_WAIT;
    fdc_phase phase = FDC_PHASE_COMMAND;
    int step = 0;        ///< the next command byte, execution step or result byte
    int byte_count = 0;  ///< left of this sector
    int buf_index = 0;
    int byte_timer = 0;
    int event_timer = 0;    ///< until the next step
    int pending_delay = 0;  ///< only saved
    int sector_delay = 0;   ///< only saved

    per_unit<fdc_seek_state> seek_state{};
    per_unit<int> step_counter{};  ///< until the head's next step
    int step_time = 0;
    int head_unload_time = 0;
    int head_load_time = 0;
    per_unit<bool> head_loaded{};
    per_unit<int> idle_timer{};
    bool last_sector = false;  ///< the transfer ends after this sector

    uint8_t status = 0;
    uint8_t read_latch = 0;
    uint8_t write_latch = 0;
    bool tc = false;  ///< terminal count

    // The command's parameters, by their names in the data sheet.
    bool sk = false;  ///< skip the other kind of data mark
    bool mf = false;  ///< MFM
    bool mt = false;  ///< both sides
    uint8_t us = 0;   ///< unit
    uint8_t hd = 0;   ///< head
    d88_sector_id id;
    uint8_t eot = 0;  ///< the track's last record
    uint8_t gpl = 0;  ///< gap length
    uint8_t dtl = 0;  ///< data length, for size code 0
    uint8_t d = 0;    ///< filler
    uint8_t sc = 0;   ///< sectors per track
    uint8_t stp = 0;  ///< scan step

    per_unit<uint8_t> ncn{};  ///< the cylinder sought
    per_unit<uint8_t> pcn{};  ///< the present one
    uint8_t st0 = 0, st1 = 0, st2 = 0, st3 = 0;

    // Command bytes that are taken apart once the command is complete.
    uint8_t cmd_byte = 0, unit_byte = 0, ncn_byte = 0, specify1 = 0, specify2 = 0;

    uint8_t sense_st0 = 0, sense_pcn = 0;
    uint8_t intr_drive = 0;  ///< the unit whose seek was acknowledged last; FDC_UNITS for none
};

inline fdc_state fdc;

constexpr int FDC_BUFFER_SIZE = d88_sector_size(7);
inline std::array<uint8_t, FDC_BUFFER_SIZE> fdc_data_buf;

const char* fdc_command_name();

/// Under `verbose_fdc`, prints a line about the current command.
[[gnu::format(printf, 1, 2)]] void fdc_log(const char* format, ...);

/// Replaces the high bits of the main status.
inline void fdc_set_status(uint8_t bits) { fdc.status = (fdc.status & FDC_STATUS_SEEKING) | bits; }

inline uint8_t fdc_head_and_unit() { return fdc.hd << 2 | fdc.us; }

inline void fdc_set_result(uint8_t st0, uint8_t st1 = 0, uint8_t st2 = 0) {
    fdc.st0 = st0 | fdc_head_and_unit();
    fdc.st1 = st1;
    fdc.st2 = st2;
}

inline bool fdc_failed() { return fdc.st0 & ST0_IC; }

/// Puts the next step off, if the drives are to take their real time.
inline void fdc_delay(int states) {
    if (fdc_wait) fdc.event_timer += states;
}

inline bool fdc_reads() { return fdc.command >= FDC_CMD_READ_DATA && fdc.command <= FDC_CMD_READ_ID; }
inline bool fdc_writes() { return fdc.command >= FDC_CMD_WRITE_DATA && fdc.command <= FDC_CMD_WRITE_ID; }

inline void fdc_enter_phase(fdc_phase phase, uint8_t status) {
    fdc.phase = phase;
    fdc.step = 0;
    fdc_set_status(status);
}
