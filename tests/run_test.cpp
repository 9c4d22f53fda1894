/*
 * Starts the emulator on real files in a temporary home directory and checks what ends up in the
 * drives, on the tape and in the state file. The fixture writes the disk images; a test then calls
 * start, changes media or saves and loads, and reads the outcome from in_drives and from globals
 * such as file_state and boot_from_rom.
 */
#include "run.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "filename.h"
#include "machine/cmt.h"
#include "machine/drive.h"
#include "machine/main_board.h"
#include "machine/memory.h"
#include "machine/sound_board.h"
#include "media.h"
#include "menu/menu.h"
#include "screen/snapshot.h"
#include "state_file.h"
#include "support/console.h"
#include "support/disk_image.h"
#include "support/emulator.h"
#include "support/state_blocks.h"
#include "text.h"

namespace {

class Run : public testing::Test {
protected:
    // broken.d88 holds no readable image. The link's target is relative to home, which makes
    // link.d88 a second name for three.d88.
    Run() {
        write_disks(home / "one.d88", std::vector(1, standard_disk("", 1)));
        write_disks(home / "three.d88", std::vector(3, standard_disk("", 1)));
        write_file(home / "broken.d88", "no image");
        std::filesystem::create_symlink("three.d88", home / "link.d88");
    }

    /// Each drive's file and its image, counted from 1.
    static std::string in_drives() {
        std::string text;
        for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
            // A drive has a file name exactly when it has an open file.
            EXPECT_EQ(file_disk[drive].empty(), !drives[drive].fp);
            const std::string name = std::filesystem::path(file_disk[drive]).stem();
            text +=
                name.empty() ? "- " : text_format("%s:%d ", name.c_str(), drives[drive].selected_image + 1);
        }
        return text;
    }

    test_emulator emulator;
    const temp_dir& home = emulator.home;
};

TEST_F(Run, TheNamedDisksFillTheDrives) {
    // A file named without a number also fills the second drive with its next image, if it has
    // one; a number prevents that, as in three.d88 3. Naming a file twice takes the next image
    // too, and link.d88 counts as the same file, hence link:2. A file that fails leaves its drive
    // empty.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "- - "},
        {{"one.d88"}, "one:1 - "},
        {{"three.d88"}, "three:1 three:2 "},
        {{"three.d88", "3"}, "three:3 - "},
        {{"three.d88", "3", "1"}, "three:3 three:1 "},
        {{"three.d88", "three.d88"}, "three:1 three:2 "},
        {{"three.d88", "link.d88"}, "three:1 link:2 "},
        {{"one.d88", "three.d88"}, "one:1 three:1 "},
        {{"missing.d88", "three.d88"}, "- three:1 "},
        {{"broken.d88", "one.d88"}, "- one:1 "},
        {{"one.d88", "broken.d88"}, "one:1 - "},
        {{"broken.d88", "1", "2"}, "- - "},
    };
    for (const auto& [arguments, expected] : cases) {
        emulator.start(arguments);
        EXPECT_EQ(in_drives(), expected) << testing::PrintToString(arguments);
    }
}

TEST_F(Run, ADiskInADirectoryOfAnyNameNamesTheStateAndTheSnapshots) {
    const std::string directory = "ゲームあ/café";
    write_disks(home / directory + "/表あ.d88", std::vector(1, standard_disk("", 1)));
    emulator.start({"-statedir", directory, "-snapdir", directory, directory + "/表あ.d88"});
    EXPECT_EQ(in_drives(), "表あ:1 - ");
    // Both files take the disk's name without its extension; the first snapshot adds the number
    // 0000.
    ASSERT_TRUE(statesave_file() && snapshot_save());
    EXPECT_TRUE(std::filesystem::exists(home / directory + "/表あ.sta"));
    EXPECT_TRUE(std::filesystem::exists(home / directory + "/表あ0000.bmp"));
}

TEST_F(Run, TheRomVersionChoosesTheModeAndTheSoundPorts) {
    const struct {
        const char *version, *board;
        int basic, ports;
    } cases[] = {
        {"3", "-sd", BASIC_V1S, 4}, {"4", "-sd", BASIC_V2, 1},  {"3", "-sd2", BASIC_V1S, 4},
        {"7", "-sd2", BASIC_V2, 5}, {"8", "-sd2", BASIC_V2, 3},
    };
    for (const auto& [version, board, basic, ports] : cases) {
        // start replaces BASIC_AUTO by the mode it chooses, so it must be set again for each
        // version.
        boot_basic = BASIC_AUTO;
        emulator.start({"-setver", version, board});
        EXPECT_EQ(boot_basic, basic) << version << board;
        EXPECT_EQ(sound_port_mask, ports) << version << board;
    }
    EXPECT_EQ(boot_from_rom, 1);
}

TEST_F(Run, TheMenuSpeaksJapaneseOnlyWithTheKanjiRom) {
    emulator.start({"-japanese"});
    EXPECT_EQ(menu_lang, MENU_ENGLISH);

    write_file(emulator.home / "KANJI1.ROM", byte_vector(KANJI_LEVEL_SIZE));
    emulator.start({"-japanese"});
    EXPECT_EQ(menu_lang, MENU_JAPANESE);
}

TEST_F(Run, AResetKeepsMemoryAndADiskThatWasSetAside) {
    emulator.start({"three.d88"});
    emulator.run_frames(1);
    // The marks in memory and in the CPU tell what the reset touches: the byte stays, while pc
    // goes back to 0.
    main_ram[0x9000] = 0x5A;
    main_cpu.pc = 0x1234;
    drive_set_empty(1);
    run_machine_reset();
    EXPECT_EQ(main_cpu.pc, 0);
    EXPECT_EQ(main_ram[0x9000], 0x5A);
    EXPECT_FALSE(drive_check_empty(0));
    EXPECT_TRUE(drive_check_empty(1));
    EXPECT_EQ(boot_from_rom, 0);
}

TEST_F(Run, ChangingDisksMovesTheBootDeviceAndTheNames) {
    emulator.start();
    ASSERT_TRUE(media_open_disk(home / "three.d88", true));
    EXPECT_EQ(in_drives(), "three:1 three:2 ");
    EXPECT_TRUE(boot_from_rom == 0 && drives[1].read_only && file_disk_readonly[1]);

    ASSERT_TRUE(media_insert_disk(1, home / "one.d88", 0, false));
    // The failed insertion has still taken three.d88 out of drive 0, so the state file is named
    // after the disk in drive 1.
    EXPECT_FALSE(media_insert_disk(0, home / "broken.d88", 0, false));
    EXPECT_EQ(in_drives(), "- one:1 ");
    EXPECT_EQ(file_state, home / "one.sta");

    // With filename_sync off, ejecting the disks leaves file_state as it was.
    filename_sync = 0;
    media_eject_all();
    EXPECT_EQ(in_drives(), "- - ");
    EXPECT_EQ(boot_from_rom, 1);
    EXPECT_EQ(file_state, home / "one.sta");
}

TEST_F(Run, AFailedChangeOfTapeLeavesNone) {
    emulator.start({"-tapeload", write_file(home / "tape.cmt", "bytes")});
    EXPECT_TRUE(media_set_tapeload(file_tapeload) && media_rewind_tapeload());
    // The new name is too long, and the tape from before is gone as well.
    EXPECT_FALSE(media_set_tapeload(std::string(1024, 'x')));
    EXPECT_TRUE(file_tapeload.empty() && !cmt_has_load_image());
}

TEST_F(Run, AStateFileHasItsBlocksInOrder) {
    emulator.start({"-sd2", "-extram", "1"});
    ASSERT_TRUE(statesave_file());
    std::string layout;
    for (const auto& [tag, data] : read_state_blocks(file_state)) {
        layout += text_format("%s=%zu ", tag.c_str(), data.size());
    }
    // Pins tags, order and sizes, so a change in what is saved shows up here.
    EXPECT_EQ(layout,
              "EMU =28 MEM =16 MEM0=65536 MEM1=4096 MEM2=16384 MEM3=65536 MEM4=4096 MEMA=262144 MEMB=131072 "
              "MAIN=2236 CRTC=125 SND =692 SND2=4 SND3=6 PIO =104 SCRN=50 INTR=148 INT2=4 INT3=8 INT4=4 "
              "KYBD=216 KYB2=4 KYB3=80 SUB =53 FDC =2227 FDC0=16384 FDC2=8 ");
}

TEST_F(Run, LoadingBringsTheMediaBackAndAFailedLoadLeavesAResetMachineWithout) {
    emulator.start({"-tapeload", write_file(home / "tape.cmt", "bytes"), "three.d88", "3", "1"});
    emulator.run_frames(1);
    main_cpu.hl = 0x1234;
    ASSERT_TRUE(statesave_file());
    const std::string saved = file_state;

    media_eject_all();
    media_unset_tapeload();
    main_cpu.hl = 0;
    // Ejecting can change the name of the state file, so the saved one is put back.
    file_state = saved;
    ASSERT_TRUE(stateload_check_file() && run_stateload());
    EXPECT_EQ(in_drives(), "three:3 three:1 ");
    EXPECT_TRUE(cmt_has_load_image());
    EXPECT_EQ(main_cpu.hl, 0x1234);

    // Cut short by 100 bytes, the file fails to load. The media that the previous load brought
    // back must go, and hl shows its reset value 0xFFFF instead of the saved 0x1234.
    std::filesystem::resize_file(saved, std::filesystem::file_size(saved) - 100);
    EXPECT_FALSE(run_stateload());
    EXPECT_TRUE(!drives[0].fp && !drives[1].fp && !cmt_has_load_image());
    EXPECT_EQ(main_cpu.hl, 0xFFFF);
}

TEST_F(Run, AFailedSaveLeavesThePreviousStateFile) {
    emulator.start();
    ASSERT_TRUE(statesave_file());
    const byte_vector previous = read_file(file_state);
    emulator.run_frames(1);
    {
        // One byte less than the previous file needed. The machine has run a frame since then, so
        // that an overwritten file can be told from the old one.
        const file_size_limit limit(previous.size() - 1);
        EXPECT_FALSE(statesave_file());
    }
    EXPECT_EQ(read_file(file_state), previous);

    file_state.clear();
    EXPECT_EQ(stdout_of([] { EXPECT_FALSE(statesave_file()); }), "state-file name not defined\n");
}

}  // namespace
