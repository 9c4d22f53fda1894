// The floppy-disk controller, a uPD765 without DMA. It does nothing between two calls of `fdc_run`.
#pragma once

#include <cstdint>

// The main status register. Its low four bits are the units that are seeking.
constexpr uint8_t FDC_STATUS_RQM = 0x80;  ///< the data register is ready
constexpr uint8_t FDC_STATUS_DIO = 0x40;  ///< to be read, not written
constexpr uint8_t FDC_STATUS_EXM = 0x20;  ///< execution phase
constexpr uint8_t FDC_STATUS_CB = 0x10;   ///< a command is under way
constexpr uint8_t FDC_STATUS_DB0 = 0x01;

inline int fdc_wait = 0;        ///< seeks, searches and transfers take their real time
inline int fdc_debug_mode = 0;  ///< print the sectors that are read and written
inline bool fdc_intr_request = false;

void fdc_reset();

void fdc_write_data(uint8_t data);
uint8_t fdc_read_data();
uint8_t fdc_read_status();
void fdc_terminal_count();

constexpr int FDC_NO_EVENT = -1;

/// Lets `states` of the disk unit's CPU pass. Returns the states until the next event, or FDC_NO_EVENT.
int fdc_run(int states);

/// False while a command is at work on that drive.
bool fdc_drive_idle(int drive);

/// To be called after every change of what a drive holds. A command at work on a disk that has left the
/// drive ends at once, as not ready.
void fdc_drive_changed(int drive);

/// To be called after every change of the disk breakpoints.
void fdc_update_break_flag();

/// With the names, image numbers and read-only flags of the inserted disks.
[[nodiscard]] bool statesave_fdc();
[[nodiscard]] bool stateload_fdc();

/// Completes a state load, once the disks are back in their drives.
void fdc_resume();
