/*
 * Prints the state of the emulated machine to standard output: keys, palette, CRTC and DMA
 * controller, the ports between the two boards, the memory map and the mixer levels. Apart from
 * the mixer levels, which the sound code lists itself, the values are read from the machine's
 * global variables at the moment of the call. Small helpers split registers into bit fields and
 * look up their meaning in tables indexed by the raw field, so a table needs an entry for every
 * value its field can hold. The memory map is worked out here from the control registers, and has
 * to be changed together with the banking rules it mirrors.
 */
#include "monitor/listings.h"

#include <cstdio>
#include <string>

#include "machine/crtc.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/main_io.h"
#include "machine/memory.h"
#include "machine/pio.h"
#include "monitor/stream.h"
#include "sound/sound.h"
#include "text.h"

namespace {

// Port of the first palette entry; the others follow one by one, so entry 3 is at port 57.
constexpr int FIRST_PALETTE_PORT = 0x54;

constexpr const char* DMA_MODES[] = {"(burst)", "(character)"};
constexpr const char* BLINK_TIMES[] = {"(x3)", "(x1.5)", "(x1)", "(x0.75)"};
constexpr const char* LINE_SKIPS[] = {"(normal)", "(skip)"};
constexpr const char* CURSOR_TYPES[] = {"(noblink, underline)", "(blink, underline)", "(noblink, block)",
                                        "(blink, block)"};
// The empty texts stand for values without a remark. They must stay, as the three-bit field is the
// index.
constexpr const char* VERTICAL_RETRACES[] = {"", "(400line, 20row)", "(400line, 25row)", "",
                                             "", "(200line, 20row)", "(200line, 25row)", ""};
constexpr const char* ATTRIBUTE_TYPES[] = {"(mono, sepatare, o)",
                                           "(no-attr, x)",
                                           "(color, sepatare, o)",
                                           "(forbid)",
                                           "(mono, mixed, o)",
                                           "(mono, mixed, x)",
                                           "(forbid)",
                                           "(forbid)"};
constexpr const char* DMAC_TRANSFERS[] = {"Verify", "Write", "Read", "BAD"};

void print_key_rows(const char* name, const char* comment, byte_view rows) {
    std::printf("  %-23s %-15s", name, comment);
    for (const uint8_t row : rows) std::printf("%02X ", row);
    std::printf("\n");
}

void print_color(const char* label, const std::string& port, const palette_entry& color) {
    std::printf("  %-23s %-15sG:R:B = %01X:%01X:%01X\n", label, port.c_str(), color.green, color.red,
                color.blue);
}

// The labels of rows 2 and 3 are no names of entries: together they form a note beside the list
// that tells whether the palette is analog or digital.
const char* palette_label(size_t row) {
    switch (row) {
        case 0: return "vram_palette";
        case 2: return "    [Pal-mode is   ]";
        case 3: return misc_ctrl & MISC_ANALOG ? "    [      *Analog*]" : "    [     *Digital*]";
        default: return "";
    }
}

void print_crtc_switch(const char* label, int on) { std::printf("    %-38s%s\n", label, on ? "Yes" : "No"); }

void print_crtc_state() {
    print_crtc_switch("CRTC active", crtc_active);
    std::printf("    %-38s%02x\n", "Interrupt mask", crtc_intr_mask);
    print_crtc_switch("Reverse", crtc_reverse);
    print_crtc_switch("Line Skip", crtc_skip_line);
    std::printf("    %-38s%02XH(%d) , %02XH(%d)\n", "Cursor position[X,Y]", crtc_cursor_x, crtc_cursor_x,
                crtc_cursor_y, crtc_cursor_y);
}

// Takes the raw field, while the listing prints it with 2 added: a field of 24 appears as 26 with
// the remark "(400line)".
const char* horizontal_retrace_text(int field) {
    if (field <= 3) return "(forbid)";
    if (field == 24) return "(400line)";
    return field == 30 ? "(200line)" : "";
}

/// Begins the lines of a format byte, and returns it.
int print_format_byte(int index) {
    std::printf("    Format[%d] %02XH  ", index, crtc_format[index]);
    return crtc_format[index];
}

// Continues the line that print_format_byte began. A null `meaning` leaves out the remark and the
// space before it.
void print_first_field(const char* label, int value, const char* meaning) {
    std::printf("%-23s%2d%s%s\n", label, value, meaning ? " " : "", meaning ? meaning : "");
}

void print_next_field(const char* label, int value, const char* meaning = nullptr) {
    // 19 blanks are the width of what print_format_byte prints for an index of one digit, so the
    // fields of a byte line up.
    std::printf("%19s", "");
    print_first_field(label, value, meaning);
}

// Decodes the five format bytes; the letters in the labels show which bits a field takes. Sizes
// are stored reduced and printed in full: a first byte of 0xCE is DMA mode 1 and 0x4E + 2 = 80
// characters per line.
void print_crtc_format() {
    int byte = print_format_byte(0);
    print_first_field("C-------:DMA mode", byte >> 7, DMA_MODES[byte >> 7]);
    print_next_field("-HHHHHHH:chars/line", (byte & 0x7F) + 2);

    byte = print_format_byte(1);
    print_first_field("BB------:blink time", byte >> 6, BLINK_TIMES[byte >> 6]);
    print_next_field("--LLLLLL:lines/screen", (byte & 0x3F) + 1);

    byte = print_format_byte(2);
    print_first_field("S-------:skip line", byte >> 7, LINE_SKIPS[byte >> 7]);
    print_next_field("-CC-----:cursor type", byte >> 5 & 3, CURSOR_TYPES[byte >> 5 & 3]);
    print_next_field("---RRRRR:lines/char", (byte & 0x1F) + 1);

    byte = print_format_byte(3);
    // The table is indexed with the raw field, not with the printed value. For 0xBE the field is
    // 5, printed as 6 with "(200line, 20row)".
    print_first_field("VVV-----:v wide(line)", (byte >> 5) + 1, VERTICAL_RETRACES[byte >> 5]);
    print_next_field("---ZZZZZ:h wide(char)", (byte & 0x1F) + 2, horizontal_retrace_text(byte & 0x1F));

    byte = print_format_byte(4);
    print_first_field("TTT-----:attr type", byte >> 5, ATTRIBUTE_TYPES[byte >> 5]);
    print_next_field("---AAAAA:attr size", (byte & 0x1F) + 1);
}

void print_dmac() {
    for (size_t channel = 0; channel < dmac_address.size(); ++channel) {
        // The upper two bits hold the kind of transfer and the lower 14 the count: 0x8123 is
        // printed as +0123H, "Read".
        const uint16_t counter = dmac_counter[channel];
        std::printf("  %-23s Ch.%zu%-11s %04XH .. +%04XH, %s\n", channel == 0 ? "  DMAC addr/cntr/mode" : "",
                    channel, "", dmac_address[channel], counter & 0x3FFF, DMAC_TRANSFERS[counter >> 14]);
    }
    std::printf("  %-23s %-15s %02X (%s)\n", "", "Mode", dmac_mode, monitor_binary(dmac_mode).c_str());
}

const char* text_display_name() {
    if (text_display == TEXT_DISABLE) return "TEXT_DISABLE";
    return text_display == TEXT_ENABLE ? "TEXT_ENABLE" : "TEXT_ATTR_ONLY";
}

const char* direction_mark(const pio_port& port) { return port.type == PIO_INPUT ? "R" : "W"; }
const char* exist_mark(const pio_port& port) { return port.exist ? "*" : "-"; }
int data_of(const pio_port& port) { return port.data; }
int handover_of(const pio_port& port) { return port.cont_f; }

/// One line of the drawing, with the same field of the main board's port and of the disk unit's.
template <class Field>
void print_pio_line(const char* format, const decltype(pio_AB)& ports, int index, Field field) {
    // The format needs two conversions of the type that `field` returns: "%s" for the marks, a
    // number for data and handover.
    std::printf(format, field(ports[PIO_SIDE_MAIN][index]), field(ports[PIO_SIDE_SUB][index]));
}

/// The memories that an area reads from and writes to.
struct mapping {
    const char* read;
    const char* write;
};

constexpr mapping both(const char* name) { return {name, name}; }

// Without cards the count is 0, so no bank passes the test in ext_ram_serves and the map shows no
// extension RAM.
int ext_ram_bank_count() { return extram_cards * EXT_RAM_BANKS_PER_CARD; }
// Reading and writing are switched by separate bits, so extension RAM can serve one of them while
// the other goes elsewhere.
bool ext_ram_serves(uint8_t direction) {
    return ext_ram_ctrl & direction && ext_ram_bank < ext_ram_bank_count();
}

// The order of the tests is the order of precedence: extension RAM hides everything else, then
// come all-RAM mode, the N ROM and last the extension or main ROM. Writes depend on the extension
// RAM alone, so with a ROM selected for reading they still go to RAM.
mapping low_mapping(bool has_ext_rom) {
    const char* write = ext_ram_serves(EXT_RAM_WRITE) ? "EXT RAM" : "MAIN_RAM";
    if (ext_ram_serves(EXT_RAM_READ)) return {"EXT RAM", write};
    if (grph_ctrl & GRPH_ALL_RAM) return {"MAIN RAM", write};
    if (grph_ctrl & GRPH_N_BASIC) return {"N ROM", write};
    return {has_ext_rom && !(ext_rom_select & EXT_ROM_OFF) ? "EXT ROM" : "MAIN ROM", write};
}

// The window exists only while neither all-RAM mode nor the N ROM is selected.
mapping window_mapping() { return both(grph_ctrl & (GRPH_ALL_RAM | GRPH_N_BASIC) ? "MAIN RAM" : "WINDOW"); }

mapping high_mapping(bool has_high_ram) {
    // While the ALU is allowed, the selected VRAM plane is not looked at: either the ALU serves
    // the area or it falls through to RAM. Otherwise a selected plane takes both reads and writes.
    if (misc_ctrl & MISC_ALU_ALLOWED) {
        if (ALU2_ctrl & ALU2_ENABLE) return both("VRAM Ext-Acc.");
    } else if (vram_bank != VRAM_BANK_MAIN) {
        if (vram_bank == VRAM_PLANE_B) return both("VRAM B");
        return both(vram_bank == VRAM_PLANE_R ? "VRAM R" : "VRAM G");
    }
    // High RAM is in use while its bit in misc_ctrl is clear, and only in high-speed mode.
    const char* ram =
        has_high_ram && highspeed_mode && !(misc_ctrl & MISC_HIGH_RAM) ? "HIGH RAM" : "MAIN RAM";
    // The dictionary ROM covers reads only; writes reach the RAM beneath it.
    return {jisho_rom_off ? ram : "JISHO ROM", ram};
}

void print_area(const char* addresses, mapping area, const std::string& status = "") {
    std::printf("    %-12s%-12s%-12s        %s\n", addresses, area.read, area.write, status.c_str());
}

}  // namespace

void monitor_list_keys() {
    // The rows are split over two lines, with the labels on the first.
    print_key_rows("key_scan[0]-[15]", "(IN:00..0F)", byte_view(key_scan).first(KEY_ROWS / 2));
    print_key_rows("", "", byte_view(key_scan).last(KEY_ROWS / 2));
}

void monitor_list_palette() {
    print_color("vram_bg_palette", "(OUT:52/54)", vram_bg_palette);
    for (size_t i = 0; i < vram_palette.size(); ++i) {
        print_color(palette_label(i), text_format("(OUT:%02zX)", FIRST_PALETTE_PORT + i), vram_palette[i]);
    }
}

void monitor_list_crtc() {
    std::printf("  CRTC & DMAC internal variable\n");
    print_crtc_state();
    print_crtc_format();
    print_dmac();
    std::printf("  %-23s %-15s %s\n", "  text_display", "", text_display_name());
}

// Draws the ports of the main board on the left and those of the disk unit on the right. The
// slanted strokes cross because port A of one side is joined to port B of the other, and likewise
// the upper and lower halves of port C. A printed line, though, holds the same port of both sides.
void monitor_list_pio() {
    const auto ab = [](pio_ab port, auto field, const char* line) {
        print_pio_line(line, pio_AB, port, field);
    };
    const auto c = [](pio_half half, auto field, const char* line) {
        print_pio_line(line, pio_C, half, field);
    };
    // Backslashes are doubled in the source, so the drawing lines up in the output and not here.
    constexpr const char* CROSSING = "                                 /\\\n";

    ab(PIO_PORT_A, direction_mark, "  pio_AB[0][0].type     %s    ___    ___  %s   pio_AB[1][0].type\n");
    ab(PIO_PORT_A, exist_mark, "              .exist    %s       \\  /     %s               .exist\n");
    ab(PIO_PORT_A, data_of, "              .data     %02XH      \\/      %02XH             .data\n");
    std::fputs(CROSSING, stdout);
    ab(PIO_PORT_B, direction_mark, "  pio_AB[0][1].type     %s    ___/  \\___  %s   pio_AB[1][1].type\n");
    ab(PIO_PORT_B, exist_mark, "              .exist    %s                %s               .exist\n");
    ab(PIO_PORT_B, data_of, "              .data     %02XH              %02XH             .data\n");
    std::printf("%63s\n  \n", "");
    c(PIO_C_UPPER, direction_mark, "  pio_C[0][0].type      %s    ___    ___  %s   pio_C[1][0].type\n");
    c(PIO_C_UPPER, data_of, "             .data      %02XH     \\  /     %02XH            .data\n");
    // The handover flag is listed for the halves of port C only.
    c(PIO_C_UPPER, handover_of, "             .cont_f    % 2d       \\/      % 2d             .cont_f\n");
    std::fputs(CROSSING, stdout);
    c(PIO_C_LOWER, direction_mark, "  pio_C[0][1].type      %s    ___/  \\___  %s   pio_C[1][1].type\n");
    c(PIO_C_LOWER, data_of, "             .data      %02XH              %02XH            .data\n");
    c(PIO_C_LOWER, handover_of, "             .cont_f    % 2d               % 2d             .cont_f\n");
}

void monitor_list_memory_map() {
    std::printf("  Memory mapping\n");
    // The headings go through print_area as well, which keeps them above their columns.
    print_area("Addr.", {"Read", "Write"}, "Bank-Status");
    // Differs from the next area in one point: the extension ROM can appear only at 6000-7FFF,
    // hence false here and true there.
    print_area("0000-5FFF", low_mapping(false),
               text_format("Ext. Ram Bank(0-%d)  = %d", ext_ram_bank_count(), ext_ram_bank));
    print_area("6000-7FFF", low_mapping(true),
               text_format("Ext. Rom Bank(0-3)  = %d", misc_ctrl & MISC_EXT_ROM_BANK));
    print_area("8000-83FF", window_mapping(), text_format("Window offset       = %04XH", window_offset));
    print_area("8400-BFFF", both("MAIN RAM"));
    print_area("C000-EFFF", high_mapping(false), text_format("JishoRom Bank(0-31) = %d", jisho_rom_bank));
    // Listed apart from C000-EFFF because high RAM can appear only here.
    print_area("F000-FFFF", high_mapping(true));
}

void monitor_list_mixer() {
    // Without sound, not even the heading is printed.
    if (!use_sound) return;
    std::printf("\n  Following is mixing level of XTALO-sound-driver.\n");
    sound_set_mixing_level(SOUND_MIX_LIST, -1);
}
