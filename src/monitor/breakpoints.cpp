/*
 * Tests memory and port accesses against `break_point`, and on a hit prints a message and requests
 * monitor mode. Each accessor has a testing twin that wraps the plain one, and `install` chooses
 * between them separately for reads, writes, inputs and outputs. The choice is made from the list
 * at that moment, so `main_set_accessors` or `sub_set_accessors` must be called after that CPU's
 * entries change. PC and disk entries are stored in the same module but have no accessor here.
 */
#include "monitor/breakpoints.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "emu.h"
#include "machine/fdc.h"
#include "machine/main_board.h"
#include "machine/main_io.h"
#include "machine/main_memory.h"
#include "machine/sub_board.h"

namespace {

struct access_kind {
    break_kind tested;
    const char* text;
};

// Fetches are tested as reads, so a READ breakpoint also stops on an opcode fetched from its
// address; only the text differs.
constexpr access_kind ACCESS_FETCH{BP_READ, "FETCH from"};
constexpr access_kind ACCESS_READ{BP_READ, "READ from"};
constexpr access_kind ACCESS_WRITE{BP_WRITE, "WRITE to"};
constexpr access_kind ACCESS_IN{BP_IN, "IN from"};
constexpr access_kind ACCESS_OUT{BP_OUT, "OUT to"};

/// The number, from 1, of the first entry that the access hits. The monitor's own accesses hit none.
std::optional<int> find_hit(const break_list& list, break_kind kind, uint16_t address) {
    if (emu_get_mode() == MODE_MONITOR) return std::nullopt;
    // If two entries match the same access, only the lower number is reported.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].kind == kind && list[i].address == address) return i + 1;
    }
    return std::nullopt;
}

/// Follows the access, and hands its `data` on.
uint8_t test_main(const access_kind& access, uint16_t address, uint8_t data) {
    // As the access is already done, the message can show the data that was read or written. The
    // hit only requests the mode change, and the data still goes back to the CPU.
    if (const auto number = find_hit(break_point[BREAK_MAIN], access.tested, address)) {
        std::printf("*** Break at %04x *** ( MAIN - #%d [ %s %04XH , data = %02XH ]\n", main_cpu.pc, *number,
                    access.text, address, data);
        emu_request_mode(MODE_MONITOR);
    }
    return data;
}

/// Precedes the access, and hands its `address` on.
uint16_t test_sub(const access_kind& access, uint16_t address) {
    // The access has not happened yet, so the message has no data to show. It still takes place
    // after a hit, since the caller uses the returned address.
    if (const auto number = find_hit(break_point[BREAK_SUB], access.tested, address)) {
        std::printf("*** Break at %04x *** ( SUB[#%d] : %s %04x )\n", sub_cpu.pc, *number, access.text,
                    address);
        emu_request_mode(MODE_MONITOR);
    }
    return address;
}

// The plain fetch is an argument, so it is complete before `test_main` starts; the read and input
// twins rely on this too.
uint8_t main_fetch_brk(uint16_t address) { return test_main(ACCESS_FETCH, address, main_fetch(address)); }
uint8_t main_read_brk(uint16_t address) { return test_main(ACCESS_READ, address, main_read(address)); }
uint8_t main_in_brk(uint8_t port) { return test_main(ACCESS_IN, port, main_io_in(port)); }

void main_write_brk(uint16_t address, uint8_t data) {
    main_write(address, data);
    test_main(ACCESS_WRITE, address, data);
}

void main_out_brk(uint8_t port, uint8_t data) {
    main_io_out(port, data);
    test_main(ACCESS_OUT, port, data);
}

uint8_t sub_fetch_brk(uint16_t address) { return sub_fetch(test_sub(ACCESS_FETCH, address)); }
uint8_t sub_read_brk(uint16_t address) { return sub_read(test_sub(ACCESS_READ, address)); }
uint8_t sub_in_brk(uint8_t port) { return sub_in(test_sub(ACCESS_IN, port)); }
void sub_write_brk(uint16_t address, uint8_t data) { sub_write(test_sub(ACCESS_WRITE, address), data); }
void sub_out_brk(uint8_t port, uint8_t data) { sub_out(test_sub(ACCESS_OUT, port), data); }

struct accessor_set {
    decltype(z80_cpu::fetch) fetch;
    decltype(z80_cpu::mem_read) mem_read;
    decltype(z80_cpu::mem_write) mem_write;
    decltype(z80_cpu::io_read) io_read;
    decltype(z80_cpu::io_write) io_write;
};

constexpr accessor_set MAIN_PLAIN{main_fetch, main_read, main_write, main_io_in, main_io_out};
constexpr accessor_set MAIN_TESTING{main_fetch_brk, main_read_brk, main_write_brk, main_in_brk, main_out_brk};
constexpr accessor_set SUB_PLAIN{sub_fetch, sub_read, sub_write, sub_in, sub_out};
constexpr accessor_set SUB_TESTING{sub_fetch_brk, sub_read_brk, sub_write_brk, sub_in_brk, sub_out_brk};

void install(z80_cpu& cpu, const break_list& list, const accessor_set& plain, const accessor_set& testing,
             bool timed_fetch) {
    // One entry of a kind is enough to select the testing accessor for it. With a single WRITE
    // entry, only `mem_write` is the testing one, and the other accesses keep the plain functions.
    const auto set_for = [&](break_kind kind) -> const accessor_set& {
        return std::ranges::count(list, kind, &break_entry::kind) > 0 ? testing : plain;
    };
    cpu.mem_read = set_for(BP_READ).mem_read;
    // Stays plain whatever the list holds, so a peek never triggers a breakpoint.
    cpu.peek = plain.mem_read;
    // Without timing, a fetch goes through the read accessor, so `mem_read` must be set first. A
    // hit on such a fetch is then reported as "READ from".
    cpu.fetch = timed_fetch ? set_for(BP_READ).fetch : cpu.mem_read;
    cpu.mem_write = set_for(BP_WRITE).mem_write;
    cpu.io_read = set_for(BP_IN).io_read;
    cpu.io_write = set_for(BP_OUT).io_write;
}

}  // namespace

// Empties the one-shot entries as well. The CPU accessors stay as they were installed; testing
// ones simply find no match until they are chosen again.
void breakpoints_clear_all() {
    break_point = {};
    fdc_break_point = {};
    fdc_update_break_flag();
}

// Must also be called when `memory_wait` or `use_hsbasic` changes, because they are read only
// here. The sub CPU's fetch depends on `memory_wait` alone.
void main_set_accessors() {
    install(main_cpu, break_point[BREAK_MAIN], MAIN_PLAIN, MAIN_TESTING, memory_wait || use_hsbasic);
}

void sub_set_accessors() { install(sub_cpu, break_point[BREAK_SUB], SUB_PLAIN, SUB_TESTING, memory_wait); }
