// A ROM for the disk unit that reads and writes sectors for the main board, and the main board's end of it.
#pragma once

#include <string>

#include "support/files.h"

// The server reads from one side of cylinder 1 and writes to the other.
constexpr int SERVER_READ_TRACK = 2;
constexpr int SERVER_WRITE_TRACK = 3;

/// Writes both ROMs into `home`. The main ROM is a `main_program` of the version that knows sound board II.
/// Its `body` may call `read_sector` and `write_sector`, with the record in A and 256 bytes at HL; they log
/// the controller's ST0. In the disk unit a sector is read to 4000h and written from 4100h.
void write_roms_with_disk_server(const temp_dir& home, const std::string& body,
                                 const std::string& subroutines = "");
