// Listing, setting and clearing breakpoints.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <span>

#include "machine/d88.h"
#include "machine/fdc.h"
#include "monitor/argument.h"
#include "monitor/breakpoints.h"
#include "monitor/commands.h"

namespace {

// The CPU keywords index `break_point` directly, so their values must equal its row numbers.
static_assert(int{KEYWORD_MAIN} == BREAK_MAIN && int{KEYWORD_SUB} == BREAK_SUB);

// Entries are numbered from 1 for the user, which leaves 0 free to stand for all of them.
constexpr int ALL_ENTRIES = 0;
constexpr value_range TRACK_RANGE{0, D88_TRACKS - 1};
// The upper bound is the largest value that the entry's int16_t `sector` can hold.
constexpr value_range SECTOR_RANGE{0, std::numeric_limits<int16_t>::max()};

struct break_action {
    keyword_value keyword;
    break_kind kind;
    // A printf format that takes the address; null for a kind that only the disk list holds.
    const char* cpu_listing;
    // Text before the drive number; left out, and so null, for kinds that only the CPU lists hold.
    const char* fdc_listing;
};

constexpr break_action ACTIONS[] = {
    {KEYWORD_PC, BP_PC, "PC   reach %04XH\n"},
    {KEYWORD_READ, BP_READ, "READ  from %04XH\n", "FDC READ from "},
    {KEYWORD_WRITE, BP_WRITE, "WRITE   to %04XH\n", "FDC WRITE  to "},
    {KEYWORD_IN, BP_IN, "INPUT from %02XH\n"},
    {KEYWORD_OUT, BP_OUT, "OUTPUT  to %04XH\n"},
    {KEYWORD_DIAG, BP_DIAG, nullptr, "FDC DIAG   in "},
};

// The keyword must be in ACTIONS, as the search result is used unchecked. KEYWORD_CLEAR is not, so
// the commands branch on it first; likewise `print_list` handles BP_NONE before `action_of` is
// reached.
break_kind kind_of(int keyword) { return std::ranges::find(ACTIONS, keyword, &break_action::keyword)->kind; }
const break_action& action_of(break_kind kind) {
    return *std::ranges::find(ACTIONS, kind, &break_action::kind);
}
bool is_port(break_kind kind) { return kind == BP_IN || kind == BP_OUT; }

void print_entry(const break_entry& entry) {
    std::printf(action_of(entry.kind).cpu_listing,
                is_port(entry.kind) ? entry.address & 0xFF : entry.address);
}

void print_entry(const fdc_break_entry& entry) {
    std::printf("%sD:%d T:%d", action_of(entry.kind).fdc_listing, entry.drive, entry.track);
    if (entry.sector >= 0) std::printf(" S:%d", entry.sector);
    std::printf("\n");
}

// Serves both kinds of list; the overloads of `print_entry` choose the format. Numbers shown are
// the index plus 1, the same that the commands accept.
template <class List>
void print_list(const char* owner, const List& list) {
    std::printf("  %s:\n", owner);
    for (size_t i = 0; i < list.size(); ++i) {
        std::printf("    #%-2zu  ", i + 1);
        if (list[i].kind == BP_NONE) {
            std::printf("-- none --\n");
        } else {
            print_entry(list[i]);
        }
    }
}

/// Ends the line. The word may be of any kind, as "#0" is no ARG_SIZE.
int take_entry_number(int lowest) {
    // Without a number the first entry is meant, so clearing everything needs an explicit 0.
    if (!monitor_has_arg()) return 1;
    const int number = monitor_take_arg(monitor_arg_kind, {static_cast<double>(lowest), BREAK_COUNT});
    monitor_end_args();
    return number;
}

/// "All" are the first `all_count` entries.
template <class List>
void clear_entries(const char* owner, List& list, size_t all_count) {
    const int number = take_entry_number(ALL_ENTRIES);
    if (number == ALL_ENTRIES) {
        // For a CPU list `all_count` is 9, so #1 to #9 are cleared and the one-shot entry #10
        // stays. Naming #10 still clears it.
        for (auto& entry : std::span(list).first(all_count)) entry.kind = BP_NONE;
        std::printf("clear break point %s - all\n", owner);
    } else {
        list[number - 1].kind = BP_NONE;
        std::printf("clear break point %s - #%d\n", owner, number);
    }
}

void set_cpu_entry(int cpu, int action) {
    const break_kind kind = kind_of(action);
    const uint16_t address = monitor_take_arg(is_port(kind) ? ARG_BYTE : ARG_WORD);
    const int number = take_entry_number(1);

    // Stored only after the whole line has been taken; #1 is index 0.
    break_point[cpu][number - 1] = {kind, address};
    std::printf("set break point %s - #%d [ %s : %0*XH ]\n", monitor_keyword_name(cpu), number,
                monitor_keyword_name(action), is_port(kind) ? 2 : 4, address);
}

void set_fdc_entry(int action) {
    fdc_break_entry entry{kind_of(action)};
    entry.drive = monitor_take_arg(ARG_DRIVE_NO);
    entry.track = monitor_take_arg(ARG_UNSIGNED, TRACK_RANGE);
    // The sector may be left out, so an entry number can follow the track directly. "1 4 #3" means
    // drive 1, track 4, any sector, entry 3; "1 4 5 #3" limits it to sector 5.
    const bool has_sector = monitor_has_arg() && !monitor_arg_is(ARG_SIZE);
    entry.sector = has_sector ? monitor_take_arg(ARG_UNSIGNED, SECTOR_RANGE) : BREAK_ANY_SECTOR;
    const int number = take_entry_number(1);

    fdc_break_point[number - 1] = entry;
    std::printf("set break point - #%d [ %s : D:%d T:%d ", number, monitor_keyword_name(action), entry.drive,
                entry.track);
    if (has_sector) std::printf("S:%d ", entry.sector);
    std::printf("]\n");
}

}  // namespace

void monitor_cmd_break() {
    if (!monitor_has_arg()) {
        for (const int cpu : {BREAK_MAIN, BREAK_SUB}) print_list(monitor_keyword_name(cpu), break_point[cpu]);
        return;
    }
    // With both words left out, a bare address sets a PC breakpoint on the main CPU.
    const int cpu = monitor_take_optional_arg(ARG_CPU).value_or(KEYWORD_MAIN);
    const int action = monitor_take_optional_arg(ARG_BREAK).value_or(KEYWORD_PC);
    if (action == KEYWORD_CLEAR) {
        clear_entries(monitor_keyword_name(cpu), break_point[cpu], BREAK_ONE_SHOT);
    } else {
        set_cpu_entry(cpu, action);
    }
    // Setting or clearing an entry can change which accessors the CPU needs, so they are chosen
    // again after either branch.
    cpu == KEYWORD_MAIN ? main_set_accessors() : sub_set_accessors();
}

void monitor_cmd_fbreak() {
    if (!monitor_has_arg()) return print_list("FDC", fdc_break_point);

    const int action = monitor_take_optional_arg(ARG_FBREAK).value_or(KEYWORD_READ);
    if (action == KEYWORD_CLEAR) {
        // The disk list has no one-shot entry, so "all" covers its full length.
        clear_entries("FDC", fdc_break_point, BREAK_COUNT);
    } else {
        set_fdc_entry(action);
    }
    fdc_update_break_flag();
}
