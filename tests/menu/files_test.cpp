/*
 * Drives the menu's tape and miscellaneous pages: tape images to load from and save to, state
 * files and their names, and screen snapshots. The tests click labels as a user would, then
 * compare the screen with the globals and files behind it, such as file_tapeload and file_state.
 * Some leave the menu, change the machine and visit again, to see whether the menu follows the
 * machine and whether a loaded state really replaces it. Relative names refer to the emulator's
 * home directory.
 */
#include <filesystem>

#include "cpu_driver.h"
#include "emu.h"
#include "filename.h"
#include "machine/cmt.h"
#include "machine/memory.h"
#include "media.h"
#include "menu_fixture.h"
#include "support/disk_image.h"

namespace {

using TapePage = menu_fixture;
using MiscPage = menu_fixture;

TEST_F(TapePage, SetsRewindsAndEjectsTheLoadImage) {
    write_file(emulator.home / "tape.cmt", std::string(200, 'x'));
    emulator.start();
    visit(TAPE_PAGE, [] {
        click({"Change File"});
        enter_file("missing.cmt");
        EXPECT_TRUE(shows("Error / can't open the file."));
        click({" OK ", "Change File", "tape.cmt", "tape.cmt"});
    });
    EXPECT_EQ(file_tapeload, emulator.home / "tape.cmt");
    // 50 of the 200 bytes make the 25% that the menu shows next.
    for (int count = 0; count < 50; ++count) ASSERT_TRUE(cmt_read_byte());
    visit([] {
        EXPECT_TRUE(shows(" 25%"));
        click({"Rewind"});
        EXPECT_TRUE(shows("  0%"));
        click({"Eject"});
        EXPECT_TRUE(shows("---%"));
        EXPECT_TRUE(shows("for Load :(No File)"));
    });
}

// The first round cancels, and the check at the top of the second one sees that no file was set.
// After the second round's consent, the new byte goes behind the old contents.
TEST_F(TapePage, AppendsToAnExistingImageOnlyAfterAsking) {
    write_file(emulator.home / "tape.cmt", "old");
    emulator.start();
    visit(TAPE_PAGE, [] {
        for (const char* answer : {" CANCEL ", " OK "}) {
            EXPECT_EQ(file_tapesave, "");
            click_near("for Save", 2, 2);
            click({"tape.cmt", "  OK  ", answer});
        }
    });
    cmt_write_byte('!');
    EXPECT_EQ(read_text("tape.cmt"), "old!");
}

// The name changes from case to case, so the field is found by its distance from a fixed label.
void click_state_name() { click_near("State save / State load", 60, 2); }

// A number is a hyphen and a digit before the extension, and a new one replaces it: "a-3.STA" with
// 5 becomes "a-5.sta". Only .sta in either case counts as the extension, so "state.dat" is kept
// whole. In "-3.sta" nothing precedes the hyphen, so "-3" is the name itself. A key that is no
// digit removes the number.
TEST_F(MiscPage, TheNumberIsPartOfTheStateFilesName) {
    const struct {
        const char* name;
        const char* keys;
        const char* result;
    } cases[] = {
        {"velmora.sta", "3 ", "velmora-3.sta"}, {"a-3.STA", "5 ", "a-5.sta"}, {"a-3.sta", "( ", "a.sta"},
        {"state.dat", "7 ", "state.dat-7.sta"}, {"-3.sta", "4 ", "-3-4.sta"},
    };
    emulator.start();
    visit(MISC_PAGE, [&] {
        for (const auto& [name, keys, result] : cases) {
            click_state_name();
            retype(name);
            click_near("number : ", 10);
            toolkit_type(keys);
            EXPECT_EQ(file_state, result);
            EXPECT_TRUE(shows(result));
        }
        click_state_name();
        // The other direction: a number typed as part of the name shows up in the number field.
        retype("b-7.sta");
        EXPECT_TRUE(shows("number : 7"));
    });
}

TEST_F(MiscPage, EditingANameKeepsTheCharactersThatTheScreenLacks) {
    emulator.start();
    // Set after the start and past the text field, as the \xFF can't be typed.
    file_state = "é日\xFF.sta";
    visit(MISC_PAGE, [] {
        click_state_name();
        // Four steps back from the end pass ".sta", so the digit lands right behind the characters
        // that can't be shown. An edit must not rewrite them.
        toolkit_key(KEY88_LEFT, 4);
        toolkit_type("2");
    });
    EXPECT_EQ(file_state,
              "é日\xFF"
              "2.sta");
}

TEST_F(MiscPage, ALoadedStateRunsOnAsItWasSaved) {
    write_disks("game.d88", {standard_disk("A", 2)});
    emulator.start({"game.d88"});
    main_ram[0x9000] = 1;
    select_main_cpu = 0;
    visit(MISC_PAGE, [&] {
        // No state has been saved yet, so the first load has to fail, and the menu stays usable
        // for the save.
        click({"STATE LOAD"});
        EXPECT_TRUE(shows("State-file not exist or broken."));
        click({" OK ", "STATE SAVE"});
        EXPECT_TRUE(shows("[DRIVE 1:] " + file_disk[0]));
        toolkit_key(KEY88_ESC);
        EXPECT_TRUE(menu_stays_open());
    });

    // Changes the memory after the save, so that the 1 found at the end can only come from the
    // file.
    main_ram[0x9000] = 2;
    cpu_timing = CPU_TIMING_PARALLEL;
    visit([] {
        click({"STATE LOAD"});
        EXPECT_TRUE(shows("State load Finished."));
        toolkit_key(KEY88_RETURN);
        // Unlike a save, a successful load closes the menu, and the emulator is asked to go on
        // running.
        EXPECT_FALSE(menu_stays_open());
    });
    EXPECT_EQ(emu_get_request(), MODE_EXEC);
    EXPECT_EQ(main_ram[0x9000], 1);
    EXPECT_EQ(select_main_cpu, 0);
}

TEST_F(MiscPage, AFailedLoadKeepsTheMenuAndShowsThatTheMediaAreOut) {
    write_disks("game.d88", {standard_disk("GAME", 2)});
    emulator.start({"-tapesave", "out.cmt", "game.d88"});
    visit(MISC_PAGE, [] {
        click({"STATE SAVE", " OK "});
        // Cuts the state short, so that loading fails after it has begun. By then the disk and the
        // tape are out, and the menu has to show that instead of the old names.
        std::filesystem::resize_file(file_state, 1000);
        click({"STATE LOAD"});
        EXPECT_TRUE(shows("Error / State load failed."));
        click({" OK ", " DISK "});
        EXPECT_TRUE(menu_stays_open());
        EXPECT_FALSE(shows("GAME"));
        click({"Show Filename"});
        EXPECT_TRUE(shows("[1:] (No Image File)"));
        click({"  OK  ", " TAPE "});
        EXPECT_TRUE(shows("for Save :(No File)"));
    });
}

TEST_F(MiscPage, SavesASnapshotOrSaysThatItCouldNot) {
    emulator.start();
    visit(MISC_PAGE, [] {
        click_near("Screen SnapShot", 60, 2);
        retype("shot");
        click({" PPM "});
        click_near(" Format ", -6);
        // P6 is the signature of a binary PPM file. The four digits in the name are added to what
        // was typed.
        EXPECT_TRUE(read_text("shot0000.ppm").starts_with("P6"));

        // Set only after the first snapshot has succeeded, since it limits every file written
        // until the block ends. A picture needs more than 1000 bytes.
        const file_size_limit full_disk(1000);
        click_near(" Format ", -6);
        EXPECT_TRUE(shows("Error / WRITE Error."));
    });
}

}  // namespace
