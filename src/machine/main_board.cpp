/*
 * Brings the main board to a defined state at power-on, at reset and after a state load, and saves
 * and loads its "MAIN" table. The reset paths run through reset_devices, while the load path skips
 * it so that the loaded registers and latches survive. Both then meet in main_board_init, which
 * connects the CPU and rebuilds the memory maps from the latches. A successful stateload_main
 * therefore has to be followed by main_board_init with BOARD_INIT_AFTER_LOAD.
 */
#include "machine/main_board.h"

#include <vector>

#include "cpu/z80_state.h"
#include "machine/calendar.h"
#include "machine/cmt.h"
#include "machine/crtc.h"
#include "machine/intr.h"
#include "machine/keyboard.h"
#include "machine/main_io.h"
#include "machine/main_memory.h"
#include "machine/memory.h"
#include "machine/pio.h"
#include "machine/sio.h"
#include "machine/sound_board.h"
#include "media.h"
#include "monitor/breakpoints.h"
#include "screen/screen.h"
#include "state.h"

namespace {

// The switches that `boot_dipsw` sets, and those that follow the BASIC mode.
constexpr uint8_t DIPSW1_USER = 0x3E;
constexpr uint8_t DIPSW1_N88_BASIC = 0x01;
constexpr uint8_t DIPSW2_USER = 0x3F;
constexpr uint8_t DIPSW2_HIGH_SPEED = 0x40;
constexpr uint8_t DIPSW2_V1 = 0x80;

constexpr uint8_t BOOT_FROM_ROM_BIT = 0x08;
constexpr uint8_t CLOCK_4MHZ_BIT = 0x80;

// Turns the boot settings into the values that the ports return. BOOT_AUTO is -1 and counts as
// true here, so it sets the ROM bit just as 1 does. With boot_dipsw 391Ah and BASIC_V2, dipsw1
// becomes 1Ah | 01h = 1Bh and dipsw2 becomes 39h | 40h = 79h.
void read_switches() {
    rom_boot_bit = boot_from_rom ? BOOT_FROM_ROM_BIT : 0;
    port6e_value = boot_clock_4mhz ? CLOCK_4MHZ_BIT : 0;
    dipsw1 = boot_dipsw & DIPSW1_USER;
    dipsw2 = (boot_dipsw >> 8) & DIPSW2_USER;
    // For BASIC_AUTO the mode bits stay clear and highspeed_mode keeps the value it had before.
    if (boot_basic < BASIC_N || boot_basic > BASIC_V2) return;

    highspeed_mode = boot_basic == BASIC_V1H || boot_basic == BASIC_V2;
    if (boot_basic != BASIC_N) dipsw1 |= DIPSW1_N88_BASIC;
    if (boot_basic != BASIC_V2) dipsw2 |= DIPSW2_V1;
    if (highspeed_mode) dipsw2 |= DIPSW2_HIGH_SPEED;
}

// Must come after z80_cpu_reset or a load, because last_pc is copied from the pc that they leave
// behind.
void connect_cpu() {
    main_set_accessors();
    main_cpu.intr_update = intr_update;
    main_cpu.intr_ack = intr_ack;
    main_cpu.last_pc = main_cpu.pc;
    main_cpu.reserved = 0;
    main_cpu.halt_ends_slice = 0;
}

// Sets registers and latches without applying them to the address space. The maps depend on
// highspeed_mode from read_switches and on the latches from main_io_reset, so main_map_all has to
// run afterwards.
void reset_devices() {
    z80_cpu_reset(main_cpu);
    memory_init_pcg();
    sio_reset();
    intr_reset();
    crtc_reset();
    dmac_reset();
    calendar_reset();
    keyboard_mouse_serial_reset();
    sound_board_reset();
    pio_reset();
    read_switches();
    main_io_reset();
}

// The entries hold the addresses of the live variables, so the same table serves saving and
// loading. Values that become an index carry a range: vram_bank picks a byte among the planes, and
// jisho_rom_bank is multiplied by the bank size. The bank in ext_ram_bank has none, as it is
// compared with the fitted cards wherever it is used.
std::vector<state_table_entry> main_state_table() {
    const std::initializer_list<state_table_entry> before_cpu = {
        {STATE_TYPE_STR, &file_tapeload},
        {STATE_TYPE_STR, &file_tapesave},
        {STATE_TYPE_INT, &boot_basic, BOOT_BASIC_RANGE},
        {STATE_TYPE_INT, &boot_dipsw, BOOT_DIPSW_RANGE},
        {STATE_TYPE_INT, &boot_from_rom, BOOT_FROM_ROM_RANGE},
        {STATE_TYPE_INT, &boot_clock_4mhz},
        {STATE_TYPE_INT, &crt_15k, CRT_15K_RANGE},
    };
    const std::initializer_list<state_table_entry> after_cpu = {
        {STATE_TYPE_INT, &highspeed_mode, FLAG_RANGE},
        {STATE_TYPE_BYTE, &dipsw1},
        {STATE_TYPE_BYTE, &dipsw2},
        {STATE_TYPE_BYTE, &rom_boot_bit},
        {STATE_TYPE_INT, &vram_bank, {VRAM_PLANE_B, VRAM_BANK_MAIN}},
        {STATE_TYPE_BYTE, &port6e_value},
        {STATE_TYPE_BYTE, &port10_data},
        {STATE_TYPE_BYTE, &misc_ctrl},
        {STATE_TYPE_BYTE, &ALU1_ctrl},
        {STATE_TYPE_BYTE, &ALU2_ctrl},
        {STATE_TYPE_BYTE, &ctrl_signal},
        {STATE_TYPE_BYTE, &boot_baudrate},
        {STATE_TYPE_WORD, &window_offset},
        {STATE_TYPE_BYTE, &ext_rom_select},
        {STATE_TYPE_BYTE, &ext_ram_ctrl},
        {STATE_TYPE_BYTE, &ext_ram_bank},
        {STATE_TYPE_PAIR, &kanji1_addr},
        {STATE_TYPE_PAIR, &kanji2_addr},
        {STATE_TYPE_BYTE, &jisho_rom_bank, {0, JISHO_ROM_BANKS - 1}},
        {STATE_TYPE_BYTE, &jisho_rom_off},
        {STATE_TYPE_INT, &calendar_stop},
        {STATE_TYPE_CHAR, &calendar_stop_time[0]},
        {STATE_TYPE_CHAR, &calendar_stop_time[1], {0, 11}},
        {STATE_TYPE_CHAR, &calendar_stop_time[2], {1, 31}},
        {STATE_TYPE_CHAR, &calendar_stop_time[3], {0, 6}},
        {STATE_TYPE_CHAR, &calendar_stop_time[4], {0, 23}},
        {STATE_TYPE_CHAR, &calendar_stop_time[5], {0, 59}},
        {STATE_TYPE_CHAR, &calendar_stop_time[6], {0, 59}},
        {STATE_TYPE_INT, &cmt_speed, CMT_SPEED_RANGE},
        {STATE_TYPE_INT, &cmt_intr, FLAG_RANGE},
        {STATE_TYPE_INT, &cmt_wait, FLAG_RANGE},
        {STATE_TYPE_INT, &use_hsbasic, FLAG_RANGE},
        {STATE_TYPE_INT, &memory_wait},
        {STATE_TYPE_INT, &alu_latch},
        {STATE_TYPE_INT, &alu_compare_mask},
        {STATE_TYPE_INT, &pcg_data},
        {STATE_TYPE_INT, &pcg_addr},
        {STATE_TYPE_INT, &sio_mode_set, FLAG_RANGE},
        {STATE_TYPE_BYTE, &sio_mode},
        {STATE_TYPE_BYTE, &sio_command},
        {STATE_TYPE_INT, &sio_rx_ready, FLAG_RANGE},
        {STATE_TYPE_BYTE, &sio_rx_data},
        {STATE_TYPE_INT, &sio_xoff, FLAG_RANGE},
        {STATE_TYPE_INT, &sio_poll_count, {0, 1}},
        {STATE_TYPE_INT, &cmt_wait_count, COUNT_RANGE},
        {STATE_TYPE_INT, &cmt_held_byte, {CMT_NO_BYTE, 0xFF}},
        {STATE_TYPE_LONG, &cmt_read_count},
        {STATE_TYPE_CHAR, &calendar_reg[0]},
        {STATE_TYPE_CHAR, &calendar_reg[1]},
        {STATE_TYPE_CHAR, &calendar_reg[2]},
        {STATE_TYPE_CHAR, &calendar_reg[3]},
        {STATE_TYPE_CHAR, &calendar_reg[4]},
        {STATE_TYPE_CHAR, &calendar_reg[5]},
        {STATE_TYPE_CHAR, &calendar_reg[6], {0, 0x0F}},
        {STATE_TYPE_CHAR, &calendar_data_out, FLAG_RANGE},
        {STATE_TYPE_INT, &calendar_offset_sec},
    };
    return z80_state_table(before_cpu, main_cpu, after_cpu);
}

}  // namespace

// A plain reset leaves main_ram and the keyboard state alone; power-on renews both, and a load
// renews only the keyboard state.
void main_board_init(board_init_kind kind) {
    const bool after_load = kind == BOARD_INIT_AFTER_LOAD;
    if (kind == BOARD_INIT_POWER_ON) main_ram_init_pattern();
    if (kind != BOARD_INIT_RESET) keyboard_reset();
    if (after_load) {
        memory_select_font();
        intr_resume_sio();
    } else {
        reset_devices();
    }
    cmt_end_resume();

    connect_cpu();
    // Mapping waits until the latches are final, whether they came from a reset or from a load.
    main_map_all();
    crtc_update_text_display();
    screen_set_blink_period();
    if (after_load) sound_board_restore();
}

bool statesave_main() { return statesave_table("MAIN", main_state_table()) == STATE_OK; }

// On failure the tape is not prepared for resuming. On success main_board_init completes the
// resume through cmt_end_resume, so the load comes first.
bool stateload_main() {
    if (stateload_table("MAIN", main_state_table()) != STATE_OK) return false;
    cmt_prepare_resume();
    return true;
}
