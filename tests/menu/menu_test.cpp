/*
 * Tests the menu as a whole: turning its pages, leaving it, resetting into another machine, and
 * what a visit must leave alone. Each test starts an emulator, scripts one or more visits, and
 * then looks at the emulator's own variables or at the mode requested last. Where nothing may
 * change, one lambda collects the state before and after the visit, and the two results are
 * compared.
 */
#include "menu/menu.h"

#include "cpu_driver.h"
#include "emu.h"
#include "filename.h"
#include "machine/drive.h"
#include "machine/fdc.h"
#include "machine/intr.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/memory.h"
#include "machine/sio.h"
#include "machine/sound_board.h"
#include "menu_fixture.h"
#include "message/dialog.h"
#include "sound/sound.h"
#include "state_file.h"
#include "support/console.h"
#include "support/disk_image.h"
#include "zeph/engine.h"

namespace {

using Menu = menu_fixture;

TEST_F(Menu, PagesTurnInARingAndTheLastOneIsRemembered) {
    emulator.start();
    visit([] {
        toolkit_key(KEY88_HOME);
        EXPECT_TRUE(shows("ver. 0.6.3"));
        // HELP turns to the next page, which after the last one is the first again.
        toolkit_key(KEY88_HELP);
        EXPECT_TRUE(shows(" PC-8801mkIISR "));
        click({" TAPE "});
        toolkit_key(KEY88_ESC);
        EXPECT_FALSE(menu_stays_open());
    });
    EXPECT_EQ(emu_get_request(), MODE_EXEC);
    // No page key is sent here, so the tape page can only come from the visit before.
    visit([] { EXPECT_TRUE(shows(" Tape Load Timing ")); });
}

TEST_F(Menu, QuitAsksFirst) {
    emulator.start();
    visit([] {
        EXPECT_FALSE(shows(" MONITOR "));
        click({"QUIT(F12)"});
        EXPECT_TRUE(shows("QUIT NOW, REALLY ?"));
        // ESC takes back the question but does not close the menu.
        toolkit_key(KEY88_ESC);
        EXPECT_TRUE(menu_stays_open());
        // The first F12 asks again and the second one confirms.
        toolkit_key(KEY88_F12, 2);
        EXPECT_FALSE(menu_stays_open());
    });
    EXPECT_EQ(emu_get_request(), MODE_QUIT);
}

TEST_F(Menu, LeadsToTheMonitorWhereThereIsOne) {
    emulator.start({"-debug"});
    visit([] { click({" MONITOR "}); });
    EXPECT_EQ(emu_get_request(), MODE_MONITOR);
}

TEST_F(Menu, ReleasesEveryKeyButTheLocks) {
    emulator.start();
    for (const int key : {KEY88_a, KEY88_SHIFT, KEY88_CAPS}) keyboard_press(key);
    visit([] {});
    // KANA was not pressed before, so this also shows that the visit turns no lock on.
    EXPECT_FALSE(keyboard_is_pressed(KEY88_a) || keyboard_is_pressed(KEY88_SHIFT) ||
                 keyboard_is_pressed(KEY88_KANA));
    EXPECT_TRUE(keyboard_is_pressed(KEY88_CAPS));
}

// Makes the choices for another machine on the reset page, but leaves it to the caller whether a
// reset follows. Both halves of the test thus start from the same clicks.
void stage_another_machine() {
    click({"N88 V1S", " 8MHz ", "Sound board II", "kelda Sound"});
    click_near("ROM VERSION", 0, 1);
    toolkit_type("8 ");
    click({" Setting ", "7 bit", "80ch / line", "8 bit", "2 bit", "DISK       ", "300", "9600"});
    // Closes the Setting dialog only; the caller still finds the menu open.
    toolkit_key(KEY88_ESC);
}

TEST_F(Menu, OnlyAResetAppliesTheStagedMachine) {
    emulator.start({"-sound"});
    const auto machine = [] {
        // Braces do not accept an int variable where a double is wanted, hence the factor.
        return std::vector<double>{1. * boot_basic,
                                   cpu_clock_mhz,
                                   1. * sound_board,
                                   1. * use_kelda,
                                   1. * main_rom[ROM_VERSION_OFFSET],
                                   1. * boot_dipsw,
                                   1. * boot_from_rom,
                                   1. * boot_baudrate};
    };
    const auto before = machine();
    visit([] {
        stage_another_machine();
        EXPECT_TRUE(shows("Boot from DISK"));
        toolkit_key(KEY88_ESC);
    });
    EXPECT_EQ(machine(), before);

    // Moved away from 0, so that the check for 0 below proves a reset of the CPU.
    main_cpu.pc = 0x1234;
    visit([] {
        stage_another_machine();
        click({"RESET now !"});
        EXPECT_FALSE(menu_stays_open());
    });
    EXPECT_THAT(machine(), testing::ElementsAre(BASIC_V1S, CLOCK_8MHZ, SOUND_BOARD_II, 1, '8', 0x311A, 0, 7));
    EXPECT_EQ(main_cpu.pc, 0);
    EXPECT_GT(sound_get_mixing_level(SOUND_MIX_FMPSG), 0) << "only a running KELDA has this level";
    emulator.run_frames(2);
    visit([] {
        EXPECT_TRUE(shows(" PC-8801FH/MH                     V1S  8MHz                          (OPNA) "));
        toolkit_key(VOLUME_PAGE);
        EXPECT_TRUE(shows("FM & PSG"));
        EXPECT_FALSE(shows("RHYTHM"));
    });
}

TEST_F(Menu, QuickResetTakesItsOwnChoicesAndAsyncKeepsTheClock) {
    emulator.start({"-clock", "12.5"});
    visit([] {
        // V1S is chosen here and V1H in the quick reset; the machine must come up in the latter.
        click({"Async", "N88 V1S"});
        toolkit_key(TAPE_PAGE);
        click({">>", "V1H", "8MHz", "RST"});
    });
    EXPECT_EQ(boot_basic, BASIC_V1H);
    EXPECT_EQ(boot_clock_4mhz, 0);
    // The 8MHz button has cleared boot_clock_4mhz, yet with Async the 12.5 of the command line
    // outlives the reset.
    EXPECT_EQ(cpu_clock_mhz, 12.5);
    EXPECT_EQ(emu_get_request(), MODE_EXEC);
}

// Waits until the controller asks for a byte before it gives one. The wait ends after 100,000
// steps, so a controller that never becomes ready cannot hang the test.
void feed_controller(std::initializer_list<uint8_t> bytes) {
    for (const uint8_t byte : bytes) {
        for (int wait = 0; wait < 100'000 && !(fdc_read_status() & FDC_STATUS_RQM); ++wait) fdc_run(16);
        fdc_write_data(byte);
        fdc_run(16);
    }
}

TEST_F(Menu, LookingAtEveryPageChangesNothingEvenDuringADiskWrite) {
    write_disks("game.d88", {standard_disk("A", 8), standard_disk("B", 8)});
    emulator.start({"-sound", "-sd2", "-frameskip", "7", "-clock", "5", "-exchange", "game.d88"});
    emulator.run_frames(3);
    // Cleared so that a visit that sets it shows up in the comparison.
    disk_changed = 0;
    feed_controller({0x0F, 0x00, 0x02});
    fdc_run(1'000'000);
    feed_controller({0x08});
    // The two result bytes are taken from the controller before it gets the next command.
    for (int result = 0; result < 2; ++result) {
        fdc_run(100);
        fdc_read_data();
    }
    fdc_run(100);
    // Nine command bytes and only three bytes of data: the write waits for more, so the drive is
    // still busy during the visit.
    feed_controller({0x45, 0x00, 2, 0, 5, 1, 5, 0x0E, 0xFF, 0xAA, 0xBB, 0xCC});
    ASSERT_FALSE(fdc_drive_idle(0));

    const auto state = [] {
        EXPECT_TRUE(statesave_file());
        // Read back at once, because the second call saves to the file again.
        return std::tuple(read_file(file_state), drives[0].track, drives[0].sec, drives[0].sec_pos,
                          disk_changed);
    };
    const auto before = state();
    visit([] {
        for (int page = 0; page < 10; ++page) {
            toolkit_key(KEY88_HELP);
            // The visit begins on the reset page, so the first HELP leads to the second page and
            // the fourth, with page at 3, to the disk page. The tenth returns to the start.
            EXPECT_EQ(toolkit_shows("BUSY"), page == 3);
        }
        toolkit_key(KEY88_ESC);
    });
    // A plain comparison keeps a failure from printing the whole state file.
    EXPECT_TRUE(state() == before);
}

TEST_F(Menu, ANewCpuTimingGivesTheThreadToTheMainCpu) {
    emulator.start();
    // Set to 0 first, so that the 1 below must come from the click.
    select_main_cpu = 0;
    visit(CPU_PAGE, [] { click({"Always run both"}); });
    EXPECT_EQ(cpu_timing, CPU_TIMING_PARALLEL);
    EXPECT_EQ(select_main_cpu, 1);
}

TEST_F(Menu, ADialogRefusesItsThirteenthWidget) {
    emulator.start();
    visit([] {
        menu_dialog_create();
        // Eleven labels and a button make twelve widgets, which fills the dialog. The button that
        // menu_dialog_finish() would add is the thirteenth, and it is refused with a message of
        // source file and line.
        for (int line = 1; line <= 11; ++line) menu_dialog_add_label("line");
        menu_dialog_add_button("twelfth");
        EXPECT_THAT(stderr_of([] { menu_dialog_finish("thirteenth"); }),
                    testing::MatchesRegex(".*dialog.cpp [0-9]+\n"));
        EXPECT_FALSE(shows("thirteenth"));
        toolkit_key(KEY88_ESC);
        // This click needs the dialog to be there still after ESC.
        click({"twelfth"});
        EXPECT_FALSE(shows("twelfth"));
    });
}

TEST_F(Menu, EveryPageFitsTheScreenInBothLanguages) {
    write_file(emulator.home / "N88KNJ1.ROM", byte_vector(KANJI_LEVEL_SIZE));
    emulator.start({"-sound", "-sd2", "-debug"});
    // With custom assignments the key and mouse pages have additional entries to fit in.
    cursor_key_mode = mouse_key_mode = joy_key_mode = KEY_MODE_CUSTOM;
    for (const int language : {MENU_ENGLISH, MENU_JAPANESE}) {
        menu_lang = language;
        visit([] {
            for (int page = 0; page < 20; ++page) {
                // Ten turns go once round the ring. The quick reset is then opened for ten more,
                // so each page is measured with and without it, and closed again for the next
                // language.
                if (page == 10) click({">>"});
                toolkit_key(KEY88_HELP);
                const std::string screen = toolkit_screen();
                const zeph_widget* window = zeph_window_level.front().window;
                EXPECT_EQ(window->area.width, ZEPH_COLUMNS) << screen;
                EXPECT_LE(window->area.height, ZEPH_ROWS) << screen;
            }
            click({"<<"});
        });
    }
}

}  // namespace
