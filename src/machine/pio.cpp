/*
 * Models both 8255s as latches: a write stores in the writer's own port, and a read fetches from
 * the opposite port of the other side. Accesses that show a CPU waiting, or main-side changes of
 * port C, also affect scheduling: by switching CPUs or by starting a lockstep count, depending on
 * `cpu_timing`. Mismatched directions are reported when `verbose_pio` is set, but do not stop an
 * access.
 */
#include "machine/pio.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "cpu/z80.h"
#include "cpu_driver.h"
#include "state.h"
#include "verbose.h"

namespace {

// The mode word. A set direction bit makes its port an input.
constexpr uint8_t MODE_GROUP_A = 0x60;
constexpr uint8_t MODE_A_INPUT = 0x10;
constexpr uint8_t MODE_C_UPPER_INPUT = 0x08;
constexpr uint8_t MODE_GROUP_B = 0x04;
constexpr uint8_t MODE_B_INPUT = 0x02;
constexpr uint8_t MODE_C_LOWER_INPUT = 0x01;

// 91h: A and the lower half of C are inputs, B and the upper half of C are outputs, and both
// groups are in mode 0.
constexpr uint8_t RESET_MODE = PIO_MODE_WORD | MODE_A_INPUT | MODE_C_LOWER_INPUT;
constexpr uint8_t NIBBLE = 0x0F;

const char* side_name(pio_side side) { return side == PIO_SIDE_MAIN ? "M" : "S"; }

void warn(const char* what, pio_side side) {
    if (verbose_pio) std::printf("PIO %s : side = %s\n", what, side_name(side));
}

void warn(const char* what, pio_side side, pio_ab port) {
    if (verbose_pio) {
        std::printf("PIO %s : side = %s : port = %s\n", what, side_name(side),
                    port == PIO_PORT_A ? "A" : "B");
    }
}

// Other modes are just reported; `pio_set_mode` applies the direction bits in the same way for
// them.
void check_mode_0(const char* group, pio_side side, int mode) {
    if (verbose_pio && mode != 0) {
        std::printf("PIO mode %s not 0 : side = %s : mode = %d\n", group, side_name(side), mode);
    }
}

bool whole_c_is(int side, pio_direction type) {
    return pio_C[side][PIO_C_UPPER].type == type && pio_C[side][PIO_C_LOWER].type == type;
}

// An output half reads back its own latch. An input half sees the latch of the crossed half on the
// other side, whatever direction that one has.
uint8_t read_half(pio_side side, pio_half half) {
    const pio_port& own = pio_C[side][half];
    return own.type == PIO_OUTPUT ? own.data : pio_C[side ^ 1][half ^ 1].data;
}

// Flipping the selection is paired with a stop of the current run, so that the CPU loop gets
// control back.
void switch_cpus() {
    if (cpu_timing != CPU_TIMING_SWITCH) return;
    select_main_cpu ^= 1;
    z80_stop_run();
}

void start_lockstep(pio_side side) {
    // Accesses from the disk unit's side do not start a count.
    if (cpu_timing != CPU_TIMING_LOCKSTEP || side != PIO_SIDE_MAIN) return;
    dual_cpu_count = CPU_1_COUNT;
    z80_stop_run();
}

// The rows point at the live ports, so one list serves saving and loading. Both must build it in
// the same order: A and B of each side first, then the halves of C, whose data is limited to a
// nibble.
std::vector<state_table_entry> state_rows() {
    std::vector<state_table_entry> rows;
    for (auto* ports : {&pio_AB, &pio_C}) {
        const value_range data_range = ports == &pio_C ? value_range{0, NIBBLE} : BYTE_RANGE;
        for (auto& side : *ports) {
            for (pio_port& port : side) {
                rows.emplace_back(STATE_TYPE_INT, &port.type, FLAG_RANGE);
                rows.emplace_back(STATE_TYPE_INT, &port.exist);
                rows.emplace_back(STATE_TYPE_INT, &port.cont_f);
                rows.emplace_back(STATE_TYPE_BYTE, &port.data, data_range);
            }
        }
    }
    return rows;
}

}  // namespace

uint8_t pio_read_ab(pio_side side, pio_ab port) {
    // Flipping both indexes gives the crossed wiring: port A of the main side reads port B of the
    // disk unit.
    pio_port& source = pio_AB[side ^ 1][port ^ 1];
    if (source.type == PIO_INPUT) warn("AB READ PORT Mismatch", side, port);
    // Reading back an output returns before `exist` is touched, so a byte waiting from the other
    // side stays unread.
    if (const pio_port& own = pio_AB[side][port]; own.type == PIO_OUTPUT) {
        warn("Read from WRITE-PORT", side, port);
        return own.data;
    }
    // Reading uses up the mark but not the data. A second read with no write between them gets the
    // same byte again, and shows that the reader is polling.
    if (!std::exchange(source.exist, false)) {
        start_lockstep(side);
        warn("Read continuously", side, port);
    }
    return source.data;
}

void pio_write_ab(pio_side side, pio_ab port, uint8_t data) {
    pio_port& own = pio_AB[side][port];
    if (pio_AB[side ^ 1][port ^ 1].type == PIO_OUTPUT) warn("AB Write PORT Mismatch", side, port);
    if (own.type == PIO_INPUT) warn("Write to READ-PORT", side, port);
    // The mark still being set means that the other side has not read the last byte, which is now
    // overwritten.
    if (std::exchange(own.exist, true)) {
        start_lockstep(side);
        warn("Write continuously", side, port);
    }
    own.data = data;
}

uint8_t pio_read_c(pio_side side) {
    if (whole_c_is(side ^ 1, PIO_INPUT)) warn("C READ PORT Mismatch", side);
    if (whole_c_is(side, PIO_OUTPUT)) warn("C Read from WRITE-PORT", side);

    // A side that reads C is waiting for the other. Every second read keeps the thread, to act on the answer.
    bool& hands_over = pio_C[side][PIO_C_LOWER].cont_f;
    // `pio_set_mode` sets the flag, so the first read after a mode word hands over, the second
    // does not, and so on.
    if (hands_over) {
        switch_cpus();
        start_lockstep(side);
    }
    hands_over = !hands_over;
    return read_half(side, PIO_C_UPPER) << 4 | read_half(side, PIO_C_LOWER);
}

void pio_write_c(pio_side side, uint8_t data) {
    if (whole_c_is(side ^ 1, PIO_OUTPUT)) warn("C WRITE PORT Mismatch", side);
    if (whole_c_is(side, PIO_INPUT)) warn("C Write to READ-PORT", side);
    // Both halves are latched whatever their directions.
    pio_C[side][PIO_C_UPPER].data = data >> 4;
    pio_C[side][PIO_C_LOWER].data = data & NIBBLE;
    start_lockstep(side);
}

void pio_write_control(pio_side side, uint8_t data) {
    if (data & PIO_MODE_WORD) {
        pio_set_mode(side, data);
    } else {
        pio_set_c_bit(side, data);
    }
}

void pio_set_c_bit(pio_side side, uint8_t data) {
    // Bits 1-3 choose the bit and bit 0 is its new value: 0Dh sets bit 6, which is bit 2 of the
    // upper half, mask 04h.
    const int bit = data >> 1 & 7;
    const pio_half half = bit >= 4 ? PIO_C_UPPER : PIO_C_LOWER;
    pio_port& own = pio_C[side][half];
    if (pio_C[side ^ 1][half ^ 1].type == PIO_OUTPUT) warn("C Write PORT Mismatch", side);
    if (own.type == PIO_INPUT) warn("C Write to READ-PORT", side);
    const uint8_t mask = 1 << (bit & 3);
    own.data = data & 1 ? own.data | mask : own.data & ~mask;
    start_lockstep(side);
}

void pio_set_mode(pio_side side, uint8_t data) {
    check_mode_0("A & CH", side, (data & MODE_GROUP_A) >> 5);
    check_mode_0("B & CL", side, (data & MODE_GROUP_B) >> 2);
    const auto direction = [&](uint8_t bit) { return data & bit ? PIO_INPUT : PIO_OUTPUT; };
    // Each port is replaced whole, so a mode word also clears the latches and forgets unread
    // bytes.
    pio_AB[side][PIO_PORT_A] = {.type = direction(MODE_A_INPUT)};
    pio_AB[side][PIO_PORT_B] = {.type = direction(MODE_B_INPUT)};
    pio_C[side][PIO_C_UPPER] = {.type = direction(MODE_C_UPPER_INPUT), .cont_f = true};
    pio_C[side][PIO_C_LOWER] = {.type = direction(MODE_C_LOWER_INPUT), .cont_f = true};
}

void pio_reset() {
    pio_set_mode(PIO_SIDE_MAIN, RESET_MODE);
    pio_set_mode(PIO_SIDE_SUB, RESET_MODE);
}

bool statesave_pio() { return statesave_table("PIO ", state_rows()) == STATE_OK; }
bool stateload_pio() { return stateload_table("PIO ", state_rows()) == STATE_OK; }
