// The BASIC converter, on a toy ROM whose intermediate code is the text itself.
#include <gmock/gmock.h>

#include "machine/main_io.h"
#include "machine/memory.h"
#include "monitor/monitor.h"
#include "support/assembler.h"
#include "support/console.h"
#include "support/files.h"
#include "support/monitor_session.h"
#include "text.h"

namespace {

/// A line that begins with '!' hangs the tokenizer, and one with '#' the lister; '?' is the lister's error.
constexpr const char* TOY_ROM = R"(
        org 0
tokenize: call HOOK
        ld de,0
digit:  inc hl
        ld a,(hl)
        sub '0'
        cp 10
        jr nc,number
        push hl
        ld h,d
        ld l,e
        add hl,hl
        add hl,hl
        add hl,de
        add hl,hl
        ld e,a
        ld d,0
        add hl,de
        ex de,hl
        pop hl
        jr digit
number: ld a,d
        or e
        jp z,TOKENIZER_TRAP
        inc hl
        ld a,(hl)
        cp '!'
        jr z,$
        push hl
        ld bc,(END_CELL)
        dec bc
        dec bc
        ld h,b
        ld l,c
        call reach
        ld (ix+2),e
        ld (ix+3),d
        pop de
store:  ld a,(de)
        ld (hl),a
        inc de
        inc hl
        inc bc
        or a
        jr nz,store
        ld (hl),a
        inc hl
        ld (hl),a
        ld hl,4
        add hl,bc
        ld (ix+0),l
        ld (ix+1),h
        inc hl
        inc hl
        ld (END_CELL),hl
        jp TOKENIZER_EXIT

listing: in a,(40h)
        and 20h
        jr z,listing
        call reach
        ld a,(hl)
        cp '?'
        jp z,LISTER_TRAP
        cp '#'
        jr z,$
        ld de,BUFFER
        ld bc,256
        ldir
        jp LISTER_EXIT

; From a line's address in HL: the line in IX and its text in HL.
reach:  bit 7,h
        jr nz,direct
        ld a,h
        out (70h),a
        ld h,80h
direct: push hl
        pop ix
        inc hl
        inc hl
        inc hl
        inc hl
        ret

        org TOKENIZER
        jp tokenize
        org LISTER
        jp listing
)";

// What differs between the two BASICs. The cells are addresses in main RAM that hold the start and
// the end of the program. `addresses` is assembler source that goes in front of TOY_ROM, so one
// toy gets its entries and exits at the places that belong to each dialect.
struct dialect {
    uint8_t mode_bits;
    std::array<uint8_t, 0x8000>* rom;
    uint16_t start_cell;
    uint16_t end_cell;
    uint16_t program_start;
    const char* addresses;
    std::string tokenizer_error;
    std::string lister_error;
};

// The program starts below 8000h, so the toy's `reach` goes through the window at 8000h: for a
// line at 0123h it sends 01h to port 70h and reads at 8023h.
const dialect N88{0, &main_rom, 0xE658, 0xEB18, 0x0001, R"(
TOKENIZER equ 04E2h
TOKENIZER_EXIT equ 05A8h
TOKENIZER_TRAP equ 0393h
LISTER equ 18F1h
LISTER_EXIT equ 1928h
LISTER_TRAP equ 047Ah
END_CELL equ 0EB18h
BUFFER equ 0E9B9h
HOOK equ 0EDFFh
)", "line number is 0", "buffer over flow"};

// From 8021h on, bit 7 of the high byte is set, and `reach` takes an address as it is.
const dialect N{GRPH_N_BASIC, &n_basic_rom, 0xEB54, 0xEFA0, 0x8021, R"(
TOKENIZER equ 3CF2h
TOKENIZER_EXIT equ 3D6Ah
TOKENIZER_TRAP equ 423Bh
LISTER equ 5718h
LISTER_EXIT equ 574Eh
LISTER_TRAP equ 3C82h
END_CELL equ 0EFA0h
BUFFER equ 0EC96h
HOOK equ 0F21Fh
)", "no line number", "no line number"};

std::string run(const std::string& line) {
    return stdout_of([&] { monitor_run_line(line); });
}

class Basic : public testing::TestWithParam<const dialect*> {
protected:
    Basic() {
        std::ranges::copy(assemble(std::string(basic.addresses) + TOY_ROM), basic.rom->begin());
        grph_ctrl = basic.mode_bits;
    }

    // Writes `contents` to the test's file, loads it and returns what the monitor printed. Without
    // a type the command ends after the file name.
    std::string load(const std::string& contents, const std::string& type = "") {
        return run("loadbas " + write_file(file, contents) + " " + type);
    }

    std::string done(const char* verb, int size) {
        return text_format("%s [%s] (size %d)\n", verb, file.c_str(), size);
    }

    // Moves the pointers and leaves the lines alone, for extents that no load would produce.
    void set_extent(uint16_t start, uint16_t end) {
        write_le16(main_ram, basic.start_cell, start);
        write_le16(main_ram, basic.end_cell, end);
    }

    const dialect& basic = *GetParam();
    // Declared before `file`, which is built from it.
    const temp_dir home;
    const std::string file = home / "list";
};

INSTANTIATE_TEST_SUITE_P(, Basic, testing::Values(&N88, &N),
                         [](const auto& test) { return test.param == &N ? "N" : "N88"; });

TEST_P(Basic, TextGoesThroughTheRomAndBack) {
    EXPECT_EQ(load("no number\n\n"), done("Load", 3));
    // The size is 3 plus the lines. A line takes two bytes of link, two of number, its text and a
    // zero, so "10 A" needs 6 and the last one 7. The line without a number is dropped.
    EXPECT_EQ(load("  10 A\r\nremark\n65000 \xB1\xF0"), done("Load", 3 + 6 + 7));
    EXPECT_EQ(read_le16(main_ram, basic.start_cell), basic.program_start);
    // Lines of 6 and 7 bytes and the two zeros that close the program.
    EXPECT_EQ(read_le16(main_ram, basic.end_cell), basic.program_start + 15);
    EXPECT_EQ(read_le16(main_ram, basic.end_cell + 4), &basic == &N ? basic.program_start + 15 : 0);

    // The console gets B1h as 8E B1 and F0h as X, while the file below keeps both bytes as they
    // are.
    EXPECT_EQ(run("savebas"), "10 A\r\n65000 \x8E\xB1X\r\n");
    EXPECT_EQ(run("savebas " + file + " ascii"), done("Save", 16));
    EXPECT_EQ(read_text(file), "10 A\r\n65000 \xB1\xF0\r\n");

    std::string longest_lines;
    for (int number = 10; number < 30; ++number) {
        // With its number and the space a line has 255 characters, the longest that the tests
        // load; 256 fail further down. The letter changes from line to line, so lines that get
        // mixed up would show.
        longest_lines += std::to_string(number) + " " + std::string(252, 'a' + number % 26) + "\r\n";
    }
    load(longest_lines);
    EXPECT_EQ(run("savebas"), longest_lines);
}

TEST_P(Basic, BuiltProgramConvertsWithoutRunningTheMachine) {
    write_file(home / "toy", *basic.rom);
    write_file(home / "text", "10 A\n20 \xB1\xF0\n");
    write_file(home / "other", "1 OTHER\n");
    monitor_session monitor(home);
    monitor.ask(&basic == &N ? "loadmem toy n 0" : "loadmem toy rom 0");
    monitor.ask("out 0x31 " + std::to_string(basic.mode_bits));
    // Makes the console show F0h as a dot, where the test above has an X.
    monitor.ask("textscr .");
    // Converting runs ROM code, so the registers are noted here and must be the same at the end.
    const std::string registers = monitor.ask("reg all");
    monitor.expect({
        {"loadbas text", "Load [text] (size 16)\n"},
        {"savebas code binary", "Save [code] (size 17)\n"},
        {"loadbas other ascii", "Load [other] (size 13)\n"},
        {"savebas", "1 OTHER\r\n"},
        {"loadbas code binary", "Load [code] (size 17)\n"},
        {"savebas", "10 A\r\n20 \x8E\xB1.\r\n"},
        {"savebas copy", "Save [copy] (size 13)\n"},
        {"reg all", registers},
    });
    EXPECT_EQ(read_text(home / "copy"), "10 A\r\n20 \xB1\xF0\r\n");
}

TEST_P(Basic, FailedLoadLeavesTheProgram) {
    load("1 OLD\n");
    const auto before = main_ram;
    EXPECT_EQ(load("1 A\n\n0 B\n"), "Error in line 3 : " + basic.tokenizer_error + ".\n");
    // The toy loops at '!' and reaches neither exit nor trap, so the converter has to give up by
    // itself.
    EXPECT_EQ(load("1 A\n2 !\n"), "Error in line 2 : failed to encode.\n");
    EXPECT_EQ(load("1 A\n2 " + std::string(254, 'x') + "\n"), "Error in line 2 : failed to encode.\n");
    EXPECT_EQ(load("", "binary"), "Error : no basic code.\n");
    // The type is accepted in capitals: the complaint is about the two bytes, not about the
    // argument.
    EXPECT_EQ(load("xx", "BINARY"), "Error : no basic code.\n");
    EXPECT_EQ(load("1 A\n", "text"), "Invalid argument (arg 3)\n");
    EXPECT_EQ(run("loadbas /no/file"), "file [/no/file] can't open\n");
    EXPECT_TRUE(main_ram == before);
}

TEST_P(Basic, ListingStopsAtAFault) {
    load("1 A\n2 ?\n3 C\n");
    EXPECT_EQ(run("savebas " + file), "Error in line 2 : " + basic.lister_error + ".\n");
    load("1 A\n2 #\n3 C\n");
    // The toy loops at '#'. Unlike after the lister's own error, the lines before it are saved: "1
    // A" with its line end makes 5 bytes.
    EXPECT_EQ(run("savebas " + file), "Error in line 2 : failed to decode.\n" + done("Save", 5));

    load("1 A\n2 B\n3 C\n");
    write_le16(main_ram, basic.program_start + 6, basic.program_start);
    EXPECT_EQ(run("savebas"), "1 A\r\n2 B\r\n");
    EXPECT_EQ(run("savebas /dev/full"), "file [/dev/full] write error\n");
    // Three lines of 6 bytes, 3 more, and the additional byte of the binary form.
    EXPECT_EQ(run("savebas /dev/full binary"), "Error : basic size is 22.\n");

    set_extent(2, 1);
    EXPECT_EQ(run("savebas"), "Error : no basic code.\n");
}

TEST_P(Basic, BinaryRestoresProgramAndPointers) {
    load("1 A\n2 B\n");
    const auto before = main_ram;
    EXPECT_EQ(run("savebas " + file + " binary"), done("Save", 16));
    main_ram.fill(0);
    EXPECT_EQ(run("loadbas " + file + " binary"), done("Load", 16));
    // Comparing all of the memory shows that the load brings back the lines and both pointers and
    // leaves no other trace.
    EXPECT_TRUE(main_ram == before);

    // A file that is too long is cut to the room of its dialect.
    EXPECT_EQ(load(std::string(0x10000, 'x'), "binary"), done("Load", &basic == &N ? 0x5000 : 0x8000));
}

TEST_P(Basic, AddressesWrapAtTheEndOfMemory) {
    main_ram[0xFFFF] = 0xFF;
    set_extent(0, 0xFFFF);
    // The binary form begins one byte before the start, which for 0 wraps to FFFFh, and its size
    // is the end minus the start plus 2.
    EXPECT_EQ(run("savebas " + file + " binary"), done("Save", 0x10001));
    EXPECT_EQ(read_file(file).front(), 0xFF);

    set_extent(0xFFFE, 0xFFFF);
    EXPECT_THAT(run("savebas"), testing::StartsWith("0 "));
}

}  // namespace
