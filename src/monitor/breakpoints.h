// The breakpoints of both CPUs and of the disk drives. Memory and port breakpoints are tested by accessors
// that stand in for the plain ones only while they are needed; the run driver tests the PC, and the disk
// controller its sectors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

enum break_kind : int16_t {
    BP_NONE = 0,
    BP_PC = 1,
    BP_READ = 2,
    BP_WRITE = 3,
    BP_IN = 4,
    BP_OUT = 5,
    BP_DIAG = 6,  ///< disk only: READ DIAGNOSTIC
};

constexpr size_t BREAK_COUNT = 10;

/// The entry that steps over an instruction. A PC breakpoint there is cleared when it is hit.
constexpr size_t BREAK_ONE_SHOT = BREAK_COUNT - 1;

/// The rows of `break_point`.
enum { BREAK_MAIN = 0, BREAK_SUB = 1 };

struct break_entry {
    break_kind kind = BP_NONE;
    uint16_t address = 0;  ///< or port
};

using break_list = std::array<break_entry, BREAK_COUNT>;

constexpr int16_t BREAK_ANY_SECTOR = -1;

struct fdc_break_entry {
    break_kind kind = BP_NONE;
    int16_t drive = 0;   ///< from 1
    int16_t track = 0;   ///< cylinder * 2 + head
    int16_t sector = 0;  ///< from 1; any sector when negative
};

inline std::array<break_list, 2> break_point;
inline std::array<fdc_break_entry, BREAK_COUNT> fdc_break_point;

void breakpoints_clear_all();

/// Install the five memory and port callbacks of `main_cpu` and of `sub_cpu`, as that CPU's breakpoints,
/// `memory_wait` and `use_hsbasic` ask.
void main_set_accessors();
void sub_set_accessors();
