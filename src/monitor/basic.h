// BASIC programs between host files and the machine's RAM. Text is tokenised and listed by the routines of
// the BASIC ROM itself, which run on a private Z80 with a private RAM while the machine stands still.
#pragma once

#include <cstdio>

// Each works for the BASIC that the machine is in, prints its own errors, and returns a number of bytes, or
// 0 on failure. A load that fails leaves the program in RAM as it was.
[[nodiscard]] int basic_encode(std::FILE* text);
[[nodiscard]] int basic_decode(std::FILE* text);

// The file is the byte before the program, and the program's intermediate code.
[[nodiscard]] int basic_load_binary(std::FILE* code);
[[nodiscard]] int basic_save_binary(std::FILE* code);
