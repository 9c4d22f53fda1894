/*
 * Gives the main CPU its 64 KB address space through two tables of page pointers, one for reads
 * and one for writes, so that a ROM can cover RAM which still takes the writes. The main_map
 * functions derive the tables from the port latches, and must run again after a latch that they
 * read has changed. Accesses through main_read and main_write index the tables and fall back to
 * slower routines where a page is null. Opcode fetches also count wait states and follow the
 * HSBASIC routines, which run in one stretched CPU slice.
 */
#include "machine/main_memory.h"

#include <algorithm>
#include <array>

#include "bytes.h"
#include "machine/crtc.h"
#include "machine/main_board.h"
#include "machine/main_io.h"
#include "machine/memory.h"
#include "screen/screen.h"

namespace {

constexpr size_t ADDRESS_END = 0x10000;

/// The size of the text window, which is the smallest region.
constexpr size_t PAGE_BYTES = WINDOW_END - WINDOW_START;

constexpr int FETCH_WAIT_STATES = 1;
constexpr int TEXT_DMA_WAIT_STATES = 9;

// Must stay in ascending order: the lookup is a binary search, and the first entry serves as the
// lower bound.
constexpr std::array<uint16_t, 7> HSBASIC_ROUTINES{0x6E9A, 0x6EAE, 0x6ECA, 0x6ECE, 0x6EDA, 0x7198, 0x71A6};
constexpr int HSBASIC_SLICE_STATES = 100'000'000;
// Lies below the stretched slice target, so a routine that does not return is abandoned before the
// slice runs out.
constexpr int HSBASIC_GIVE_UP_STATES = 50'000'000;

/// Where each page lies. Null where it is not one run of plain bytes: in the graphic VRAM, and in a window
/// that straddles two memories.
using page_table = std::array<uint8_t*, ADDRESS_END / PAGE_BYTES>;

page_table read_pages;
page_table write_pages;

// In place of an extended RAM bank that is not fitted.
std::array<uint8_t, EXT_RAM_BANK_SIZE> dummy_rom;
// Kept apart from dummy_rom so that bytes written to an absent bank cannot be read back.
std::array<uint8_t, EXT_RAM_BANK_SIZE> dummy_ram;

enum { VRAM_ACCESS_PLANE, VRAM_ACCESS_ALU, VRAM_ACCESS_NONE } vram_access_mode = VRAM_ACCESS_NONE;
bool main_rom_at_6000 = false;
bool high_ram_mapped = false;

uint16_t hsbasic_return_addr = 0;
int hsbasic_saved_target = 0;

// Both bounds must be multiples of PAGE_BYTES, and memory must hold the whole range in one run.
void map(page_table& pages, size_t start, size_t end, uint8_t* memory) {
    for (size_t page = start / PAGE_BYTES; page < end / PAGE_BYTES; ++page, memory += PAGE_BYTES) {
        pages[page] = memory;
    }
}

void map_both(size_t start, size_t end, uint8_t* memory) {
    map(read_pages, start, end, memory);
    map(write_pages, start, end, memory);
}

void unmap(size_t start, size_t end) {
    for (size_t page = start / PAGE_BYTES; page < end / PAGE_BYTES; ++page) {
        read_pages[page] = write_pages[page] = nullptr;
    }
}

uint8_t* ext_ram_bank_or(std::array<uint8_t, EXT_RAM_BANK_SIZE>& dummy) {
    const bool fitted = ext_ram_bank < extram_cards * EXT_RAM_BANKS_PER_CARD;
    return fitted ? &ext_ram[ext_ram_bank * EXT_RAM_BANK_SIZE] : dummy.data();
}

// The order is a priority: extended RAM wins over main RAM, and main RAM over either BASIC ROM.
uint8_t* low_read_memory() {
    if (ext_ram_ctrl & EXT_RAM_READ) return ext_ram_bank_or(dummy_rom);
    if (grph_ctrl & GRPH_ALL_RAM) return main_ram.data();
    return (grph_ctrl & GRPH_N_BASIC) ? n_basic_rom.data() : main_rom.data();
}

// The 16-bit target wraps at the top of memory: offset FF00h with a byte 100h into the window
// gives address 0000h.
uint8_t& window_byte(uint16_t address) {
    const uint16_t target = window_offset + address % PAGE_BYTES;
    return highspeed_mode && target >= HIGH_RAM_START ? high_ram[target - HIGH_RAM_START] : main_ram[target];
}

// Also changes vram_bank: while the ALU is allowed, a selected plane is dropped. Otherwise the
// ALU2_ENABLE bit has no say, and the bank alone decides.
void select_vram_access() {
    if (misc_ctrl & MISC_ALU_ALLOWED) {
        vram_bank = VRAM_BANK_MAIN;
        vram_access_mode = (ALU2_ctrl & ALU2_ENABLE) ? VRAM_ACCESS_ALU : VRAM_ACCESS_NONE;
    } else {
        vram_access_mode = vram_bank == VRAM_BANK_MAIN ? VRAM_ACCESS_NONE : VRAM_ACCESS_PLANE;
    }
}

// The planes are interleaved, with the bytes of one address side by side, so a plane number
// indexes the returned span.
byte_span vram_planes(uint16_t address) {
    return byte_span(main_vram).subspan(address % VRAM_ADDRESSES * VRAM_ADDRESS_BYTES, VRAM_ADDRESS_BYTES);
}

uint8_t plane_of(uint32_t planes, int plane) { return planes >> (8 * plane); }

/// A set bit for each dot that has the compare colour.
uint8_t alu_read(byte_view planes) {
    // The read loads the latch as well, and the copying write modes later store from it.
    alu_latch = read_le(planes);
    // XOR with FFh inverts a plane that should be clear, so a one means a match in each plane:
    // byte F0h then gives 0Fh. The AND keeps the dots that match in all three.
    const uint32_t equal = alu_latch ^ alu_compare_mask;
    return plane_of(equal, VRAM_PLANE_B) & plane_of(equal, VRAM_PLANE_R) & plane_of(equal, VRAM_PLANE_G);
}

/// Each plane's operation is a bit in either nibble of `ALU1_ctrl`.
void alu_write_logic(byte_span planes, uint8_t dots) {
    // KEEP has no case below, so the plane stays as it is. The reset value 77h of ALU1_ctrl
    // selects it for all three planes.
    enum { CLEAR = 0x00, SET = 0x01, INVERT = 0x10, KEEP = 0x11 };
    for (const int plane : {VRAM_PLANE_B, VRAM_PLANE_R, VRAM_PLANE_G}) {
        switch ((ALU1_ctrl >> plane) & KEEP) {
            case CLEAR: planes[plane] &= ~dots; break;
            case SET: planes[plane] |= dots; break;
            case INVERT: planes[plane] ^= dots; break;
        }
    }
}

// Only the logic mode uses the CPU's data; the other three store from alu_latch, and the last two
// change a single plane.
void alu_write(byte_span planes, uint8_t data) {
    switch (ALU2_ctrl & ALU2_WRITE_MODE) {
        case ALU2_WRITE_LOGIC: alu_write_logic(planes, data); break;
        case ALU2_WRITE_COPY: write_le(planes, alu_latch); break;
        case ALU2_WRITE_R_TO_B: planes[VRAM_PLANE_B] = plane_of(alu_latch, VRAM_PLANE_R); break;
        case ALU2_WRITE_B_TO_R: planes[VRAM_PLANE_R] = plane_of(alu_latch, VRAM_PLANE_B); break;
    }
}

// These two stay out of line, so that the plain accesses need no stack frame.

[[gnu::noinline]] uint8_t read_unmapped(uint16_t address) {
    // Below VRAM_START only the text window is ever unmapped, so the address must lie in it.
    if (address < VRAM_START) return window_byte(address);
    const byte_view planes = vram_planes(address);
    return vram_access_mode == VRAM_ACCESS_ALU ? alu_read(planes) : planes[vram_bank];
}

[[gnu::noinline]] void write_unmapped(uint16_t address, uint8_t data) {
    if (address < VRAM_START) {
        window_byte(address) = data;
        return;
    }
    screen_dirty_map[address % VRAM_ADDRESSES] = 1;
    if (vram_access_mode == VRAM_ACCESS_ALU) {
        alu_write(vram_planes(address), data);
    } else {
        vram_planes(address)[vram_bank] = data;
    }
}

// At high speed only fetches from the mapped high RAM cost a state. Otherwise each fetch costs 1,
// or 10 while text_dma_wait_count lasts.
void count_wait_states(uint16_t address) {
    if (highspeed_mode) {
        if (high_ram_mapped && address >= HIGH_RAM_START) main_cpu.state_count += FETCH_WAIT_STATES;
        return;
    }
    main_cpu.state_count += FETCH_WAIT_STATES;
    if (text_dma_wait_count > 0) {
        --text_dma_wait_count;
        main_cpu.state_count += TEXT_DMA_WAIT_STATES;
    }
}

// The flag matters because the same addresses can show an extension ROM or RAM with other code.
bool is_hsbasic_routine(uint16_t address) {
    return main_rom_at_6000 && address >= HSBASIC_ROUTINES.front() &&
           std::ranges::binary_search(HSBASIC_ROUTINES, address);
}

/// The slice is stretched to hold the whole routine.
void follow_hsbasic(uint16_t address) {
    if (!hsbasic_active) {
        if (!is_hsbasic_routine(address)) return;
        hsbasic_active = true;
        // On entry the stack pointer addresses the return address, low byte first. Fetching from
        // that address marks the end of the routine.
        hsbasic_return_addr = main_read(main_cpu.sp + 1) << 8;
        hsbasic_return_addr |= main_read(main_cpu.sp);
        hsbasic_saved_target = z80_slice_target;
        z80_slice_target = HSBASIC_SLICE_STATES;
    }
    if (address == hsbasic_return_addr || main_cpu.state_count >= HSBASIC_GIVE_UP_STATES) main_end_hsbasic();
}

/// The chips come up in stripes of 16 bytes, whose polarity depends on the address.
bool ram_bit_at_power_on(size_t address) {
    // The upper half is folded before the tests, so 8000h is treated as 7F00h.
    if (address >= 0x8000) address ^= 0xFF00;
    const bool row_set = (address & 0xD00) == 0x100 || (address & 0xD00) == 0xC00 ||
                         (address & 0x2F00) == 0x500 || ((address & 0xF00) == 0xA00 && (address & 0x3000));
    const bool inverted = ((address >> 4) ^ (address >> 6) ^ (address >> 14)) & 1;
    // Address 0000h satisfies neither condition and gives 0, while 0010h is inverted and gives 1:
    // one stripe of 00h, then one of FFh.
    return row_set != inverted;
}

}  // namespace

uint8_t main_read(uint16_t address) {
    const uint8_t* page = read_pages[address / PAGE_BYTES];
    if (!page) [[unlikely]] {
        return read_unmapped(address);
    }
    return page[address % PAGE_BYTES];
}

void main_write(uint16_t address, uint8_t data) {
    if (uint8_t* page = write_pages[address / PAGE_BYTES]) [[likely]] {
        page[address % PAGE_BYTES] = data;
    } else {
        write_unmapped(address, data);
    }
}

// Wait states are added first, so the give-up test in follow_hsbasic includes them.
uint8_t main_fetch(uint16_t address) {
    if (memory_wait) count_wait_states(address);
    if (use_hsbasic) follow_hsbasic(address);
    return main_read(address);
}

void main_map_low() {
    uint8_t* const memory = low_read_memory();
    map(read_pages, 0, WINDOW_START, memory);
    // The extension ROM covers the upper part only when the main ROM is being read; N-BASIC and
    // RAM are never overlaid.
    main_rom_at_6000 = memory == main_rom.data() && (ext_rom_select & EXT_ROM_OFF);
    if (memory == main_rom.data() && !main_rom_at_6000) {
        const int bank = misc_ctrl & MISC_EXT_ROM_BANK;
        map(read_pages, EXT_ROM_START, WINDOW_START, &ext_rom[bank * EXT_ROM_BANK_SIZE]);
    }
    // Writes are routed independently of reads, so they reach RAM even under a ROM.
    const bool to_ext_ram = ext_ram_ctrl & EXT_RAM_WRITE;
    map(write_pages, 0, WINDOW_START, to_ext_ram ? ext_ram_bank_or(dummy_ram) : main_ram.data());
}

void main_map_window() {
    // At high speed main_ram and high_ram meet at HIGH_RAM_START, so a window that starts below it
    // must also end there to be one run. The sum below does not wrap, so a window running past the
    // top of memory is unmapped and goes through window_byte.
    const size_t memory_end = highspeed_mode && window_offset < HIGH_RAM_START ? HIGH_RAM_START : ADDRESS_END;
    if (grph_ctrl & (GRPH_ALL_RAM | GRPH_N_BASIC)) {
        map_both(WINDOW_START, WINDOW_END, &main_ram[WINDOW_START]);
    } else if (window_offset + PAGE_BYTES <= memory_end) {
        map_both(WINDOW_START, WINDOW_END, &window_byte(WINDOW_START));
    } else {
        unmap(WINDOW_START, WINDOW_END);
    }
}

void main_map_high() {
    high_ram_mapped = highspeed_mode && (misc_ctrl & MISC_HIGH_RAM);
    // Has to run before the test, as it sets vram_access_mode. Accessible VRAM unmaps everything
    // up to the top, which hides the high RAM too and lets write_unmapped mark the dirty
    // addresses.
    select_vram_access();
    if (vram_access_mode != VRAM_ACCESS_NONE) {
        unmap(VRAM_START, ADDRESS_END);
        return;
    }
    map_both(VRAM_START, HIGH_RAM_START, &main_ram[VRAM_START]);
    map_both(HIGH_RAM_START, ADDRESS_END, high_ram_mapped ? high_ram.data() : &main_ram[HIGH_RAM_START]);
    // Only reads are covered; writes still go to the RAM mapped just above.
    if (!jisho_rom_off && !jisho_rom.empty()) {
        map(read_pages, VRAM_START, ADDRESS_END, &jisho_rom[jisho_rom_bank * JISHO_ROM_BANK_SIZE]);
    }
}

void main_map_all() {
    dummy_rom.fill(OPEN_BUS);
    main_map_low();
    main_map_window();
    // No latch affects this stretch, so it is mapped here and by no other function.
    map_both(WINDOW_END, VRAM_START, &main_ram[WINDOW_END]);
    main_map_high();
}

void main_ram_init_pattern() {
    for (size_t i = 0; i < main_ram.size(); ++i) main_ram[i] = ram_bit_at_power_on(i) ? 0xFF : 0x00;
    // Copied before the last 256 bytes are overwritten, so high_ram keeps the stripes there.
    std::ranges::copy(byte_view(main_ram).subspan(HIGH_RAM_START), high_ram.begin());
    std::ranges::fill(byte_span(main_ram).last(0x100), 0xFF);
    main_ram.back() = 0x00;
}

void main_end_hsbasic() {
    hsbasic_active = false;
    z80_slice_target = hsbasic_saved_target;
    // Time beyond the original target is forgotten, so a long routine uses up at most the rest of
    // its slice.
    main_cpu.state_count = std::min(main_cpu.state_count, hsbasic_saved_target);
}

// While a routine runs the request is dropped, so the stretched slice is not cut short in the
// middle of it.
void main_end_slice() {
    if (!hsbasic_active) z80_end_slice();
}
