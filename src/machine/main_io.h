// The main CPU's ports, and the latches behind those that belong to no device of their own.
#pragma once

#include <array>
#include <cstdint>

// Port 30h, `sys_ctrl`.
constexpr uint8_t SYS_80_COLUMNS = 0x01;
constexpr uint8_t SYS_MOTOR = 0x08;
constexpr uint8_t SYS_TAPE_1200_BAUD = 0x10;
constexpr uint8_t SYS_RS232C = 0x20;  ///< the USART serves the serial line, not the tape

// Port 31h, `grph_ctrl`.
constexpr uint8_t GRPH_200_LINES = 0x01;
constexpr uint8_t GRPH_ALL_RAM = 0x02;
constexpr uint8_t GRPH_N_BASIC = 0x04;
constexpr uint8_t GRPH_VISIBLE = 0x08;
constexpr uint8_t GRPH_COLOR = 0x10;
constexpr uint8_t GRPH_25_ROWS = 0x20;

// Port 32h, `misc_ctrl`.
constexpr uint8_t MISC_EXT_ROM_BANK = 0x03;
constexpr uint8_t MISC_HIGH_RAM = 0x10;
constexpr uint8_t MISC_ANALOG = 0x20;
constexpr uint8_t MISC_ALU_ALLOWED = 0x40;
constexpr uint8_t MISC_SOUND_INTR_MASK = 0x80;

// Port 35h, `ALU2_ctrl`.
constexpr uint8_t ALU2_WRITE_MODE = 0x30;
constexpr uint8_t ALU2_WRITE_LOGIC = 0x00;
constexpr uint8_t ALU2_WRITE_COPY = 0x10;
constexpr uint8_t ALU2_WRITE_R_TO_B = 0x20;
constexpr uint8_t ALU2_WRITE_B_TO_R = 0x30;
constexpr uint8_t ALU2_ENABLE = 0x80;

// Port 40h, `ctrl_signal`.
constexpr uint8_t CTRL_PRINTER_STROBE = 0x01;
constexpr uint8_t CTRL_CALENDAR_STROBE = 0x02;
constexpr uint8_t CTRL_CALENDAR_CLOCK = 0x04;
constexpr uint8_t CTRL_BEEP = 0x20;
constexpr uint8_t CTRL_MOUSE_STROBE = 0x40;
constexpr uint8_t CTRL_SING = 0x80;

// Port 53h, `grph_pile`: a set bit hides the layer.
constexpr uint8_t PILE_HIDE_TEXT = 0x01;
constexpr uint8_t PILE_HIDE_B = 0x02;
constexpr uint8_t PILE_HIDE_R = 0x04;
constexpr uint8_t PILE_HIDE_G = 0x08;

// Ports 5Ch-5Fh, `vram_bank`: a plane, or this.
constexpr int VRAM_BANK_MAIN = 3;

// Port 71h, `ext_rom_select`.
constexpr uint8_t EXT_ROM_OFF = 0x01;

// Port E2h, `ext_ram_ctrl`.
constexpr uint8_t EXT_RAM_READ = 0x01;
constexpr uint8_t EXT_RAM_WRITE = 0x10;

constexpr uint8_t PALETTE_LEVEL_MAX = 7;

struct palette_entry {
    uint8_t blue = 0;
    uint8_t red = 0;
    uint8_t green = 0;

    bool operator==(const palette_entry&) const = default;
};

inline uint8_t port10_data = 0;  ///< the printer's data, and the calendar's command and data bit
inline uint8_t sys_ctrl = 0;
inline uint8_t grph_ctrl = 0;
inline uint8_t misc_ctrl = 0;
inline uint8_t ALU1_ctrl = 0;
inline uint8_t ALU2_ctrl = 0;
inline uint8_t ctrl_signal = 0;
inline uint8_t grph_pile = 0;
inline palette_entry vram_bg_palette;
inline std::array<palette_entry, 8> vram_palette;

inline int vram_bank = VRAM_BANK_MAIN;
inline uint16_t window_offset = 0;
inline uint8_t ext_rom_select = 0;
inline uint8_t ext_ram_ctrl = 0;
inline uint8_t ext_ram_bank = 0;
inline uint8_t jisho_rom_bank = 0;
inline uint8_t jisho_rom_off = 1;

inline uint8_t pcg_data = 0;
inline uint16_t pcg_addr = 0;
inline uint16_t kanji1_addr = 0;
inline uint16_t kanji2_addr = 0;

// The switches on the board, as the last reset found them.
inline uint8_t dipsw1 = 0;
inline uint8_t dipsw2 = 0;
inline uint8_t rom_boot_bit = 0;
inline uint8_t port6e_value = 0;

uint8_t main_io_in(uint8_t port);
void main_io_out(uint8_t port, uint8_t data);

/// The latches' values after a reset.
void main_io_reset();
