/*
 * Checks the machine as a whole: what a reset clears, and whether a saved state brings a run back
 * or is refused. Tests that alter a state start the emulator, save to a file, take the file back
 * as bytes, spoil a field or a tag and load the result. Blocks are found by walking from tag to
 * tag, so offsets count from a block's first data byte. The machine lives in globals, so the
 * emulator has to be started before ports are written or a state is saved.
 */
#include "machine/main_board.h"

#include <gmock/gmock.h>

#include <random>

#include "filename.h"
#include "machine/intr.h"
#include "machine/main_io.h"
#include "machine/main_memory.h"
#include "machine/memory.h"
#include "run.h"
#include "state_file.h"
#include "support/console.h"
#include "support/main_program.h"

namespace {

constexpr size_t BLOCK_HEAD = 8;

/// Where the block's data begins.
size_t find_block(const byte_vector& state, std::string_view tag) {
    // The first 32 bytes of a file belong to no block. Each step then skips a head of tag and
    // length plus the data: after a 16-byte block at 32, the next tag is at 56. Only a match ends
    // the walk, so the tag has to be present.
    size_t place = 32;
    while (text_of(byte_view(state).subspan(place, 4)) != tag) {
        place += BLOCK_HEAD + read_le32(state, place + 4);
    }
    return place + BLOCK_HEAD;
}

class MainBoard : public testing::Test {
protected:
    static byte_vector save() {
        EXPECT_TRUE(statesave_file());
        return read_file(file_state);
    }

    static bool load(const byte_vector& state) {
        write_file(file_state, state);
        return run_stateload();
    }

    test_emulator emulator;
};

}  // namespace

TEST_F(MainBoard, ResetKeepsTheMemoryButNotTheLatches) {
    emulator.start({"-v2"});
    write_ports({{0x31, 0x02}, {0x5C, 0}, {0x54, 7}, {0x02, 0x10}, {0xE6, 7}});
    // Writes below 8000h reach the RAM even where a ROM is read, so it is the read after the reset
    // that tells whether the latch of port 31h was cleared.
    main_write(0, 0x5A);

    run_machine_reset();
    EXPECT_EQ(main_ram[0], 0x5A);
    EXPECT_EQ(main_read(0), main_rom[0]);
    EXPECT_EQ(main_read(0xFFFF), high_ram.back());
    EXPECT_EQ(vram_palette[0], palette_entry{});
    EXPECT_EQ(pcg_ram, font_rom);
    emulator.run_frames(2);
    EXPECT_FALSE(main_cpu.intr_line);
}

TEST_F(MainBoard, BlocksHaveTheirSizes) {
    emulator.start({"-sd2", "-extram", "3"});
    const byte_vector state = save();
    const std::pair<const char*, uint32_t> blocks[] = {
        {"MEM ", 16},   {"MEM0", 65536},  {"MEM1", 4096},   {"MEM2", 16384}, {"MEM3", 65536},
        {"MEM4", 4096}, {"MEMA", 262144}, {"MEMB", 393216}, {"MAIN", 2236},  {"CRTC", 125},
        {"INTR", 148},  {"INT2", 4},      {"INT3", 8},      {"INT4", 4}};
    for (const auto& [tag, size] : blocks) {
        // The length is the second half of the head, four bytes before the data. MEMB shows how a
        // size follows from the options: 3 cards of 131072 bytes make 393216.
        EXPECT_EQ(read_le32(state, find_block(state, tag) - 4), size) << tag;
    }
}

TEST_F(MainBoard, RunSavedInMidFrameResumesExactly) {
    emulator.set_main_rom(main_program(R"(
        vector 1,tick
        vector 2,tick
        vector 4,tick
        put 32h,10h
        put 44h,26h
        put 45h,0F0h
        put 0E3h,2
        put 0E2h,10h
        put 0E6h,3
        out (5Dh),a
        ld hl,0
        ei
count:  inc hl
        ld (hl),l
        res 7,h
        jr count
tick:   ld a,l              ; when it came, to the instruction
        note
        ld (0C000h),hl
        note_in 40h
        put 44h,27h
        put 45h,2Ah
        put 0E4h,7
        ei
        ret
    )"));
    emulator.start({"-v1s", "-mem_wait", "-extram", "1"});
    z80_cpu_run(main_cpu, 200'001);
    const byte_vector middle = save();
    z80_cpu_run(main_cpu, 300'000);
    const byte_vector end = save();
    const byte_vector log = program_log();
    ASSERT_GT(log.size(), 150);

    // Mode, memory wait and RAM cards now differ from the saved run, so equal results show that
    // the load brings back the settings as well as the memory.
    emulator.start({"-v2", "-8mhz", "-mem_nowait", "-noextram"});
    ASSERT_TRUE(load(middle));
    z80_cpu_run(main_cpu, 300'000);
    EXPECT_EQ(program_log(), log);
    const byte_vector resumed = save();
    const size_t start = find_block(end, "MEM ");
    const size_t stop = find_block(end, "CRTC");
    EXPECT_TRUE(std::equal(&end[start], &end[stop], &resumed[start]));
}

TEST_F(MainBoard, EveryStateThatPortsCanReachLoadsAgain) {
    emulator.start({"-sd2", "-extram", "1", "-jisho"});
    // The fixed seed makes a failing round repeatable. Each round goes on from the state that the
    // previous one loaded.
    std::mt19937 random(2);
    for (int round = 0; round < 20; ++round) {
        for (int access = 0; access < 5000; ++access) {
            main_io_out(random(), random());
            main_io_in(random());
            main_write(random(), main_read(random()));
            main_cpu.state_count = random() % 100;
            intr_update();
        }
        ASSERT_TRUE(load(save())) << "round " << round;
    }
}

TEST_F(MainBoard, ImpossibleValuesAreRefused) {
    const struct {
        const char* tag;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"MEM ", 4, 17},    // RAM cards
        {"MAIN", 2124, 4},  // VRAM bank
        {"CRTC", 20, 6},    // parameter count
        {"CRTC", 81, 21},   // rows
        {"CRTC", 93, 119},  // bytes of a row
        {"INTR", 20, 0},    // CPU clock
        {"INTR", 72, 0},    // frame period
        {"INTR", 128, 1},   // prescaler
    };
    emulator.start();
    const byte_vector state = save();
    for (const auto& [tag, offset, value] : cases) {
        byte_vector broken = state;
        write_le32(broken, find_block(state, tag) + offset, value);
        EXPECT_FALSE(load(broken)) << tag << " at " << offset;
    }
    // The untouched state still loads, so the refusals above came from the edited fields, and a
    // refused load does not block a later one.
    EXPECT_TRUE(load(state));
}

TEST_F(MainBoard, FailedLoadLeavesTheRamCardsThatItAnnounced) {
    emulator.start();
    byte_vector state = save();
    write_le32(state, find_block(state, "MEM ") + 4, 16);
    // Without its first letter the tag of MEM0 cannot be found, while the block before it still
    // announces 16 cards.
    state[find_block(state, "MEM0") - BLOCK_HEAD] = '?';
    EXPECT_FALSE(load(state));

    // 16 cards have banks 0 to 63. Bank 63 at 7FFFh is byte 63 * 8000h + 7FFFh = 1FFFFFh, the last
    // of 2 MB, so the buffer must have grown along with the announced count.
    write_ports({{0xE2, 0x11}, {0xE3, 63}});
    main_write(0x7FFF, 1);
    EXPECT_EQ(ext_ram.back(), 1);
}

TEST_F(MainBoard, OlderFilesLoadWithoutBoost) {
    emulator.start({"-boost", "4"});
    const byte_vector state = save();
    for (const auto& [tag, version] : {std::pair{"INT2", "0.6.0"}, {"INT3", "0.6.1"}, {"INT4", "0.6.2"}}) {
        byte_vector old = state;
        old[find_block(state, tag) - BLOCK_HEAD] = '?';
        // 2 is neither the 4 in the saved state nor the 1 expected below, so a load that left
        // boost alone would be noticed.
        boost = 2;
        EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(load(old)); }),
                  std::string("stateload : Statefile is old. (ver ") + version + "?)\n");
        EXPECT_EQ(boost, 1);
    }
}
