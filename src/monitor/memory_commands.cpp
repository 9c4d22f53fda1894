// Looking at and changing memory and ports. A range that passes FFFFh goes on at 0000h.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>

#include "machine/main_io.h"
#include "machine/memory.h"
#include "machine/sub_board.h"
#include "monitor/argument.h"
#include "monitor/bank.h"
#include "monitor/commands.h"
#include "monitor/stream.h"

namespace {

constexpr int DUMP_SIZE = 256;
// Has to match the headings +0 to +F, which print_dump() writes out by hand.
constexpr int DUMP_LINE_BYTES = 16;
// A hit takes seven characters, so a full line is 77 wide and fits a console of 80 columns.
constexpr int HITS_PER_LINE = 11;
// Upper limit of the buffer in save_range(), so that a large size on the command line does not
// need an equally large buffer.
constexpr int64_t SAVE_CHUNK = 0x1000;

// A stretch of one bank. An end before the start gives a negative size: start 2000h and end 1000h
// make -FFFh. Loops over a range must therefore compare with `<`, so that they do nothing in that
// case.
struct memory_range {
    int bank;
    int64_t start;
    int64_t size;  ///< may be negative

    [[nodiscard]] uint8_t read(int64_t offset) const { return monitor_read_bank(bank, start + offset); }
    void write(int64_t offset, uint8_t data) const { monitor_write_bank(bank, start + offset, data); }
};

/// Where a bare "dump" or "dumpext" goes on.
struct dump_position {
    int bank;
    // Empty until the first dump; continue_at() then refuses a bare command. Sixteen bits make a
    // dump that ended at FFFFh go on at 0000h.
    std::optional<uint16_t> address;
    int card = 1;
};

// Two separate positions, so that "dump" and "dumpext" do not move each other.
dump_position last_dump{KEYWORD_MAIN};
dump_position last_dumpext{KEYWORD_EXT0};

uint8_t monitor_search_value = 0;
std::optional<memory_range> monitor_search_range;

int take_bank(int otherwise = KEYWORD_MAIN) {
    return monitor_take_optional_arg(ARG_BANK).value_or(otherwise);
}

/// What the current word, an end address or a '#' size, makes of a range from `start`.
int64_t size_from(int64_t start) {
    // A '#' value is the size itself, while an end address is inclusive: start 1000h and end 10FFh
    // give 100h bytes.
    if (monitor_arg_is(ARG_SIZE)) return monitor_arg_value;
    if (!monitor_arg_is(ARG_WORD)) monitor_refuse_arg();
    return monitor_arg_value - start + 1;
}

// Steps past the word after using it. size_from() leaves that to its caller, because "dumpext"
// still tests the size while the word is current.
int64_t take_size(int64_t start) {
    const int64_t size = size_from(start);
    monitor_next_arg();
    return size;
}

// The start has to be taken first, since an end address becomes a size relative to it.
memory_range take_range(int bank) {
    const int start = monitor_take_arg(ARG_WORD);
    return {bank, start, take_size(start)};
}

int continue_at(const dump_position& position) {
    if (!position.address) monitor_refuse_arg();
    return *position.address;
}

// Shows one byte in four notations: FEh appears as FE, 254, -2 and 11111110B.
void print_memory_access(const char* verb, int bank, uint16_t address, const char* arrow, uint8_t data) {
    std::printf("%s memory %s[ %04XH ] %s %02X  (= %d | %+d | %sB )\n", verb, monitor_keyword_name(bank),
                address, arrow, data, data, static_cast<int8_t>(data), monitor_binary(data).c_str());
}

void print_port_access(const char* verb, int cpu, uint8_t port, const char* arrow, uint8_t data) {
    std::printf("%s port %s[ %02X ] %s %02X (%s)\n", verb, monitor_keyword_name(cpu), port, arrow, data,
                monitor_binary(data).c_str());
}

/// Always in whole lines.
template <class Reader>
void print_dump(int64_t start, int64_t size, Reader read) {
    std::printf("addr : +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F\n");
    std::printf("---- : -----------------------------------------------\n");
    // A size of 1 still prints sixteen bytes; a size of 0 or less prints the headings alone.
    for (int64_t offset = 0; offset < size; offset += DUMP_LINE_BYTES) {
        const uint16_t address = start + offset;
        std::string characters;
        std::printf("%04X : ", address);
        for (int i = 0; i < DUMP_LINE_BYTES; ++i) {
            // `address + i` is an int and may pass FFFFh. The reader's uint16_t parameter wraps
            // it, so FFF8h + 8 reads 0000h.
            const uint8_t data = read(address + i);
            std::printf("%02X ", data);
            characters += monitor_is_printable(data) ? static_cast<char>(data) : '.';
        }
        std::printf("|%s|\n", characters.c_str());
    }
    std::printf("\n");
}

void print_hits(const memory_range& range, uint8_t value) {
    int64_t hits = 0;
    for (int64_t offset = 0; offset < range.size; ++offset) {
        if (range.read(offset) != value) continue;
        std::printf("[%04X] ", static_cast<unsigned>(range.start + offset));
        if (++hits % HITS_PER_LINE == 0) std::printf("\n");
    }
    // Ends a line that is partly filled. After 0, 11 or 22 hits there is none, and no empty line
    // appears.
    if (hits % HITS_PER_LINE != 0) std::printf("\n");
}

/// 0 for a stream that cannot seek.
int64_t length_of(std::FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) return 0;
    const int64_t length = std::ftell(stream);
    // load_range() reads from the current position, so the stream has to go back to its first
    // byte.
    std::rewind(stream);
    return length;
}

/// Both return the number of bytes that were transferred.
int64_t load_range(const memory_range& range, std::FILE* stream) {
    int64_t loaded = 0;
    while (loaded < range.size) {
        // Kept as an int, because in a narrower type the byte FFh could not be told from EOF.
        const int data = std::fgetc(stream);
        if (data == EOF) break;
        range.write(loaded++, data);
    }
    return loaded;
}

int64_t save_range(const memory_range& range, std::FILE* stream) {
    int64_t saved = 0;
    // A failed write stops `saved` from growing, so without the ferror() test a full disk would
    // keep this loop running for ever.
    while (saved < range.size && !std::ferror(stream)) {
        // The last chunk is the remainder: 2800h bytes are written as 1000h, 1000h and 800h.
        byte_vector chunk(std::min(range.size - saved, SAVE_CHUNK));
        for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = range.read(saved + i);
        saved += std::fwrite(chunk.data(), 1, chunk.size(), stream);
    }
    return saved;
}

void print_transfer(const char* verb, const std::string& name, int bank, int64_t size) {
    std::printf("%s [%s] -> %s (size %" PRId64 " )\n", verb, name.c_str(), monitor_keyword_name(bank), size);
}

}  // namespace

// Called by monitor_enter(), so a bare "dump" or "dumpext" does not continue from an earlier stay
// in the monitor. The last search is not reset.
void monitor_forget_dump_positions() {
    last_dump = {KEYWORD_MAIN};
    last_dumpext = {KEYWORD_EXT0};
}

void monitor_cmd_read() {
    const int bank = take_bank();
    const uint16_t address = monitor_take_arg(ARG_WORD);
    monitor_end_args();

    print_memory_access("READ", bank, address, "->", monitor_read_bank(bank, address));
}

void monitor_cmd_write() {
    const int bank = take_bank();
    const uint16_t address = monitor_take_arg(ARG_WORD);
    const uint8_t data = monitor_take_arg(ARG_NUMBER);
    monitor_end_args();

    monitor_write_bank(bank, address, data);
    // Prints the byte that was given; memory is not read back.
    print_memory_access("WRITE", bank, address, "<-", data);
}

void monitor_cmd_dump() {
    // Has to be tested before any word is taken. "dump main" has used up its words after the bank
    // too, but it is not bare and still needs a start address.
    const bool bare = !monitor_has_arg();
    const int bank = take_bank(last_dump.bank);
    const int start = bare ? continue_at(last_dump) : monitor_take_arg(ARG_WORD);
    const int64_t size = monitor_has_arg() ? take_size(start) : DUMP_SIZE;
    monitor_end_args();

    print_dump(start, size, [bank](uint16_t address) { return monitor_read_bank(bank, address); });
    // Goes on after the requested size, not after the printed lines: start 1000h and size 8 print
    // up to 100Fh, yet the next dump starts at 1008h.
    last_dump = {bank, static_cast<uint16_t>(start + size)};
}

void monitor_cmd_dumpext() {
    const bool bare = !monitor_has_arg();
    const value_range cards{1, static_cast<double>(extram_cards)};
    const int bank =
        monitor_take_optional_arg(ARG_BANK, {KEYWORD_EXT0, KEYWORD_EXT3}).value_or(last_dumpext.bank);
    const int card = monitor_take_optional_arg(ARG_SIZE, cards).value_or(last_dumpext.card);
    // Tests the remembered card as well as a typed one. With no cards fitted the range runs from 1
    // to 0 and holds no number, so the command is refused.
    if (!cards.contains(card)) monitor_refuse_arg();
    const int start =
        bare ? continue_at(last_dumpext) : monitor_take_arg(ARG_WORD, {0, EXT_RAM_BANK_SIZE - 1});
    const int64_t size = monitor_has_arg() ? size_from(start) : DUMP_SIZE;
    // The default size is tested too, so a start in the last 255 bytes of a bank needs an explicit
    // end or size. A bare command that has reached the end of the bank is refused here as well.
    if (start + size > int64_t{EXT_RAM_BANK_SIZE}) monitor_refuse_arg();
    monitor_next_arg();
    monitor_end_args();

    // ext_ram holds the cards one after another, each with its banks in order: card 2 with EXT1
    // starts after EXT_RAM_BANKS_PER_CARD + 1 banks. This needs consecutive values for
    // KEYWORD_EXT0 to KEYWORD_EXT3.
    const size_t base = ((card - 1) * EXT_RAM_BANKS_PER_CARD + bank - KEYWORD_EXT0) * EXT_RAM_BANK_SIZE;
    // print_dump() completes its last line and may thereby pass the end of the bank. The remainder
    // leads back to the start of the same bank instead of into the next one or beyond the array.
    print_dump(start, size, [base](uint16_t address) { return ext_ram[base + address % EXT_RAM_BANK_SIZE]; });
    last_dumpext = {bank, static_cast<uint16_t>(start + size), card};
}

void monitor_cmd_fill() {
    const memory_range range = take_range(take_bank());
    const uint8_t data = monitor_take_arg(ARG_NUMBER);
    monitor_end_args();

    for (int64_t offset = 0; offset < range.size; ++offset) range.write(offset, data);
}

void monitor_cmd_move() {
    const memory_range source = take_range(take_bank());
    // Braces evaluate from left to right, so the bank is taken from the line before the address.
    // An omitted bank means the source's.
    const memory_range target{take_bank(source.bank), monitor_take_arg(ARG_WORD), source.size};
    monitor_end_args();

    // If the target starts inside the source, copying upwards would overwrite bytes that are still
    // to be read, so the copy starts at the last byte. Only addresses are compared, so different
    // banks can take this path too.
    const bool downwards = source.start < target.start && target.start < source.start + source.size;
    for (int64_t i = 0; i < source.size; ++i) {
        const int64_t offset = downwards ? source.size - 1 - i : i;
        target.write(offset, source.read(offset));
    }
}

void monitor_cmd_search() {
    const uint8_t value = monitor_has_arg() ? monitor_take_arg(ARG_NUMBER) : monitor_search_value;
    std::optional<memory_range> range = monitor_search_range;
    // A range typed without a bank stays in the bank of the last search.
    if (monitor_has_arg()) range = take_range(take_bank(range ? range->bank : KEYWORD_MAIN));
    monitor_end_args();
    if (!range) monitor_refuse_arg();

    // Stored after all checks, so a refused line leaves the last search as it was.
    monitor_search_value = value;
    monitor_search_range = range;
    print_hits(*range, value);
}

void monitor_cmd_in() {
    const int cpu = monitor_take_optional_arg(ARG_CPU).value_or(KEYWORD_MAIN);
    const uint8_t port = monitor_take_arg(ARG_BYTE);
    monitor_end_args();

    print_port_access("IN", cpu, port, "->", cpu == KEYWORD_MAIN ? main_io_in(port) : sub_in(port));
}

void monitor_cmd_out() {
    const int cpu = monitor_take_optional_arg(ARG_CPU).value_or(KEYWORD_MAIN);
    const uint8_t port = monitor_take_arg(ARG_BYTE);
    const uint8_t data = monitor_take_arg(ARG_NUMBER);
    monitor_end_args();

    cpu == KEYWORD_MAIN ? main_io_out(port, data) : sub_out(port, data);
    print_port_access("OUT", cpu, port, "<-", data);
}

void monitor_cmd_loadmem() {
    const std::string name = monitor_take_word();
    // The size starts at 0 and is filled in from the line, or from the file's length once it is
    // open.
    memory_range range{monitor_take_arg(ARG_BANK), monitor_take_arg(ARG_WORD)};
    const bool whole_file = !monitor_has_arg();
    if (!whole_file) range.size = take_size(range.start);
    monitor_end_args();

    const monitor_stream stream = monitor_open(name, "rb");
    if (!stream) return;
    // A stream that cannot seek gives 0 here, so nothing is loaded and no warning appears.
    if (whole_file) range.size = length_of(stream.get());
    const int64_t loaded = load_range(range, stream.get());
    if (loaded < range.size) {
        std::printf("Warning : loadmem : file size too short (<%" PRId64 ")\n", range.size);
    }
    print_transfer("Load", name, range.bank, loaded);
}

void monitor_cmd_savemem() {
    const std::string name = monitor_take_word();
    const memory_range range = take_range(monitor_take_arg(ARG_BANK));
    monitor_end_args();

    // The file is created after the line has been parsed, so a bad argument does not touch an
    // existing file.
    file_handle file = monitor_create(name, "wb");
    if (!file) return;
    const int64_t saved = save_range(range, file_stream(file));
    // file_close() stands on the left of the `||` so that it runs in either case, even after a
    // short write.
    if (!file_close(file) || saved < range.size) std::printf("Warning : savemem : file write failed\n");
    print_transfer("Save", name, range.bank, saved);
}
