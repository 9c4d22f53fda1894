/*
 * Fills the fixed memories from separate ROM files, or from one combined image when
 * `compatrom_file` is set, and provides the optional memories that the settings ask for. Bytes
 * that no file gave read as FFh, so `memory_alloc` carries on without a ROM and returns false just
 * when an allocation fails. The kanji ROM has to be loaded before the fonts, which may take their
 * glyphs from it, and the fonts before the PCG, which copies the standard one. Loading a state
 * replaces the settings, provides the optional memories for them, and then fills the RAM.
 */
#include "machine/memory.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <new>
#include <optional>

#include "dir.h"
#include "file.h"
#include "filename.h"
#include "machine/builtin_font.h"
#include "machine/sound_board.h"
#include "platform/path.h"
#include "run.h"
#include "state.h"
#include "text.h"
#include "verbose.h"

namespace {

constexpr size_t SUB_ROM_2D_SIZE = 0x800;
constexpr size_t SUB_ROM_2HD_SIZE = 0x2000;
constexpr size_t SUB_RAM_START = 0x4000;
constexpr size_t EXT_RAM_CARD_SIZE = EXT_RAM_BANKS_PER_CARD * EXT_RAM_BANK_SIZE;
constexpr size_t JISHO_ROM_SIZE = JISHO_ROM_BANKS * JISHO_ROM_BANK_SIZE;
constexpr size_t KANJI_FONT_OFFSET = 0x1000;
constexpr size_t GLYPH_ROWS = 8;

// The combined image has the N-BASIC ROM in two pieces, and may end before the larger one.
constexpr size_t N_BASIC_HEAD_SIZE = 0x6000;
// Offsets in the image. With the sizes of the areas, a full image is 1C000h bytes long, of which
// 0A000h-0BFFFh are not read.
constexpr int64_t COMPAT_MAIN_ROM = 0x00000;
constexpr int64_t COMPAT_N_BASIC_TAIL = 0x08000;
constexpr int64_t COMPAT_EXT_ROM = 0x0C000;
constexpr int64_t COMPAT_SUB_ROM = 0x14000;
constexpr int64_t COMPAT_N_BASIC_HEAD = 0x16000;

/// Each is tried as it stands, and then in lower case.
using rom_names = std::initializer_list<std::string>;

/// The bytes that a ROM file gave; nothing when there was no file.
using rom_size = std::optional<size_t>;

enum rom_report {
    REPORT_OPEN_LINE,  ///< the caller finishes the line
    REPORT_WHOLE_LINE,
    REPORT_IF_FOUND,  ///< the caller finishes the line, if there is a file
};

void report(const std::string& text) {
    if (verbose_proc) std::fputs(text.c_str(), stdout);
}

// The first file that opens decides the result, even when it is short; later names are not tried
// after it. A path that cannot be built ends the whole search as if there were no file.
rom_size read_first_rom(rom_names names, byte_span area) {
    for (const std::string& upper : names) {
        for (const std::string& name : {upper, text_lower(upper)}) {
            const auto path = path_join(dir_get_rom(), name, FILENAME_BUILD_LIMIT);
            if (!path) return std::nullopt;
            if (const file_handle file = file_open(FILE_KIND_DATA, *path, "rb")) {
                report(text_format("  Found %-12s : Load...", name.c_str()));
                return file_read(file, area);
            }
        }
    }
    return std::nullopt;
}

// Loads a ROM and pads it: a file of 1800h bytes in an area of 2000h leaves FFh in the last 800h,
// and no file leaves FFh throughout. The result lets the caller tell a short or empty file from a
// missing one.
rom_size memory_load_rom(rom_names names, byte_span area, rom_report kind = REPORT_WHOLE_LINE) {
    const rom_size size = read_first_rom(names, area);
    std::ranges::fill(area.subspan(size.value_or(0)), OPEN_BUS);
    if (!size && kind != REPORT_IF_FOUND) report(text_format("  %-12s ... ", names.begin()->c_str()));
    if (kind == REPORT_WHOLE_LINE) report(!size ? "Not Found\n" : size == area.size() ? "OK\n" : "FAILED\n");
    return size;
}

/// Fills `area` with copies of its first `size` bytes.
void mirror(byte_span area, size_t size) {
    // Goes upwards a byte at a time on purpose, since the source overlaps the target: with 800h
    // bytes in an area of 2000h, the third and fourth copies are made from copies written by this
    // same loop.
    for (size_t i = size; i < area.size(); ++i) area[i] = area[i - size];
}

byte_span sub_rom() { return byte_span(sub_memory).first(SUB_ROM_2HD_SIZE); }
byte_span sub_ram() { return byte_span(sub_memory).subspan(SUB_RAM_START); }
// `ext_ram` must already hold this many cards; `provide_ext_ram` sees to that, or sets the count
// to 0.
byte_span ext_ram_cards() { return byte_span(ext_ram).first(extram_cards * EXT_RAM_CARD_SIZE); }

void load_sub_rom() {
    const rom_size size = memory_load_rom({"N88SUB.ROM", "DISK.ROM"}, sub_rom(), REPORT_OPEN_LINE);
    report(!size                      ? "Not Found\n"
           : size == SUB_ROM_2D_SIZE  ? "OK(2D-type)\n"
           : size == SUB_ROM_2HD_SIZE ? "OK(2HD-type)\n"
                                      : "FAILED\n");
    // A 2D-type ROM of 800h bytes appears four times in the 2000h area. A longer file is left as
    // it was read, with FFh after its end.
    if (size.value_or(0) <= SUB_ROM_2D_SIZE) mirror(sub_rom(), SUB_ROM_2D_SIZE);
}

void load_separate_roms() {
    memory_load_rom({"N88.ROM"}, main_rom);
    for (int bank = 0; bank < 4; ++bank) {
        memory_load_rom({text_format("N88EXT%d.ROM", bank), text_format("N88_%d.ROM", bank)},
                        byte_span(ext_rom).subspan(bank * EXT_ROM_BANK_SIZE, EXT_ROM_BANK_SIZE));
    }
    memory_load_rom({"N88N.ROM", "N80.ROM"}, n_basic_rom);
    load_sub_rom();
}

// A failed seek counts as no bytes read, so callers need to check the size alone.
size_t memory_read_compatrom(const file_handle& file, int64_t offset, byte_span area) {
    return file_seek(file, offset) ? file_read(file, area) : 0;
}

void load_compatrom() {
    const byte_span n_basic_head = byte_span(n_basic_rom).first(N_BASIC_HEAD_SIZE);
    const struct {
        int64_t offset;
        byte_span area;
    } required[] = {{COMPAT_MAIN_ROM, main_rom},
                    {COMPAT_EXT_ROM, ext_rom},
                    {COMPAT_N_BASIC_TAIL, byte_span(n_basic_rom).subspan(N_BASIC_HEAD_SIZE)},
                    {COMPAT_SUB_ROM, sub_rom()}};

    // The areas are wiped before the file is opened, so an image that is missing or too short
    // leaves FFh there and not the contents of an earlier load.
    std::ranges::fill(n_basic_head, OPEN_BUS);
    for (const auto& piece : required) std::ranges::fill(piece.area, OPEN_BUS);
    const file_handle file = file_open(FILE_KIND_DATA, compatrom_file, "rb");
    if (!file) return;

    bool whole = true;
    for (const auto& [offset, area] : required) {
        // `&=` does not short-circuit: the remaining pieces are still read after one has fallen
        // short.
        whole &= memory_read_compatrom(file, offset, area) == area.size();
    }
    // No value means that a required piece was incomplete, which reports a failure. Zero bytes
    // mean that the image ends before the head of N-BASIC, which is accepted; a part of the head
    // is not.
    const rom_size size = whole ? memory_read_compatrom(file, COMPAT_N_BASIC_HEAD, n_basic_head) : rom_size();
    report(size == 0U                  ? "OK (Without N-BASIC)\n"
           : size == N_BASIC_HEAD_SIZE ? "OK (With N-BASIC)\n"
                                       : "FAILED\n");
}

void load_kanji_roms() {
    const byte_span both(kanji_rom);
    // The flag depends on a complete first level alone, because the substitute font lies in that
    // half.
    kanji_rom_present =
        memory_load_rom({"N88KNJ1.ROM", "KANJI1.ROM"}, both.first(KANJI_LEVEL_SIZE)) == KANJI_LEVEL_SIZE;
    memory_load_rom({"N88KNJ2.ROM", "KANJI2.ROM"}, both.last(KANJI_LEVEL_SIZE));
}

/// A semigraphic character is 2 x 4 blocks: its low nibble is the left column from the top down, its high
/// nibble the right one.
void add_semigraphics(font_memory& font) {
    // Two rows share a block, so the shift goes up by one every second row. Character 12h has 12h
    // in rows 0-1, which lights the right half (0Fh), and 09h in rows 2-3, which lights the left
    // half (F0h).
    for (size_t i = 0; i < FONT_SET_SIZE; ++i) {
        const size_t blocks = (i / GLYPH_ROWS) >> (i % GLYPH_ROWS / 2);
        font[FONT_SET_SIZE + i] = ((blocks & 0x01) ? 0xF0 : 0) | ((blocks & 0x10) ? 0x0F : 0);
    }
}

void set_font(font_memory& font, byte_view characters) {
    std::ranges::copy(characters, font.begin());
    add_semigraphics(font);
}

// Accepts a file that fills the character set, and computes the semigraphics. On false
// `load_fonts` writes over whatever was read; the message already names that substitute, so
// `kanji_rom_present` must be settled by now.
bool load_standard_font() {
    const rom_size size =
        memory_load_rom({"FONT.ROM"}, byte_span(font_rom).first(FONT_SET_SIZE), REPORT_OPEN_LINE);
    if (size == FONT_SET_SIZE) {
        report("OK\n");
        add_semigraphics(font_rom);
        return true;
    }
    report(size ? "FAILED " : "Not Found ");
    report(kanji_rom_present ? "(Use KANJI-ROM font)\n" : "(Use built-in font)\n");
    return false;
}

// The size read tells the kind of file: 1000h bytes bring their own semigraphics, 800h bytes get
// computed ones. With another size the area holds a partial font, which the caller has to replace.
bool load_extra_font(const char* name, font_memory& font) {
    const rom_size size = memory_load_rom({name}, font, REPORT_IF_FOUND);
    if (size == font.size()) {
        report("OK(with semi-graphic-font)\n");
        return true;
    }
    if (size == FONT_SET_SIZE) {
        report("OK\n");
        add_semigraphics(font);
        return true;
    }
    if (size) report("FAILED\n");
    return false;
}

void load_fonts() {
    const bool from_files = !use_builtin_font;
    const bool first = from_files && load_standard_font();
    const bool second = from_files && load_extra_font("FONT2.ROM", font_rom2);
    const bool third = from_files && load_extra_font("FONT3.ROM", font_rom3);
    // The shifts bind tighter than `|`: standard and third font from files, but not the second,
    // give 1 | 0 | 4 = 5.
    font_loaded_bits = first | second << 1 | third << 2;

    const byte_view kanji_font = byte_view(kanji_rom).subspan(KANJI_FONT_OFFSET, FONT_SET_SIZE);
    // `use_builtin_font` rules out the kanji ROM as a source too, not just the font files.
    if (!first) set_font(font_rom, from_files && kanji_rom_present ? kanji_font : builtin_font_katakana());
    if (!second) set_font(font_rom2, builtin_font_hiragana());
    if (!third) font_rom3.fill(0);

    // Glyph 0 is blanked last, so that character 0 is empty in all three fonts whatever their
    // source.
    for (font_memory* font : {&font_rom, &font_rom2, &font_rom3}) std::fill_n(font->begin(), GLYPH_ROWS, 0);
}

// When `resize` throws, the vector keeps its old contents and size. When it succeeds the data may
// have moved, so pointers into it are stale.
bool grow(byte_vector& area, size_t size, const std::string& title) {
    report("Allocating memory for " + title + "...");
    try {
        area.resize(size);
    } catch (const std::bad_alloc&) {
        report("FAILED\n");
        return false;
    }
    report("OK\n");
    return true;
}

// The area grows but does not shrink: going from 4 cards to 2 keeps 512KB allocated and wipes the
// 256KB in use.
bool provide_ext_ram() {
    const size_t size = extram_cards * EXT_RAM_CARD_SIZE;
    if (ext_ram.size() < size && !grow(ext_ram, size, text_format("Extended RAM(%zuKB)", size / 1024))) {
        // With the count at 0, `ext_ram_cards` is empty and cannot reach past the end of the area
        // that was not enlarged.
        extram_cards = 0;
        return false;
    }
    std::ranges::fill(ext_ram_cards(), OPEN_BUS);
    return true;
}

bool provide_jisho_rom() {
    // A dictionary that was loaded once is kept until `memory_free`, even while the setting is
    // off. A missing file still leaves a full area of FFh, which counts as provided.
    if (!use_jisho_rom || !jisho_rom.empty()) return true;
    if (!grow(jisho_rom, JISHO_ROM_SIZE, "Jisho ROM")) return false;
    memory_load_rom({"N88JISHO.ROM", "JISYO.ROM"}, jisho_rom);
    return true;
}

// The ADPCM RAM is always there, so that no change of board can leave the sound without it. The host gives
// it pages only when it is first written.
bool adpcm_ram_in_use = false;

void provide_adpcm_ram() {
    if (sound_board != SOUND_BOARD_II) return;
    // The flag just keeps the message from being repeated; the RAM is wiped on each call with this
    // board.
    if (!adpcm_ram_in_use) report("Allocating memory for ADPCM RAM...OK\n");
    adpcm_ram_in_use = true;
    adpcm_ram.fill(OPEN_BUS);
}

const state_table_entry STATE_TABLE[] = {
    {STATE_TYPE_INT, &setver_value, BYTE_RANGE},
    {STATE_TYPE_INT, &extram_cards, EXTRAM_CARDS_RANGE},
    {STATE_TYPE_INT, &use_jisho_rom, FLAG_RANGE},
    {STATE_TYPE_INT, &use_pcg, FLAG_RANGE},
};

/// `transfer` is `statesave_block` or `stateload_block`.
template <class Transfer>
bool transfer_ram(Transfer transfer) {
    // Stops at the first block that fails. The optional blocks depend on `extram_cards`, which
    // comes with the table before them, and on `sound_board`, which is not in that table and so
    // has to match the saved state before a load.
    const auto block = [&](const char* tag, byte_span area) { return transfer(tag, area) == STATE_OK; };
    return block("MEM0", main_ram) && block("MEM1", high_ram) && block("MEM2", sub_ram()) &&
           block("MEM3", main_vram) && block("MEM4", pcg_ram) &&
           (sound_board != SOUND_BOARD_II || block("MEMA", adpcm_ram)) &&
           (extram_cards == 0 || block("MEMB", ext_ram_cards()));
}

}  // namespace

bool memory_alloc() {
    report("Allocating memory for standard ROM/RAM...OK\n");
    main_ram.fill(0);
    high_ram.fill(0);
    main_vram.fill(0);

    if (compatrom_file.empty()) {
        load_separate_roms();
    } else {
        load_compatrom();
    }
    // Repeats the finished 2000h of ROM at 2000h-3FFFh, so it has to follow the loading of either
    // kind.
    mirror(byte_span(sub_memory).first(SUB_RAM_START), SUB_ROM_2HD_SIZE);
    std::ranges::fill(sub_ram(), OPEN_BUS);

    load_kanji_roms();
    load_fonts();
    memory_init_pcg();
    return memory_alloc_optional();
}

bool memory_alloc_optional() {
    // Stops at the first failure: without the extended RAM the dictionary is not tried, and the
    // ADPCM RAM is not wiped.
    if (!provide_ext_ram() || !provide_jisho_rom()) return false;
    provide_adpcm_ram();
    return true;
}

void memory_free() {
    // Assigning an empty vector gives the storage back, which `clear` need not do. An empty
    // `jisho_rom` also makes the next request load it again.
    ext_ram = byte_vector();
    jisho_rom = byte_vector();
    adpcm_ram_in_use = false;
}

void memory_init_pcg() {
    pcg_ram = font_rom;
    memory_select_font();
}

void memory_select_font() {
    const font_memory* const fonts[] = {&font_rom, &font_rom2, &font_rom3};
    // The PCG takes precedence over `font_type`. With the PCG off, a type outside 0-2 leaves the
    // present font selected.
    if (use_pcg) {
        current_font = pcg_ram.data();
    } else if (FONT_TYPE_RANGE.contains(font_type)) {
        current_font = fonts[font_type]->data();
    }
}

bool statesave_memory() {
    // The digit is fetched from the ROM image just before saving, since the table stores the
    // variable.
    setver_value = main_rom[ROM_VERSION_OFFSET];
    return statesave_table("MEM ", STATE_TABLE) == STATE_OK && transfer_ram(statesave_block);
}

bool stateload_memory() {
    if (stateload_table("MEM ", STATE_TABLE) != STATE_OK) return false;
    // The saved digit replaces the one of the ROM loaded here. The optional memories are then
    // provided before any block is read, because providing them wipes the extended and the ADPCM
    // RAM.
    main_rom[ROM_VERSION_OFFSET] = setver_value;
    // The loaded settings outlive a failure further on, so their memory comes first.
    return memory_alloc_optional() && transfer_ram(stateload_block);
}
