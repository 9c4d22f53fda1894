/*
 * Lists the fields of a CPU's record as rows of a state table, framed by the owner's own rows. The
 * rows hold addresses, so the CPU must outlive the table. The callbacks and last_pc have no row.
 */
#include "cpu/z80_state.h"

namespace {

// Beyond any slice that a board asks for, and far enough from the end of an int to count on from.
constexpr int MAX_SLICE_STATES = 1 << 28;

constexpr value_range INTERRUPT_MODE_RANGE{0, 3};  // a file may hold 3, which acts as 2
constexpr value_range SLICE_LENGTH_RANGE{-MAX_SLICE_STATES, MAX_SLICE_STATES};
// Negative counts are excluded because z80_cpu_run() adds this to an unsigned total, where they
// would wrap.
constexpr value_range STATE_COUNT_RANGE{0, MAX_SLICE_STATES};

}  // namespace

std::vector<state_table_entry> z80_state_table(std::initializer_list<state_table_entry> before, z80_cpu& cpu,
                                               std::initializer_list<state_table_entry> after) {
    // Has to be a named variable: an initializer_list does not own its rows, and these must live
    // until the loop below has copied them into the vector.
    const std::initializer_list<state_table_entry> record = {
        {STATE_TYPE_PAIR, &cpu.af},
        {STATE_TYPE_PAIR, &cpu.bc},
        {STATE_TYPE_PAIR, &cpu.de},
        {STATE_TYPE_PAIR, &cpu.hl},
        {STATE_TYPE_PAIR, &cpu.ix},
        {STATE_TYPE_PAIR, &cpu.iy},
        {STATE_TYPE_PAIR, &cpu.pc},
        {STATE_TYPE_PAIR, &cpu.sp},
        {STATE_TYPE_PAIR, &cpu.alt_af},
        {STATE_TYPE_PAIR, &cpu.alt_bc},
        {STATE_TYPE_PAIR, &cpu.alt_de},
        {STATE_TYPE_PAIR, &cpu.alt_hl},
        {STATE_TYPE_BYTE, &cpu.i},
        {STATE_TYPE_BYTE, &cpu.r},
        {STATE_TYPE_BYTE, &cpu.r7},
        {STATE_TYPE_CHAR, &cpu.iff, FLAG_RANGE},
        {STATE_TYPE_CHAR, &cpu.iff2, FLAG_RANGE},
        {STATE_TYPE_CHAR, &cpu.im, INTERRUPT_MODE_RANGE},
        {STATE_TYPE_CHAR, &cpu.halt, FLAG_RANGE},
        {STATE_TYPE_INT, &cpu.intr_line},
        {STATE_TYPE_INT, &cpu.slice_length, SLICE_LENGTH_RANGE},
        {STATE_TYPE_INT, &cpu.state_count, STATE_COUNT_RANGE},
        {STATE_TYPE_INT, &cpu.ei_delay, FLAG_RANGE},
        {STATE_TYPE_CHAR, &cpu.reserved},
        {STATE_TYPE_CHAR, &cpu.halt_ends_slice, FLAG_RANGE},
    };
    std::vector<state_table_entry> table;
    for (const auto& rows : {before, record, after}) table.insert(table.end(), rows.begin(), rows.end());
    return table;
}
