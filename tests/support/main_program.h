// Z80 programs that exercise the main board and keep a log of what they see.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "bytes.h"
#include "support/emulator.h"

/// A main ROM that runs `body` in interrupt mode 2 and then stops. The body may use the macros
/// `put port,value`, `poke address,value`, `note` (logs A), `note_in port`, `note_at address` and
/// `vector number,handler`. The log and the vectors lie in 9000h-BFFFh, and IX points to the log's end.
std::string main_program(const std::string& body, const std::string& subroutines = "");

byte_vector program_log();

/// Runs the program to its end and gives its log. Throws when it does not end.
byte_vector finish_program(test_emulator& emulator);

/// Writes to the main CPU's ports, as pairs of port and value.
void write_ports(std::initializer_list<std::pair<uint8_t, uint8_t>> writes);
