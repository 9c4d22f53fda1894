/*
 * Checks how the main CPU's addresses reach ROM, RAM, extended RAM and VRAM, and what an access
 * costs. Some tests run small Z80 programs that switch banks and note the bytes they see; others
 * write ports directly and compare reads and writes with a plain decoder kept here. The rest cover
 * the drawing ALU, the marks for redrawing, the contents at power-on, memory waits and the fast
 * run of a BASIC routine.
 */
#include "machine/main_memory.h"

#include <gmock/gmock.h>

#include <random>

#include "machine/crtc.h"
#include "machine/intr.h"
#include "machine/main_board.h"
#include "machine/main_io.h"
#include "machine/memory.h"
#include "screen/screen.h"
#include "support/main_program.h"

using testing::ElementsAre;

namespace {

/// Decodes one address from the latches, the slow way. Null where no memory answers.
uint8_t* decode(uint16_t address, bool writing) {
    if (address < 0x8000) {
        // Extended RAM comes before every other choice below 8000h, with bit 4 enabling it for
        // writes and bit 0 for reads. A card has four banks of 32 KB, so two cards answer for
        // banks 0 to 7 and bank 8 yields null.
        if (ext_ram_ctrl & (writing ? 0x10 : 0x01)) {
            return ext_ram_bank < 4 * extram_cards ? &ext_ram[ext_ram_bank * 0x8000 + address] : nullptr;
        }
        // A write goes to the RAM under the ROMs, whichever ROM is selected for reading.
        if (writing || (grph_ctrl & 2)) return &main_ram[address];
        if (grph_ctrl & 4) return &n_basic_rom[address];
        if (address < 0x6000 || (ext_rom_select & 1)) return &main_rom[address];
        // Four extension ROMs of 8 KB lie one after another: with selection 2, address 6000h is
        // ext_rom[4000h].
        return &ext_rom[(misc_ctrl & 3) * 0x2000 + address - 0x6000];
    }
    if (address < 0x8400 && !(grph_ctrl & 6)) {
        // The window moves 1 KB at 8000h over the whole 64 KB and wraps at the top. With offset
        // EF00h, address 8100h is F000h, which is high RAM in high-speed mode whatever bit 4 of
        // misc_ctrl says.
        const int target = (address - 0x8000 + window_offset) & 0xFFFF;
        return highspeed_mode && target >= 0xF000 ? &high_ram[target & 0xFFF] : &main_ram[target];
    }
    if (address < 0xC000) return &main_ram[address];
    // The three planes are interleaved in groups of four bytes, so C001h in bank 1 is
    // main_vram[5]. Bank 3 means that no plane is selected.
    if (vram_bank != 3) return &main_vram[(address & 0x3FFF) * 4 + vram_bank];
    // The dictionary ROM answers reads only. Writes fall through to the RAM at the same address.
    if (!writing && !jisho_rom_off) return &jisho_rom[jisho_rom_bank * 0x4000 + (address & 0x3FFF)];
    const bool high = address >= 0xF000 && highspeed_mode && (misc_ctrl & 0x10);
    return high ? &high_ram[address & 0xFFF] : &main_ram[address];
}

// The count is zeroed just before the fetch, so what remains is the waiting time of that one
// access.
int wait_states(uint16_t address) {
    main_cpu.state_count = 0;
    main_cpu.fetch(address);
    return main_cpu.state_count;
}

}  // namespace

TEST(MainMemory, ProgramSwitchesBanks) {
    test_emulator emulator;
    write_file(emulator.home / "N88EXT2.ROM", "E");
    write_file(emulator.home / "N88N.ROM", "N");
    write_file(emulator.home / "JISYO.ROM", std::string(0x4000, 'j') + "J");
    emulator.set_main_rom(main_program(R"(
        ld hl,0
        ld de,0A000h
        ld bc,1000h
        ldir
        jp $+3+0A000h       ; on from a copy that no bank can take away

        poke 0,'r'          ; under the ROM
        note_at 0
        put 31h,33h
        note_at 0
        put 31h,35h
        note_at 0
        put 31h,31h
        put 32h,92h
        put 71h,0FEh
        note_at 6000h

        put 0E3h,7
        put 0E2h,11h
        poke 0,'x'
        note_at 0
        put 0E3h,8          ; beyond the two cards
        poke 0,'y'
        note_at 0

        poke 0F000h,'h'
        put 32h,80h
        poke 0F000h,'m'
        put 70h,0EFh
        note_at 8100h
        put 0F0h,1
        put 0F1h,0
        note_at 0C000h
        put 0F1h,1
        note_at 0F000h
    )"));
    emulator.start({"-v2", "-extram", "2", "-jisho"});
    constexpr uint8_t LD_SP = 0x31;
    // Address 0 first shows the LD SP opcode at the start of the program's ROM, then the RAM below
    // it and N-BASIC. Bank 7 is the last of two cards and gives 'x'; bank 8 gives FFh. The 'h' in
    // high RAM is still seen through the window after 'm' went to the main RAM at the same
    // address.
    EXPECT_THAT(finish_program(emulator), ElementsAre(LD_SP, 'r', 'N', 'E', 'x', 0xFF, 'h', 'J', 'm'));
    EXPECT_EQ(ext_ram[7 * 0x8000], 'x');
}

TEST(MainMemory, PagesFollowTheLatchesThroughAnyPortWrites) {
    test_emulator emulator;
    std::mt19937 random(1);
    for (const char* basic : {"-v1s", "-v2"}) {
        emulator.start({basic, "-extram", "16", "-jisho"});
        for (const byte_span area :
             {byte_span(main_rom), byte_span(ext_rom), byte_span(n_basic_rom), byte_span(main_ram),
              byte_span(main_vram), byte_span(jisho_rom), byte_span(ext_ram)}) {
            // Random contents make it likely that a read from a wrong page gives a different byte.
            for (uint8_t& byte : area) byte = random();
        }

        // 5Fh is listed twice, so the memory that the VRAM would cover gets more turns.
        const uint8_t ports[] = {0x31, 0x32, 0x5C, 0x5E, 0x5F, 0x5F, 0x70,
                                 0x71, 0x78, 0xE2, 0xE3, 0xF0, 0xF1};
        for (int round = 0; round < 20000; ++round) {
            main_io_out(ports[random() % std::size(ports)], random());
            // The regions are 1 KB pieces on both sides of the borders where the decoding changes,
            // such as 5C00h and 6000h.
            for (const int region :
                 {0x0000, 0x5C00, 0x6000, 0x7C00, 0x8000, 0x8400, 0xC000, 0xEC00, 0xF000, 0xFC00}) {
                const uint16_t address = region + random() % 0x400;
                const uint8_t* source = decode(address, false);
                ASSERT_EQ(main_read(address), source ? *source : 0xFF) << basic << " at " << address;

                const uint8_t* target = decode(address, true);
                // The complement differs from the old byte in every bit, so a write that goes
                // nowhere cannot pass unnoticed. With a null target there is nothing to compare.
                const uint8_t value = target ? ~*target : 0;
                main_write(address, value);
                ASSERT_TRUE(!target || *target == value) << basic << " at " << address;
            }
        }
    }
}

TEST(MainMemory, ProgramDrawsThroughTheAlu) {
    test_emulator emulator;
    emulator.set_main_rom(main_program(R"(
        out (5Ch),a         ; the eight colours side by side
        poke 0C000h,0AAh
        out (5Dh),a
        poke 0C000h,0CCh
        out (5Eh),a
        poke 0C000h,0F0h
        put 32h,0D0h
        put 35h,85h
        note_at 0C000h
        put 35h,90h         ; copy
        ld (0C001h),a
        ld (0C002h),a
        ld (0C003h),a
        put 35h,0A0h        ; R to B
        ld (0C004h),a
        put 35h,0B0h        ; B to R
        ld (0C005h),a
        put 35h,80h
        put 34h,42h         ; clear B, set R, invert G
        poke 0C002h,3Ch
        put 34h,77h
        poke 0C003h,0FFh
        put 35h,0           ; main memory again
        poke 0C001h,5
        note_at 0C001h
    )"));
    emulator.start();
    // The planes hold AAh, CCh and F0h, so bit n of the byte has colour n. The comparison with
    // colour 5, blue and green without red, therefore gives AAh & 33h & F0h = 20h, which is bit 5.
    EXPECT_THAT(finish_program(emulator), ElementsAre(1 << 5, 5));

    // Blue is the lowest byte, so each number reads green, red, blue. At C002h the mask 3Ch clears
    // in blue (AAh to 82h), sets in red (CCh to FCh) and inverts in green (F0h to CCh). C003h
    // stays as copied because 77h leaves the planes alone.
    const uint32_t planes_grb[] = {0xF0CCAA, 0xF0CCAA, 0xCCFC82, 0xF0CCAA, 0x0000CC, 0x00AA00};
    for (size_t i = 0; i < std::size(planes_grb); ++i) {
        EXPECT_EQ(read_le32(main_vram, i * 4), planes_grb[i]) << i;
    }
}

TEST(MainMemory, OnlyWritesThatReachTheVramMarkIt) {
    test_emulator emulator;
    emulator.start();
    // Marks left by the start are wiped, so only the accesses below count. C000h goes to main
    // memory and C002h is merely read, so neither is marked.
    screen_dirty_map.fill(0);
    main_write(0xC000, 0);
    main_io_out(0x5D, 0);
    main_write(0xC001, 0);
    main_read(0xC002);
    write_ports({{0x32, 0x40}, {0x35, 0x80}});
    main_write(0xC003, 0);
    EXPECT_THAT((byte_vector{screen_dirty_map.begin(), screen_dirty_map.begin() + 4}),
                ElementsAre(0, 1, 0, 1));
}

TEST(MainMemory, PowerOnPattern) {
    byte_vector expected;
    // A row of 256 bytes has four groups of four 16-byte stripes, and each group starts with the
    // opposite of the one before. Row 0 starts with zeros, row 100h with FFh.
    for (int row = 0; row < 0x4000; row += 0x100) {
        bool set = (row & 0xD00) == 0x100 || (row & 0xD00) == 0xC00 ||
                   ((row & 0xF00) == 0x500 && row < 0x2000) || ((row & 0xF00) == 0xA00 && row >= 0x1000);
        for (int group = 0; group < 4; ++group, set = !set) {
            for (const bool stripe : {set, !set, set, !set}) {
                expected.insert(expected.end(), 16, stripe ? 0xFF : 0);
            }
        }
    }
    for (int i = 0; i < 0x4000; ++i) expected.push_back(~expected[i]);
    // The upper half repeats the lower one with its pages in reverse order but the bytes within a
    // page in place: 8000h comes from 7F00h, and FF00h from 0000h.
    for (int i = 0x8000; i < 0x10000; ++i) expected.push_back(expected[0xFF00 - (i & 0xFF00) + (i & 0xFF)]);

    main_ram_init_pattern();
    // High RAM is compared first because it keeps the plain pattern, while the main RAM ends in a
    // page of FFh whose last byte is 0.
    EXPECT_TRUE(std::equal(high_ram.begin(), high_ram.end(), &expected[0xF000]));
    std::fill(expected.begin() + 0xFF00, expected.end(), 0xFF);
    expected.back() = 0;
    EXPECT_TRUE(std::ranges::equal(main_ram, expected));
}

TEST(MainMemory, FetchesWaitForSlowMemoryAndTheTextTransfer) {
    test_emulator emulator;
    emulator.start({"-mem_wait", "-v1s"});
    emulator.run_frames(1);
    EXPECT_EQ(text_dma_wait_count, 25 * 120);
    // One byte left to transfer makes the next fetch pay 9 states on top of the memory's single
    // wait. The fetch after it pays only that wait.
    text_dma_wait_count = 1;
    EXPECT_EQ(wait_states(0), 10);
    EXPECT_EQ(wait_states(0), 1);

    emulator.start({"-mem_wait", "-v2"});
    EXPECT_EQ(wait_states(0xEFFF), 0);
    EXPECT_EQ(wait_states(0xF000), 1);
    main_io_out(0x32, 0x80);
    EXPECT_EQ(wait_states(0xF000), 0);
}

TEST(MainMemory, FastBasicRoutineTakesNoTime) {
    test_emulator emulator;
    emulator.set_main_rom(main_program("call 6E9Ah", R"(
        org 6E9Ah
        ld bc,0             ; more than 30 frames of work
again:  put 0E6h,0
        dec bc
        ld a,b
        or c
        jr nz,again
        ret
    )"));
    for (const auto& [option, done] : {std::pair{"-hsbasic", true}, {"-nohsbasic", false}}) {
        // The CPU can halt only after the call has returned. Halted within a single frame
        // therefore means that the long loop was not charged to it.
        emulator.start({option});
        emulator.run_frames(1);
        EXPECT_EQ(main_cpu.halt, done) << option;
        EXPECT_FALSE(hsbasic_active);
    }
}

TEST(MainMemory, FastBasicRunEndsWithASliceThatIsCutShort) {
    test_emulator emulator;
    // The routine ends in a jump to itself and not in a ret, so the fast run has to end by some
    // other way than a return.
    emulator.set_main_rom(main_program("call 6E9Ah", R"(
        org 6E9Ah
        ld bc,0
again:  dec bc
        ld a,b
        or c
        jr nz,again
        db 0DDh,0           ; a lone prefix ends the slice, as a stop request does
stay:   jr stay
    )"));
    emulator.start({"-hsbasic"});
    emulator.run_frames(1);
    EXPECT_FALSE(hsbasic_active);
    EXPECT_LT(frame_state_count, states_per_vsync) << "the routine's time is still to be caught up with";
}
