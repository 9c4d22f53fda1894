/*
 * Converts BASIC programs between text and tokenised form by stepping the ROM's tokenizer and
 * lister on `basic_cpu`, with `pseudo_ram` as its memory. A conversion begins with
 * `start_conversion`, which resets the state that the CPU callbacks share, and then seeds the
 * program's extent. Encoding feeds one text line after another to the tokenizer and copies the
 * result to `main_ram` at the end; decoding copies the program the other way and follows its line
 * links. The binary pair touches only `main_ram`. `current_basic` picks the address table, and
 * helpers ask it again, so `grph_ctrl` must not change during a conversion.
 */
#include "monitor/basic.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <string>

#include "cpu/z80.h"
#include "machine/main_io.h"
#include "machine/main_memory.h"
#include "machine/memory.h"
#include "monitor/stream.h"
#include "verbose.h"

namespace {

// Bounds a routine that reaches neither its exit nor a trap; `run_routine` then returns STUCK.
constexpr int STEP_LIMIT = 200'000;  ///< instructions for one line
constexpr size_t LINE_LIMIT = 255;
constexpr uint16_t LISTER_STACK_WORD = 0xFFFA;
constexpr uint8_t OPCODE_RET = 0xC9;

/// The byte before the program, and the link that ends it.
constexpr size_t SMALLEST_BINARY = 3;

constexpr uint8_t PORT_STOP_KEY_ROW = 0x09;
constexpr uint8_t PORT_STATUS = 0x40;
constexpr uint8_t PORT_WINDOW = 0x70;
constexpr uint8_t STATUS_VRTC = 0x20;

/// One of the ROM's error routines.
struct basic_trap {
    uint16_t address;
    const char* message;
};

struct basic_routine {
    uint16_t entry;
    uint16_t exit;
    std::span<const basic_trap> traps;
};

/// Something that the ROM expects its own start-up to have stored.
struct work_byte {
    uint16_t address;
    uint8_t value;
};

// What differs between the two BASICs. The addresses are those the ROM code itself uses, so each
// belongs to the ROM in the same entry.
struct basic_mode_addresses {
    byte_view rom;
    bool has_window;
    // Address of the word that holds the program's start, not the start itself; `end_cell` works
    // alike.
    uint16_t start_cell;
    uint16_t end_cell;
    int end_cell_count;  ///< words from `end_cell` on that hold the end of the program
    uint16_t program_start;
    // Most bytes that `basic_load_binary` takes from a file, the byte before the program included.
    size_t binary_limit;
    uint16_t stack;
    uint16_t line_buffer;
    basic_routine tokenizer;
    basic_routine lister;
    // This range is filled with RET, so a ROM call into it comes straight back.
    uint16_t hook_start;
    size_t hook_size;
    // Stored once per conversion, whereas `listing_bytes` go in once before a listing and
    // `line_bytes` again before each listed line.
    std::span<const work_byte> start_bytes;
    std::span<const work_byte> listing_bytes;
    std::span<const work_byte> line_bytes;
};

constexpr basic_trap N_TOKENIZER_TRAPS[] = {
    {0x3C9F, "no string"}, {0x423B, "no line number"}, {0x459E, "only line number"}};
constexpr basic_trap N_LISTER_TRAPS[] = {{0x3C82, "no line number"}};
constexpr work_byte N_LISTING_BYTES[] = {{0xEA59, 0xFF}, {0xEA65, 0x28}, {0xEB4A, 0x28}, {0xEF57, 0xEF},
                                         {0xEF56, 0x58}, {0xEF7A, 0xE9}, {0xEF79, 0xFF}};
constexpr work_byte N_LINE_BYTES[] = {{0xEA64, 1}, {0xEA63, 1}};

constexpr basic_mode_addresses N_BASIC{
    .rom = n_basic_rom,
    .has_window = false,
    .start_cell = 0xEB54,
    .end_cell = 0xEFA0,
    .end_cell_count = 3,
    .program_start = 0x8021,
    .binary_limit = 0x5000,
    .stack = 0xE8D1,
    .line_buffer = 0xEC96,
    .tokenizer = {0x3CF2, 0x3D6A, N_TOKENIZER_TRAPS},
    .lister = {0x5718, 0x574E, N_LISTER_TRAPS},
    .hook_start = 0xF160,
    .hook_size = 192,
    .start_bytes = {},
    .listing_bytes = N_LISTING_BYTES,
    .line_bytes = N_LINE_BYTES,
};

constexpr basic_trap N88_TOKENIZER_TRAPS[] = {{0x04A7, "no string"},
                                              {0x4C70, "no line number"},
                                              {0x0393, "line number is 0"},
                                              {0x0C3C, "only line number"}};
constexpr basic_trap N88_LISTER_TRAPS[] = {{0x047B, "no string"}, {0x047A, "buffer over flow"}};
constexpr work_byte N88_START_BYTES[] = {{0xE69D, 0x10}};
constexpr work_byte N88_LISTING_BYTES[] = {{0xE6A0, 0xFF}, {0xE6A2, 0xFF}, {0xE6C5, 0xF3},
                                           {0xE6C4, 0xC8}, {0xEACF, 0xEA}, {0xEACE, 0xD0},
                                           {0xEAF2, 0xE3}, {0xEAF1, 0xFD}, {0xEF89, 0x50}};
constexpr work_byte N88_LINE_BYTES[] = {{0xEF87, 1}, {0xEF86, 1}};

constexpr basic_mode_addresses N88_BASIC{
    .rom = main_rom,
    .has_window = true,
    .start_cell = 0xE658,
    .end_cell = 0xEB18,
    .end_cell_count = 1,
    .program_start = 0x0001,
    .binary_limit = 0x8000,
    .stack = 0xE5FF,
    .line_buffer = 0xE9B9,
    .tokenizer = {0x04E2, 0x05A8, N88_TOKENIZER_TRAPS},
    .lister = {0x18F1, 0x1928, N88_LISTER_TRAPS},
    .hook_start = 0xED00,
    .hook_size = 256,
    .start_bytes = N88_START_BYTES,
    .listing_bytes = N88_LISTING_BYTES,
    .line_bytes = N88_LINE_BYTES,
};

using address_space = std::array<uint8_t, 0x10000>;

/// The first and the last address of a program.
struct program_extent {
    uint16_t start;
    uint16_t end;

    // The end is inclusive and the subtraction is done in int, so an end below the start gives
    // zero or less instead of wrapping: 8021h to 8029h is 9, 8021h to 8020h is 0. Callers take
    // such a size as having no program.
    [[nodiscard]] int size() const { return end - start + 1; }
};

enum class run_result { DONE, TRAPPED, STUCK };

z80_cpu basic_cpu;
address_space pseudo_ram;
uint16_t basic_window_offset = 0;
uint8_t basic_vrtc_latch = 0;

const basic_mode_addresses& current_basic() { return grph_ctrl & GRPH_N_BASIC ? N_BASIC : N88_BASIC; }

// Low byte first. The cast wraps the second address, so a word at FFFFh takes its high byte from
// 0000h.
uint16_t word_at(const address_space& ram, uint16_t address) {
    return ram[address] | ram[static_cast<uint16_t>(address + 1)] << 8;
}

program_extent extent_in(const address_space& ram) {
    return {word_at(ram, current_basic().start_cell), word_at(ram, current_basic().end_cell)};
}

void store_extent(address_space& ram, program_extent program) {
    write_le16(ram, current_basic().start_cell, program.start);
    write_le16(ram, current_basic().end_cell, program.end);
}

// `store_extent` fills the first end cell and the loop the others. For N_BASIC, with a count of 3,
// the end goes to EFA0h, EFA2h and EFA4h; for N88_BASIC the loop does nothing.
void basic_store_text_pointers(program_extent program) {
    const basic_mode_addresses& basic = current_basic();
    store_extent(main_ram, program);
    for (int i = 1; i < basic.end_cell_count; ++i) write_le16(main_ram, basic.end_cell + 2 * i, program.end);
}

// Keeps the addresses the same on both sides. As `end` has 16 bits, a copy from `start` cannot run
// past the top of either array.
void basic_copy_program(const address_space& from, address_space& to, program_extent program) {
    std::copy_n(from.begin() + program.start, program.size(), to.begin() + program.start);
}

void report_no_program() { std::printf("Error : no basic code.\n"); }
void report_line(int line, const char* message) { std::printf("Error in line %d : %s.\n", line, message); }

// Returns a reference so that reads and writes share one mapping. With a window offset of 1200h,
// the address WINDOW_START + 5 becomes 1205h; the sum is cut to 16 bits, so it wraps within the
// array.
uint8_t& pseudo_ram_at(uint16_t address) {
    const bool in_window = current_basic().has_window && address >= WINDOW_START && address < WINDOW_END;
    if (in_window) address = basic_window_offset + (address - WINDOW_START);
    return pseudo_ram[address];
}

// ROM covers reads only. A write to the same address lands in the RAM beneath, where a program
// that starts at 0001h lies, and the window is the way to read it back.
uint8_t basic_mem_read(uint16_t address) {
    const byte_view rom = current_basic().rom;
    return address < rom.size() ? rom[address] : pseudo_ram_at(address);
}

void basic_mem_write(uint16_t address, uint8_t data) { pseudo_ram_at(address) = data; }

uint8_t basic_io_in(uint8_t port) {
    switch (port) {
        // All ones means that no key of the row is down, so the ROM sees no STOP key.
        case PORT_STOP_KEY_ROW: return 0xFF;
        // The bit flips at each read, so a ROM loop that waits for either level gets it by the
        // second read.
        case PORT_STATUS: return basic_vrtc_latch ^= STATUS_VRTC;
        case PORT_WINDOW: return basic_window_offset >> 8;
        default: return 0;
    }
}

void basic_io_out(uint8_t port, uint8_t data) {
    // The port holds the high byte of the offset: writing 12h selects 1200h, and reading the port
    // gives 12h back.
    if (port == PORT_WINDOW) basic_window_offset = data << 8;
}

void basic_cpu_setup() {
    z80_cpu_reset(basic_cpu);
    basic_cpu.fetch = basic_mem_read;
    basic_cpu.mem_read = basic_mem_read;
    basic_cpu.mem_write = basic_mem_write;
    basic_cpu.io_read = basic_io_in;
    basic_cpu.io_write = basic_io_out;
    basic_cpu.intr_update = [] {};
    basic_cpu.intr_ack = [] { return Z80_NO_INTERRUPT; };
}

void store_work_bytes(std::span<const work_byte> bytes) {
    for (const work_byte& byte : bytes) pseudo_ram[byte.address] = byte.value;
}

// Must run before anything is put into `pseudo_ram`, since it clears all of it. Inside, the fill
// with zeros has to precede the RET bytes and the start bytes for the same reason.
void start_conversion(const basic_mode_addresses& basic) {
    basic_window_offset = 0;
    basic_vrtc_latch = 0;
    basic_cpu_setup();

    if (verbose_proc) std::printf("Allocating 64kB for pseudo ram...OK\n");
    pseudo_ram.fill(0);
    std::fill_n(pseudo_ram.begin() + basic.hook_start, basic.hook_size, OPCODE_RET);
    store_work_bytes(basic.start_bytes);
}

/// Reports a trap itself.
run_result run_routine(const basic_routine& routine, uint16_t hl, int line) {
    // Only PC, HL and SP are set here; the other registers keep what the previous line's run left
    // in them.
    basic_cpu.pc = routine.entry;
    basic_cpu.hl = hl;
    basic_cpu.sp = current_basic().stack;

    // The CPU advances by the smallest step so that PC can be compared after each one. A match
    // stops the run before the instruction at the exit or trap address is executed.
    for (int step = 0; step < STEP_LIMIT; ++step) {
        z80_cpu_run(basic_cpu, 1);
        if (basic_cpu.pc == routine.exit) return run_result::DONE;
        const auto trap = std::ranges::find(routine.traps, basic_cpu.pc, &basic_trap::address);
        if (trap != routine.traps.end()) {
            report_line(line, trap->message);
            return run_result::TRAPPED;
        }
    }
    return run_result::STUCK;
}

/// Without its line end. Of a line beyond LINE_LIMIT, only enough to tell so.
std::optional<std::string> read_line(std::FILE* text) {
    int c = std::fgetc(text);
    // Only the end of the file gives no value; a blank line gives an empty string, so encoding
    // goes on after it.
    if (c == EOF) return std::nullopt;
    std::string line;
    // Reads up to 257 characters, two beyond the limit, because a final carriage return is dropped
    // afterwards. A line of 255 and its CR ends up as 255 and is accepted; one of 256 and its CR
    // still has 256 and is refused.
    for (; c != EOF && c != '\n' && line.size() <= LINE_LIMIT + 1; c = std::fgetc(text)) {
        line += static_cast<char>(c);
    }
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

/// A line that does not begin with a number is skipped.
run_result tokenize_line(const basic_mode_addresses& basic, std::string line, int number) {
    if (line.size() > LINE_LIMIT) return run_result::STUCK;
    line = line.substr(0, line.find('\r'));
    // On a line of blanks the search finds nothing and the erase empties the string. `line[0]` is
    // then the terminating zero, which is no digit, so the line is skipped.
    line.erase(0, line.find_first_not_of(' '));
    if (!std::isdigit(static_cast<uint8_t>(line[0]))) return run_result::DONE;

    // The count includes the terminating zero, which marks the end of this line over the remains
    // of a longer one before it.
    std::copy_n(line.c_str(), line.size() + 1, pseudo_ram.begin() + basic.line_buffer);
    return run_routine(basic.tokenizer, basic.line_buffer - 1, number);
}

run_result list_line(const basic_mode_addresses& basic, uint16_t address, int number) {
    // `run_routine` starts SP at this same address, so the word is on top of the stack when the
    // lister begins. It is stored anew for each line because the previous run may have used the
    // stack.
    write_le16(pseudo_ram, basic.stack, LISTER_STACK_WORD);
    store_work_bytes(basic.line_bytes);
    return run_routine(basic.lister, address, number);
}

/// Returns the number of characters.
int print_listed_line(std::FILE* text, uint16_t line_number) {
    const byte_view buffer = byte_view(pseudo_ram).subspan(current_basic().line_buffer, LINE_LIMIT);
    const std::string line = std::to_string(line_number) + ' ' + std::string(text_of(buffer));
    constexpr std::string_view LINE_END = "\r\n";
    monitor_print_text(text, line, textscr_char);
    std::fputs(LINE_END.data(), text);
    return line.size() + LINE_END.size();
}

}  // namespace

int basic_encode(std::FILE* text) {
    const basic_mode_addresses& basic = current_basic();
    start_conversion(basic);
    // Seeds an empty program, 0001h to 0003h for N88_BASIC, for the tokenizer to extend. If the
    // text has no numbered line, these 3 bytes are what gets copied.
    store_extent(pseudo_ram, {basic.program_start, static_cast<uint16_t>(basic.program_start + 2)});

    for (int number = 1; const auto line = read_line(text); ++number) {
        const run_result result = tokenize_line(basic, *line, number);
        if (result == run_result::STUCK) report_line(number, "failed to encode");
        // A trap has already printed its message. Leaving here keeps `main_ram` untouched, since
        // the copy happens only after the last line.
        if (result != run_result::DONE) return 0;
    }

    const program_extent program = extent_in(pseudo_ram);
    // `read_line` ends alike on a read error and at the end of the file, so the stream is asked
    // which it was.
    if (program.size() <= 0 || std::ferror(text)) {
        std::printf("Error : failed to encode.\n");
        return 0;
    }
    basic_copy_program(pseudo_ram, main_ram, program);
    basic_store_text_pointers(program);
    return program.size();
}

int basic_decode(std::FILE* text) {
    const basic_mode_addresses& basic = current_basic();
    start_conversion(basic);
    const program_extent program = extent_in(main_ram);
    if (program.size() <= 0) {
        report_no_program();
        return 0;
    }
    store_extent(pseudo_ram, program);
    basic_copy_program(main_ram, pseudo_ram, program);
    store_work_bytes(basic.listing_bytes);

    int written = 0;
    uint16_t address = program.start;
    // A line starts with the address of the next line and then its own number; a zero link ends
    // the program. A trap gives up with 0, while a stuck lister ends the listing and keeps the
    // count so far.
    for (int number = 1; address < program.end; ++number) {
        const uint16_t link = word_at(pseudo_ram, address);
        const uint16_t line_number = word_at(pseudo_ram, address + 2);
        if (link == 0) break;

        const run_result result = list_line(basic, address, number);
        if (result == run_result::TRAPPED) return 0;
        if (result == run_result::STUCK) {
            report_line(number, "failed to decode");
            break;
        }
        written += print_listed_line(text, line_number);
        // Links must rise. One that points back or to itself would keep the loop going forever.
        if (link <= address) break;
        address = link;
    }
    return written;
}

int basic_load_binary(std::FILE* code) {
    const basic_mode_addresses& basic = current_basic();
    byte_vector bytes(basic.binary_limit);
    // Shrinks the buffer to what was read. A file longer than `binary_limit` is cut there without
    // a message.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), code));
    if (bytes.size() < SMALLEST_BINARY) {
        report_no_program();
        return 0;
    }
    // The file's first byte belongs just before the program. For N_BASIC, 10 bytes fill 8020h to
    // 8029h, so the start is 8021h and the end 8021h + 10 - 2 = 8029h.
    std::ranges::copy(bytes, main_ram.begin() + basic.program_start - 1);
    basic_store_text_pointers(
        {basic.program_start, static_cast<uint16_t>(basic.program_start + bytes.size() - 2)});
    return bytes.size();
}

int basic_save_binary(std::FILE* code) {
    const program_extent program = extent_in(main_ram);
    if (program.size() <= 0) {
        report_no_program();
        return 0;
    }
    // One more than the program, for the byte before it: 8021h to 8029h has size 9 and gives 10
    // bytes from 8020h. The 16-bit address wraps, so a start of 0 begins at FFFFh.
    byte_vector bytes(program.size() + 1);
    uint16_t address = program.start - 1;
    for (uint8_t& byte : bytes) byte = main_ram[address++];

    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), code);
    if (written < bytes.size()) std::printf("Error : basic size is %zu.\n", bytes.size());
    return written;
}
