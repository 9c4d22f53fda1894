// The memories of both boards, and the ROM images that fill them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "bytes.h"
#include "range.h"

constexpr uint8_t OPEN_BUS = 0xFF;  ///< what is read where no chip answers

constexpr size_t ROM_VERSION_OFFSET = 0x79D7;  ///< the version digit in `main_rom`
constexpr size_t EXT_ROM_BANK_SIZE = 0x2000;
constexpr size_t EXT_RAM_BANK_SIZE = 0x8000;
constexpr int EXT_RAM_BANKS_PER_CARD = 4;
constexpr size_t JISHO_ROM_BANK_SIZE = 0x4000;
constexpr int JISHO_ROM_BANKS = 32;
constexpr size_t KANJI_LEVEL_SIZE = 0x20000;

/// Each address of `main_vram` is four bytes: the three planes and one that carries none.
enum { VRAM_PLANE_B, VRAM_PLANE_R, VRAM_PLANE_G };
constexpr size_t VRAM_ADDRESSES = 0x4000;
constexpr size_t VRAM_ADDRESS_BYTES = 4;

/// A font is two sets, the characters and the semigraphics, of 256 glyphs with a byte for each of 8 rows.
constexpr size_t FONT_SET_SIZE = 0x800;
using font_memory = std::array<uint8_t, 2 * FONT_SET_SIZE>;

inline std::array<uint8_t, 0x8000> main_rom;
inline std::array<uint8_t, 4 * EXT_ROM_BANK_SIZE> ext_rom;
inline std::array<uint8_t, 0x8000> n_basic_rom;
inline std::array<uint8_t, 0x8000> sub_memory;  ///< the disk unit's ROM twice, and its RAM from 4000h
inline std::array<uint8_t, 0x10000> main_ram;
inline std::array<uint8_t, 0x1000> high_ram;
alignas(64) inline std::array<uint8_t, VRAM_ADDRESSES * VRAM_ADDRESS_BYTES> main_vram;
inline std::array<uint8_t, 2 * KANJI_LEVEL_SIZE> kanji_rom;
inline std::array<uint8_t, 0x40000> adpcm_ram;
inline font_memory pcg_ram;
inline font_memory font_rom;
inline font_memory font_rom2;
inline font_memory font_rom3;

// Empty until a setting asks for them.
inline byte_vector ext_ram;
inline byte_vector jisho_rom;

inline const uint8_t* current_font = font_rom.data();  ///< what the text screen draws with
inline int font_loaded_bits = 0;                       ///< bit n: the font of type n came from a file
inline int kanji_rom_present = 0;

constexpr value_range EXTRAM_CARDS_RANGE{0, 16};
constexpr value_range FONT_TYPE_RANGE{0, 2};

inline std::string compatrom_file;  ///< one image in place of the BASIC and disk ROM files; empty for none
inline int extram_cards = 0;
inline int use_jisho_rom = 0;
inline int use_builtin_font = 0;
inline int use_pcg = 0;
inline int font_type = 0;

/// Loads all ROMs and clears the RAM. What no file supplies reads as FFh, which is no failure.
[[nodiscard]] bool memory_alloc();

/// Provides the extended RAM, dictionary ROM and ADPCM RAM that the settings ask for; the two RAMs are
/// wiped. The areas may move, so `main_board_init` must follow.
[[nodiscard]] bool memory_alloc_optional();
void memory_free();

/// Gives the PCG the glyphs of the standard font.
void memory_init_pcg();

/// Sets `current_font` by `use_pcg` and `font_type`.
void memory_select_font();

[[nodiscard]] bool statesave_memory();
[[nodiscard]] bool stateload_memory();
