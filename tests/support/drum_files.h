// Stand-ins for the six WAV files from which KELDA plays its rhythm.
#pragma once

#include "bytes.h"
#include "support/files.h"

constexpr const char* DRUMS[] = {"BD", "SD", "TOP", "HH", "TOM", "RIM"};

constexpr double drum_hz(int drum) { return 300 + 100 * drum; }

/// A tenth of a second of a sine, with another chunk before the samples.
byte_vector drum_file(int drum);

/// Writes all six, under both kinds of name, and makes `roms` the ROM directory.
void use_drum_files(const temp_dir& roms);
