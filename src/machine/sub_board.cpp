/*
 * Connects the second Z80 to its memory, the disk controller and the PIO, and keeps the controller
 * in step with that CPU. After sub_board_init has installed the callbacks, each sub_state_update
 * runs the controller for the states the CPU has counted, copies its request to the interrupt line
 * and sets the length of the next slice. The update also serves the window now and then, and stops
 * the CPU when another mode is requested.
 */
#include "machine/sub_board.h"

#include <cstdio>

#include "cpu/z80_state.h"
#include "cpu_driver.h"
#include "emu.h"
#include "host/event.h"
#include "machine/fdc.h"
#include "machine/intr.h"
#include "machine/main_memory.h"
#include "machine/memory.h"
#include "machine/pio.h"
#include "monitor/breakpoints.h"
#include "screen/screen.h"
#include "verbose.h"

namespace {

constexpr uint16_t RAM_START = 0x4000;
// Folds the upper 32 KB onto the lower: C123h becomes 4123h.
constexpr uint16_t ADDRESS_MASK = 0x7FFF;
constexpr int IDLE_SLICE = 999'999;

enum : uint8_t {
    PORT_DRIVE_MODE = 0xF4,
    PORT_PRINTER = 0xF7,
    PORT_MOTOR = 0xF8,           ///< written
    PORT_TERMINAL_COUNT = 0xF8,  ///< read
    PORT_FDC_STATUS = 0xFA,
    PORT_FDC_DATA = 0xFB,
    PORT_PIO_A = 0xFC,
    PORT_PIO_B = 0xFD,
    PORT_PIO_C = 0xFE,
    PORT_PIO_CONTROL = 0xFF,
};

int64_t sub_load_count = 0;

// The main CPU, whose frames serve the window, stands still during long disk work.
void keep_window_alive() {
    // Without the test for 0 the limit below would be 0 states, and the window would be served at
    // every update.
    if (sub_load_rate == 0 || cpu_timing == CPU_TIMING_PARALLEL) return;
    sub_load_count += sub_cpu.state_count;
    // The product needs 64 bits: with the largest rate, 65536, an int would overflow from 32768
    // states per frame on.
    if (sub_load_count < int64_t{sub_load_rate} * states_per_vsync) return;
    event_update();
    screen_vsync_refresh();
    sub_load_count = 0;
}

void sub_intr_clear() { fdc_intr_request = false; }

void sub_state_update() {
    // Runs before the line is set, so that a request raised here reaches the CPU in the very next
    // slice.
    const int next = fdc_run(sub_cpu.state_count);
    sub_cpu.intr_line = fdc_intr_request;
    keep_window_alive();
    sub_cpu.slice_length = next == FDC_NO_EVENT ? IDLE_SLICE : next;
    if (emu_get_request() != MODE_EXEC) z80_stop_run();
}

// The vector 0 is a NOP in IM 0: the interrupt only ends the firmware's HALT.
int sub_intr_ack() {
    // Only the line drops. The controller's request stays, so the next update raises the line
    // again unless the request has been cleared by then.
    sub_cpu.intr_line = 0;
    return fdc_intr_request ? 0 : Z80_NO_INTERRUPT;
}

// Saving and loading share this table, so the two cannot drift apart.
std::vector<state_table_entry> state_rows() {
    return z80_state_table({}, sub_cpu, {{STATE_TYPE_INT, &sub_load_rate, SUB_LOAD_RANGE}});
}

}  // namespace

uint8_t sub_fetch(uint16_t address) {
    if (memory_wait && address < RAM_START) ++sub_cpu.state_count;
    return sub_read(address);
}

uint8_t sub_read(uint16_t address) { return sub_memory[address & ADDRESS_MASK]; }

// Writes to ROM are dropped after folding: C123h is stored at 4123h, but 8123h folds to 0123h and
// is lost. The verbose message goes by the unfolded address, so it also reports C123h.
void sub_write(uint16_t address, uint8_t data) {
    if (verbose_io && (address < RAM_START || address > ADDRESS_MASK)) {
        std::printf("SUB Memory Write BAD %04x\n", address);
    }
    if ((address & ADDRESS_MASK) >= RAM_START) sub_memory[address & ADDRESS_MASK] = data;
}

// Every access of the controller ends the slice, so that it has caught up before the next instruction.
uint8_t sub_in(uint8_t port) {
    switch (port) {
        case PORT_TERMINAL_COUNT:
            z80_end_slice();
            fdc_terminal_count();
            return 0xFF;
        case PORT_FDC_STATUS: z80_end_slice(); return fdc_read_status();
        case PORT_FDC_DATA: z80_end_slice(); return fdc_read_data();
        case PORT_PIO_A: return pio_read_ab(PIO_SIDE_SUB, PIO_PORT_A);
        case PORT_PIO_B: return pio_read_ab(PIO_SIDE_SUB, PIO_PORT_B);
        case PORT_PIO_C: return pio_read_c(PIO_SIDE_SUB);
        default:
            if (verbose_io) std::printf("SUB IN        from undecoeded port %02XH\n", port);
            return 0xFF;
    }
}

void sub_out(uint8_t port, uint8_t data) {
    switch (port) {
        // These ports are accepted without effect, which keeps them out of the message for
        // undecoded ports.
        case PORT_DRIVE_MODE:
        case PORT_PRINTER:
        case PORT_MOTOR: break;
        case PORT_FDC_DATA:
            z80_end_slice();
            fdc_write_data(data);
            break;
        case PORT_PIO_A: pio_write_ab(PIO_SIDE_SUB, PIO_PORT_A, data); break;
        case PORT_PIO_B: pio_write_ab(PIO_SIDE_SUB, PIO_PORT_B, data); break;
        case PORT_PIO_C: pio_write_c(PIO_SIDE_SUB, data); break;
        case PORT_PIO_CONTROL: pio_write_control(PIO_SIDE_SUB, data); break;
        default:
            if (verbose_io) std::printf("SUB OUT data %02X to undecoeded port %02XH\n", data, port);
    }
}

void sub_board_init(board_init_kind kind) {
    if (kind == BOARD_INIT_AFTER_LOAD) {
        // No CPU reset here, since it would wipe the registers that were just loaded.
        fdc_resume();
    } else {
        z80_cpu_reset(sub_cpu);
        sub_intr_clear();
    }
    sub_set_accessors();
    sub_cpu.intr_update = sub_state_update;
    sub_cpu.intr_ack = sub_intr_ack;
    sub_cpu.halt_ends_slice = 1;
    // Must follow the reset, because it copies the pc that the CPU will start from.
    sub_cpu.last_pc = sub_cpu.pc;
    sub_cpu.reserved = 0;
}

bool statesave_sub() { return statesave_table("SUB ", state_rows()) == STATE_OK; }
bool stateload_sub() { return stateload_table("SUB ", state_rows()) == STATE_OK; }
