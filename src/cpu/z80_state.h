// A Z80's part of its owner's state block.
#pragma once

#include <initializer_list>
#include <vector>

#include "cpu/z80.h"
#include "state.h"

/// The whole table of a block: the owner's rows `before`, the 25 rows of the record from `af` to
/// `halt_ends_slice` with their ranges, and the owner's rows `after`.
std::vector<state_table_entry> z80_state_table(std::initializer_list<state_table_entry> before, z80_cpu& cpu,
                                               std::initializer_list<state_table_entry> after);
