/*
 * Decodes the main CPU's port reads and writes, and carries out those that belong to no separate
 * device. Two switches, main_io_out and main_io_in, either forward to a device, store a latch or
 * call a small helper. A helper whose latch shapes the address space stores it first and then
 * rebuilds the affected part of the memory map. Changes to the picture are passed on through
 * screen_full_redraw and screen_palette_dirty. Ports of sound hardware or RAM cards that are not
 * fitted ignore writes and read as OPEN_BUS.
 */
#include "machine/main_io.h"

#include <algorithm>
#include <cstdio>

#include "machine/calendar.h"
#include "machine/cmt.h"
#include "machine/crtc.h"
#include "machine/drive.h"
#include "machine/intr.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/main_memory.h"
#include "machine/memory.h"
#include "machine/pio.h"
#include "machine/printer.h"
#include "machine/sio.h"
#include "machine/sound_board.h"
#include "screen/screen.h"
#include "sound/sound.h"
#include "verbose.h"

namespace {

// Port 02h. The PCG replaces the characters from 80h on.
constexpr uint8_t PCG_WRITE = 0x10;
constexpr uint8_t PCG_FROM_ROM = 0x20;
// Character 80h at 8 bytes each starts at byte 400h.
constexpr size_t PCG_FIRST_BYTE = 0x400;
constexpr size_t PCG_BYTES = 0x400;

// Ports 54h-5Bh in the analog mode.
constexpr uint8_t PALETTE_GREEN_HALF = 0x40;
constexpr uint8_t PALETTE_BACKGROUND = 0x80;

/// Ports of devices that are not fitted. Software probes them, so they are not reported.
constexpr value_range VACANT_PORTS[] = {{0x90, 0xA3}, {0xB4, 0xB5}, {0xC1, 0xD8},
                                        {0xDC, 0xDF}, {0xF3, 0xF4}, {0xF8, 0xF8}};
// These are silent for writes only: read_undecoded does not consult this list.
constexpr value_range VACANT_OUT_PORTS[] = {{0x0C, 0x0F}, {0xE7, 0xE7}, {0xEA, 0xEB}};

bool is_among(std::span<const value_range> ranges, uint8_t port) {
    return std::ranges::any_of(ranges, [port](const value_range& range) { return range.contains(port); });
}

void set_low(uint16_t& word, uint8_t byte) { word = (word & 0xFF00) | byte; }
void set_high(uint16_t& word, uint8_t byte) { word = (word & 0x00FF) | byte << 8; }

/// Ports 6Eh and 6Fh came with the machines of ROM version 8.
bool has_setup_ports() { return main_rom[ROM_VERSION_OFFSET] >= '8'; }

// Each channel has an even address port and an odd counter port, so 64h and 65h both give channel
// 2.
int dmac_channel(uint8_t port) { return (port - 0x60) / 2; }

// The byte is only latched here. It reaches pcg_ram when port 02h is written with PCG_WRITE set.
void main_out_00(uint8_t data) {
    pcg_data = data;
    if (boot_basic != BASIC_N) cmt_direct_load();
}

// The control bits share the byte with the high address bits, and the modulo removes them from the
// offset. With 08h in the low byte, writing 14h makes pcg_addr 1408h and the offset 408h, where
// pcg_data is stored. Writing 34h copies that byte from font_rom instead.
void main_out_02(uint8_t data) {
    set_high(pcg_addr, data);
    const size_t offset = PCG_FIRST_BYTE + pcg_addr % PCG_BYTES;
    if (data & PCG_WRITE) pcg_ram[offset] = (data & PCG_FROM_ROM) ? font_rom[offset] : pcg_data;
}

// The old sys_ctrl is compared with the new data, so the latch must not be stored before both
// tests.
void write_sys_ctrl(uint8_t data) {
    if ((sys_ctrl ^ data) & SYS_80_COLUMNS) screen_full_redraw = true;
    // True only when the motor bit goes from set to clear.
    if (sys_ctrl & ~data & SYS_MOTOR) cmt_drop_byte();
    sys_ctrl = data;
    sio_set_timing();
}

// The latch has to be stored before the two map calls, which read GRPH_ALL_RAM and GRPH_N_BASIC
// from it.
void write_grph_ctrl(uint8_t data) {
    const uint8_t changed = grph_ctrl ^ data;
    if (changed & (GRPH_200_LINES | GRPH_VISIBLE | GRPH_COLOR)) screen_full_redraw = true;
    if (changed & GRPH_COLOR) screen_palette_dirty = true;
    grph_ctrl = data;
    crtc_update_text_display();
    main_map_low();
    main_map_window();
}

// The port bit masks while the stored bit enables, hence the inversion: data 80h stores 00h, and
// data 00h stores 80h. Ports 32h and AAh both end up here.
void write_sound_intr_mask(uint8_t data) {
    intr_sound_enable = ~data & MISC_SOUND_INTR_MASK;
    main_end_slice();
}

void write_misc_ctrl(uint8_t data) {
    if ((misc_ctrl ^ data) & MISC_ANALOG) screen_palette_dirty = screen_full_redraw = true;
    // Without the sound hardware at 44h and 45h, the mask bit is still latched in misc_ctrl but
    // does not touch intr_sound_enable.
    if (sound_port_mask & SOUND_PORTS_44_45) write_sound_intr_mask(data);
    misc_ctrl = data;
    // The low map takes the extension ROM bank from misc_ctrl, and the high map takes the high RAM
    // and ALU bits, so both are rebuilt after the store.
    main_map_low();
    main_map_high();
}

// Builds the mask that alu_read XORs with the planes. A plane whose bit is clear gets FFh, so that
// its clear dots count as matching; if only plane 1 has a clear bit, the mask is 0000FF00h.
void write_alu2_ctrl(uint8_t data) {
    ALU2_ctrl = data;
    alu_compare_mask = 0;
    for (const int plane : {VRAM_PLANE_B, VRAM_PLANE_R, VRAM_PLANE_G}) {
        if (!(data & 1 << plane)) alu_compare_mask |= 0xFF << (8 * plane);
    }
    // Enabling the ALU also gives up the selected plane, so main memory is what remains selected
    // once the ALU is turned off.
    if (data & ALU2_ENABLE) vram_bank = VRAM_BANK_MAIN;
    main_map_high();
}

// Most bits act on an edge, so writing the same value twice triggers nothing the second time. With
// ctrl_signal at 0Fh, writing 0Dh gives changed 02h, rising 00h and falling 02h, and only
// calendar_command runs. The latch is stored last, so the device calls still find the old value in
// ctrl_signal.
void main_out_40(uint8_t data) {
    const uint8_t changed = ctrl_signal ^ data;
    const uint8_t rising = changed & data;
    const uint8_t falling = changed & ~data;
    if (rising & CTRL_PRINTER_STROBE) printer_strobe();
    if (falling & CTRL_CALENDAR_STROBE) calendar_command();
    if (falling & CTRL_CALENDAR_CLOCK) calendar_shift();
    if (changed & (CTRL_BEEP | CTRL_SING)) sound_port_beep_write(data);
    if (changed & CTRL_MOUSE_STROBE) keyboard_mouse_strobe();
    ctrl_signal = data;
}

/// Bit 5 is the retrace: the odd phases.
uint8_t main_in_40() { return (ctrl_vrtc * 2 | calendar_data_out) << 4 | rom_boot_bit | crt_15k; }

void write_grph_pile(uint8_t data) {
    grph_pile = data;
    crtc_update_text_display();
    screen_full_redraw = true;
}

// Each plane's bit switches its component between 0 and full level; the higher bits of the byte
// are ignored.
palette_entry digital_color(uint8_t bits) {
    const auto level = [bits](int plane) -> uint8_t { return (bits & 1 << plane) ? PALETTE_LEVEL_MAX : 0; };
    return {level(VRAM_PLANE_B), level(VRAM_PLANE_R), level(VRAM_PLANE_G)};
}

// One write carries either green or the blue and red pair, and the rest of the colour passes
// through unchanged, so a full colour takes two writes. Data 15h sets blue 5 and red 2, and data
// 46h sets green 6.
palette_entry analog_color(palette_entry color, uint8_t data) {
    if (data & PALETTE_GREEN_HALF) {
        color.green = data & PALETTE_LEVEL_MAX;
    } else {
        color.blue = data & PALETTE_LEVEL_MAX;
        color.red = (data >> 3) & PALETTE_LEVEL_MAX;
    }
    return color;
}

// Rewriting an unchanged colour costs no redraw.
void set_color(palette_entry& entry, palette_entry color) {
    if (entry == color) return;
    entry = color;
    screen_palette_dirty = screen_full_redraw = true;
}

// In the analog mode, bit 7 on port 54h redirects the write to the background colour; on the other
// seven ports it has no effect. The current entry is passed to analog_color because only part of
// it is replaced.
void write_palette(int index, uint8_t data) {
    const bool analog = misc_ctrl & MISC_ANALOG;
    const bool background = analog && index == 0 && (data & PALETTE_BACKGROUND);
    palette_entry& entry = background ? vram_bg_palette : vram_palette[index];
    set_color(entry, analog ? analog_color(entry, data) : digital_color(data));
}

// The choice may not last: while misc_ctrl allows the ALU, main_map_high puts vram_bank back to
// VRAM_BANK_MAIN.
void select_vram_bank(int bank) {
    vram_bank = bank;
    main_map_high();
}

// The offset is 16 bits wide, so a step through port 78h from FF00h wraps to 0000h.
void move_window(uint16_t offset) {
    window_offset = offset;
    main_map_window();
}

void select_ext_rom(uint8_t data) {
    ext_rom_select = data;
    main_map_low();
}

// Without a card the write is dropped, and the latches keep the zeros from the reset.
void write_ext_ram_latch(uint8_t& latch, uint8_t value) {
    if (extram_cards == 0) return;
    latch = value;
    main_map_low();
}

void write_jisho_latch(uint8_t& latch, uint8_t value) {
    if (!use_jisho_rom) return;
    latch = value;
    main_map_high();
}

void write_baudrate(uint8_t data) {
    if (has_setup_ports()) boot_baudrate = data;
}

// Lets the ports at 44h-47h and at A8h-ADh share handlers, each group answering only if its bit is
// in sound_port_mask.
void write_sound(int ports, void (*handler)(uint8_t), uint8_t data) {
    if (sound_port_mask & ports) handler(data);
}

bool sound_answers(int ports) { return sound_port_mask & ports; }

// Reading any row also clears disk_changed, so this read has a side effect.
uint8_t read_keys(int row) {
    disk_changed = 0;
    return key_scan[row];
}

// Only reports, and only with verbose_io; the write changes no state.
void write_undecoded(uint8_t port, uint8_t data) {
    if (verbose_io && !is_among(VACANT_PORTS, port) && !is_among(VACANT_OUT_PORTS, port)) {
        std::printf("OUT data %02X to undecoeded port %02XH\n", data, port);
    }
}

uint8_t read_undecoded(uint8_t port) {
    if (verbose_io && !is_among(VACANT_PORTS, port)) {
        std::printf("IN        from undecoeded port %02XH\n", port);
    }
    return OPEN_BUS;
}

}  // namespace

// Register pairs such as E8h and E9h may be written in either order, since set_low and set_high
// each keep the other half.
void main_io_out(uint8_t port, uint8_t data) {
    switch (port) {
        case 0x00: main_out_00(data); break;
        case 0x01: set_low(pcg_addr, data); break;
        case 0x02: main_out_02(data); break;
        case 0x10: port10_data = data; break;
        case 0x20: sio_out_data(data); break;
        case 0x21: sio_out_command(data); break;
        case 0x30: write_sys_ctrl(data); break;
        case 0x31: write_grph_ctrl(data); break;
        case 0x32: write_misc_ctrl(data); break;
        case 0x34: ALU1_ctrl = data; break;
        case 0x35: write_alu2_ctrl(data); break;
        case 0x40: main_out_40(data); break;
        case 0x44: write_sound(SOUND_PORTS_44_45, sound_out_44, data); break;
        case 0x45: write_sound(SOUND_PORTS_44_45, sound_out_45, data); break;
        case 0x46: write_sound(SOUND_PORTS_46_47, sound_out_46, data); break;
        case 0x47: write_sound(SOUND_PORTS_46_47, sound_out_47, data); break;
        case 0x50: crtc_write_parameter(data); break;
        case 0x51: crtc_write_command(data); break;
        case 0x52: set_color(vram_bg_palette, digital_color(data)); break;
        case 0x53: write_grph_pile(data); break;
        case 0x54:
        case 0x55:
        case 0x56:
        case 0x57:
        case 0x58:
        case 0x59:
        case 0x5A:
        case 0x5B: write_palette(port - 0x54, data); break;
        case 0x5C:
        case 0x5D:
        case 0x5E:
        case 0x5F: select_vram_bank(port - 0x5C); break;
        case 0x60:
        case 0x62:
        case 0x64:
        case 0x66: dmac_write_address(dmac_channel(port), data); break;
        case 0x61:
        case 0x63:
        case 0x65:
        case 0x67: dmac_write_counter(dmac_channel(port), data); break;
        case 0x68: dmac_write_mode(data); break;
        case 0x6F: write_baudrate(data); break;
        case 0x70: move_window(data << 8); break;
        case 0x71: select_ext_rom(data); break;
        case 0x78: move_window(window_offset + 0x100); break;
        case 0xA8: write_sound(SOUND_PORTS_A8_AD, sound_out_44, data); break;
        case 0xA9: write_sound(SOUND_PORTS_A8_AD, sound_out_45, data); break;
        case 0xAA: write_sound(SOUND_PORTS_A8_AD, write_sound_intr_mask, data); break;
        case 0xAC: write_sound(SOUND_PORTS_A8_AD, sound_out_46, data); break;
        case 0xAD: write_sound(SOUND_PORTS_A8_AD, sound_out_47, data); break;
        // Only the two enable bits are kept, which the read of E2h relies on when it inverts the
        // latch.
        case 0xE2: write_ext_ram_latch(ext_ram_ctrl, data & (EXT_RAM_READ | EXT_RAM_WRITE)); break;
        case 0xE3: write_ext_ram_latch(ext_ram_bank, data); break;
        case 0xE4: intr_write_level(data); break;
        case 0xE6: intr_write_enables(data); break;
        case 0xE8: set_low(kanji1_addr, data); break;
        case 0xE9: set_high(kanji1_addr, data); break;
        case 0xEC: set_low(kanji2_addr, data); break;
        case 0xED: set_high(kanji2_addr, data); break;
        // The modulo keeps the bank within the ROM, as main_map_high multiplies it into an index
        // without a check.
        case 0xF0: write_jisho_latch(jisho_rom_bank, data % JISHO_ROM_BANKS); break;
        case 0xF1: write_jisho_latch(jisho_rom_off, data & 1); break;
        case 0xFC: pio_write_ab(PIO_SIDE_MAIN, PIO_PORT_A, data); break;
        case 0xFD: pio_write_ab(PIO_SIDE_MAIN, PIO_PORT_B, data); break;
        case 0xFE: pio_write_c(PIO_SIDE_MAIN, data); break;
        case 0xFF: pio_write_control(PIO_SIDE_MAIN, data); break;
        default: write_undecoded(port, data); break;
    }
}

// The keyboard rows are handled before the switch because they occupy the lowest port numbers as
// one run.
uint8_t main_io_in(uint8_t port) {
    if (port < KEY_ROWS) return read_keys(port);
    switch (port) {
        case 0x20: return sio_in_data();
        case 0x21: return sio_in_status();
        case 0x30: return dipsw1 | 0xC0;
        case 0x31: return dipsw2;
        case 0x32: return misc_ctrl;
        // The constant forces bits 2, 6 and 7 to ones. It hides what phases above 1 shift into bit
        // 6, so only the odd or even phase shows, in bit 5.
        case 0x40: return main_in_40() | 0xC4;
        case 0x44: return sound_answers(SOUND_PORTS_44_45) ? sound_in_44() : OPEN_BUS;
        case 0x45: return sound_answers(SOUND_PORTS_44_45) ? sound_in_45(false) : OPEN_BUS;
        case 0x46: return sound_answers(SOUND_PORTS_46_47) ? sound_in_46() : OPEN_BUS;
        case 0x47: return sound_answers(SOUND_PORTS_46_47) ? sound_in_47() : OPEN_BUS;
        case 0x50: return crtc_read_parameter();
        case 0x51: return crtc_read_status();
        // Bank 1 reads as FAh. The main bank's own bit 3 is already among the fixed ones, so it
        // reads as F8h with all three plane bits clear.
        case 0x5C: return 1 << vram_bank | 0xF8;
        case 0x60:
        case 0x62:
        case 0x64:
        case 0x66: return dmac_read_address(dmac_channel(port));
        case 0x61:
        case 0x63:
        case 0x65:
        case 0x67: return dmac_read_counter(dmac_channel(port));
        case 0x68: return dmac_read_status();
        case 0x6E: return has_setup_ports() ? port6e_value | 0x10 : OPEN_BUS;
        case 0x6F: return has_setup_ports() ? boot_baudrate | 0xF0 : OPEN_BUS;
        case 0x70: return window_offset >> 8;
        case 0x71: return ext_rom_select;
        case 0xA8: return sound_answers(SOUND_PORTS_A8_AD) ? sound_in_44() : OPEN_BUS;
        case 0xA9: return sound_answers(SOUND_PORTS_A8_AD) ? sound_in_45(true) : OPEN_BUS;
        // Bit 7 alone carries information: FFh when the interrupt is enabled, 7Fh when it is
        // masked.
        case 0xAA: return sound_answers(SOUND_PORTS_A8_AD) ? intr_sound_enable | 0x7F : OPEN_BUS;
        case 0xAC: return sound_answers(SOUND_PORTS_A8_AD) ? sound_in_46() : OPEN_BUS;
        case 0xAD: return sound_answers(SOUND_PORTS_A8_AD) ? sound_in_47() : OPEN_BUS;
        // The enables read back inverted: with only EXT_RAM_READ set the result is FEh, with both
        // set EEh, and with neither FFh.
        case 0xE2: return extram_cards > 0 ? ~ext_ram_ctrl | 0xEE : OPEN_BUS;
        // A bank beyond the fitted cards reads as OPEN_BUS, and without cards the comparison fails
        // for every bank.
        case 0xE3: return ext_ram_bank < extram_cards * EXT_RAM_BANKS_PER_CARD ? ext_ram_bank : OPEN_BUS;
        // Each address covers two bytes, and the lower port returns the odd one. The product is
        // computed as an int, so address FFFFh reaches byte 1FFFFh without wrapping.
        case 0xE8: return kanji_rom[kanji1_addr * 2 + 1];
        case 0xE9: return kanji_rom[kanji1_addr * 2];
        case 0xEC: return kanji_rom[KANJI_LEVEL_SIZE + kanji2_addr * 2 + 1];
        case 0xED: return kanji_rom[KANJI_LEVEL_SIZE + kanji2_addr * 2];
        case 0xFC: return pio_read_ab(PIO_SIDE_MAIN, PIO_PORT_A);
        case 0xFD: return pio_read_ab(PIO_SIDE_MAIN, PIO_PORT_B);
        case 0xFE: return pio_read_c(PIO_SIDE_MAIN);
        default: return read_undecoded(port);
    }
}

// Assigns the latches directly and rebuilds no map, so the caller must do that. The PCG and kanji
// addresses, pcg_data and port10_data keep their values.
void main_io_reset() {
    sys_ctrl = SYS_RS232C | SYS_TAPE_1200_BAUD | SYS_80_COLUMNS;
    grph_ctrl = GRPH_25_ROWS | GRPH_COLOR | GRPH_200_LINES;
    misc_ctrl = MISC_SOUND_INTR_MASK | MISC_HIGH_RAM;
    ALU1_ctrl = 0x77;
    ALU2_ctrl = 0;
    // The strobe and clock bits start set, so the first write that clears the calendar's strobe or
    // clock counts as a falling edge.
    ctrl_signal = 0x0F;
    grph_pile = 0;
    vram_bg_palette = {};
    // Each index becomes its own digital colour, one bit per plane.
    for (size_t i = 0; i < vram_palette.size(); ++i) vram_palette[i] = digital_color(i);

    vram_bank = VRAM_BANK_MAIN;
    window_offset = 0;
    // This sets EXT_ROM_OFF, so the main ROM is visible up to the text window.
    ext_rom_select = 0xFF;
    ext_ram_ctrl = 0;
    ext_ram_bank = 0;
    jisho_rom_off = 1;
    jisho_rom_bank = 0;
}
