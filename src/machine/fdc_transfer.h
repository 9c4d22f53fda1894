// The execution phase of the controller's data commands: every byte goes through the data register, with an
// interrupt of its own.
#pragma once

/// The longest that `byte_timer` runs: the CRC after a sector's last byte.
constexpr int FDC_CRC_STATES = 256;

/// Runs the command's current step. `states` have passed since the engine was called before.
void fdc_transfer_step(int states);

/// Whether the step and the place in the buffer are ones that the command can be at.
bool fdc_transfer_consistent();

/// Puts the head where the command had it when the state was saved.
void fdc_transfer_resume();

/// Ends the command as not ready when the disk that it works on has left the drive, unless its transfer is
/// already over.
void fdc_transfer_check_disk();
