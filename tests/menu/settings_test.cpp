/*
 * Checks that clicks and typed text on the settings pages reach the emulator's variables, in many
 * cases while the menu is still open. Tables of cases cover the simple switches and the numbers;
 * the other tests follow choices that depend on each other, such as the action and the key of one
 * function key. Two tests let the machine run after the visit, to see the chosen key arrive at the
 * keyboard.
 */
#include "host/graph.h"
#include "host/wait.h"
#include "hotkey.h"
#include "machine/cmt.h"
#include "machine/fdc.h"
#include "machine/intr.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/main_memory.h"
#include "machine/memory.h"
#include "menu/key_combos.h"
#include "menu_fixture.h"
#include "screen/draw.h"
#include "screen/palette.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace {

using Settings = menu_fixture;

TEST_F(Settings, AClickWritesItsVariableAtOnce) {
    const struct {
        int page;
        const char* text;
        // A pointer, because the variable is read both before and after the click.
        const int* setting;
        int value;
    } cases[] = {
        {CPU_PAGE, "FDC Wait", &fdc_wait, 1},
        {CPU_PAGE, "HighSpeed", &use_hsbasic, 1},
        {CPU_PAGE, "Memory Wait", &memory_wait, 1},
        {CPU_PAGE, "No Wait", &no_wait, 0},
        {SCREEN_PAGE, "Auto frame skip", &use_autoskip, 0},
        {SCREEN_PAGE, "Hide Mouse", &hide_mouse, 1},
        {SCREEN_PAGE, "Freq. 15k", &crt_15k, 2},
        {SCREEN_PAGE, "Digital", &crt_analog, 0},
        {SCREEN_PAGE, "No reduce", &use_interp, 0},
        {SCREEN_PAGE, "Skip-Line", &interlace_mode, -1},
        {SCREEN_PAGE, "Hiragana Font", &font_type, 1},
        {SCREEN_PAGE, " Exist ", &use_pcg, 1},
        {SCREEN_PAGE, "HALF SIZE", &screen_size_now, SCREEN_SIZE_HALF},
        {SCREEN_PAGE, "DOUBLE SIZE", &screen_size_now, SCREEN_SIZE_DOUBLE},
        {SCREEN_PAGE, "Status(F11)", &show_status, 0},
        {KEY_PAGE, "TEN-key", &tenkey_emu, 1},
        {KEY_PAGE, "NUM-Lock", &numlock_emu, 1},
        {MOUSE_PAGE, "Swap A-button", &joy_swap_button, 1},
        {TAPE_PAGE, "Not Use Interrupt", &cmt_intr, 0},
    };
    emulator.start();
    visit([&] {
        for (const auto& [page, text, setting, value] : cases) {
            // A variable that already had the value would prove nothing. The order of the cases
            // counts where they share one: screen_size_now becomes half size first and double size
            // after it.
            EXPECT_NE(*setting, value) << text;
            toolkit_key(page);
            click({text});
            EXPECT_EQ(*setting, value) << text;
        }
    });
    // With use_pcg on, the font comes from pcg_ram, although font_type was set to 1 as well.
    EXPECT_EQ(current_font, pcg_ram.data());
}

TEST_F(Settings, NumbersApplyAsTheyAreTyped) {
    // Without captures these convert to the function pointers of the table.
    const auto clock = [] { return cpu_clock_mhz; };
    const auto speed = [] { return 1.0 * wait_rate; };
    const auto power = [] { return 1.0 * boost; };
    const struct {
        const char* unit;
        double (*value)();
        const char* typed;
        // The value before RETURN. A clock is brought into 1 to 100, so 1000 gives 100. A boost
        // out of range is ignored: typing 101 passes through 1 and 10 and stays at 10.
        double while_typing;
        // The value after RETURN, which can differ: a clock typed as 0 counts as 1 at first and
        // then becomes the 4MHz clock.
        double confirmed;
        const char* shown;
    } cases[] = {
        {"[MHz]", clock, "12.5", 12.5, 12.5, " 12.5000"},
        {"[MHz]", clock, "1000", 100, 100, "100.0000"},
        {"[MHz]", clock, "nan", 1, 1, "  1.0000"},
        {"[MHz]", clock, "0", 1, CLOCK_4MHZ, "  3.9936"},
        {"[%]", speed, "050", 50, 50, "  50"},
        {"[%]", speed, "70.5", 70, 70, "  70"},
        {"[%]", speed, "fast", 7, 100, " 100"},
        {"      (Range =   1-", power, "101", 10, 10, "  10"},
        {"      (Range =   1-", power, "0", 1, 1, "   1"},
        {"      (Range =   1-", power, "8", 8, 8, "   8"},
        {"      (Range =   1-", power, "fast", 8, 8, "   8"},
    };
    emulator.start();
    visit(CPU_PAGE, [&] {
        // Each case starts from the text that the one before has left. Deleting the 70 passes
        // through 7, the last text that is a number, so "fast" leaves the speed at 7 until RETURN
        // makes it 100.
        for (const auto& [unit, value, typed, while_typing, confirmed, shown] : cases) {
            click_near(unit, -4);
            retype(typed);
            EXPECT_EQ(value(), while_typing) << typed;
            toolkit_key(KEY88_RETURN);
            EXPECT_EQ(value(), confirmed) << typed;
            EXPECT_TRUE(shows(shown));
        }
    });
}

TEST_F(Settings, ACombosChoiceShowsAgainOnTheNextVisit) {
    emulator.start({"-frameskip", "7"});
    visit(CPU_PAGE, [] {
        EXPECT_TRUE(shows("== 4MHz=="));
        click_near("[MHz]", -2);
        click({"(16MHz)"});
        toolkit_key(SCREEN_PAGE);
        // The list shows 60 divided by the frame skip: the 7 of the command line is 8.571, and
        // choosing 10 gives 6.
        click({" 8.571", "10"});
        toolkit_key(MOUSE_PAGE);
        click({"Not Connect", "Connect joystick"});
    });
    // Four times 3.9936.
    EXPECT_DOUBLE_EQ(cpu_clock_mhz, 15.9744);
    EXPECT_EQ(frameskip_rate, 6);
    EXPECT_EQ(mouse_mode, MOUSE_MODE_JOYSTICK);
    visit(CPU_PAGE, [] {
        EXPECT_TRUE(shows("(16MHz)"));
        toolkit_key(SCREEN_PAGE);
        EXPECT_TRUE(shows(" fps (-frameskip 6)"));
    });
}

TEST_F(Settings, SlidersSetTheMixingLevels) {
    emulator.start({"-sound", "-sd2"});
    visit(VOLUME_PAGE, [] {
        // The click lands just behind the number and lowers the level by one, from 20 to 19.
        click_near(" PSG sound  [%] : 20", 21);
        EXPECT_EQ(sound_get_mixing_level(SOUND_MIX_PSG), 19);
        click_near(" RHYTHM     [%] :", 21);
        toolkit_key(KEY88_RIGHT, 120);
        EXPECT_EQ(sound_get_mixing_level(SOUND_MIX_RHYTHM), 200);
    });
}

TEST_F(Settings, AFunctionKeyHasEitherAnActionOrAKey) {
    ASSERT_EQ(menu_key_names().size(), 107);
    emulator.start();
    visit(KEY_PAGE, [] {
        // The row of f7 has two choices, the action 10 columns from the label and the key 56
        // columns from it.
        click_near("f7  key", 56);
        toolkit_type("M ");
        EXPECT_EQ(function_f[7], KEY88_m);
        click_near("f7  key", 10);
        click({"PAUSE       : Pause"});
        // The action has replaced the key in the same variable, so the key's name must vanish from
        // the row. Choosing a key again removes the action in turn.
        EXPECT_EQ(function_f[7], FKEY_PAUSE);
        EXPECT_FALSE(shows("M     "));
        click_near("f7  key", 56);
        toolkit_type("A ");
        EXPECT_FALSE(shows("PAUSE"));
    });
    emulator.run_frames(1);
    keyboard_key_event(KEY88_F7, true);
    // F7 arrives as A, the key chosen last.
    EXPECT_TRUE(keyboard_is_pressed(KEY88_a));
}

TEST_F(Settings, CustomKeysShowOnlyInTheirMode) {
    emulator.start();
    visit(KEY_PAGE, [] {
        EXPECT_FALSE(shows(" \x1D "));
        click({"Assign following"});
        click_near(" \x1D ", 4);
        toolkit_type("Z ");
        // Leaving the custom mode hides the assignments but keeps them: the Z is still in
        // cursor_key_assign after the visit.
        click({"Assign to 2,4,6,8"});
        EXPECT_FALSE(shows("Z     "));

        toolkit_key(MOUSE_PAGE);
        click_near("Joystick input", 8, 3);
        click_near("   B ", 6);
        toolkit_type("X ");
    });
    EXPECT_EQ(cursor_key_mode, KEY_MODE_BUILTIN);
    EXPECT_THAT(cursor_key_assign, testing::ElementsAre(0, 0, KEY88_z, 0));
    EXPECT_EQ(joy_key_mode, KEY_MODE_CUSTOM);
    EXPECT_EQ(joy_key_assign[5], KEY88_x);
}

TEST_F(Settings, ASoftwareKeyStaysDownWhileTheMachineRuns) {
    // Copies input port 4 to 0x9000 without end, so memory shows which keys the running program
    // sees.
    emulator.set_main_rom("loop: in a,(4)\n ld (0x9000),a\n jr loop");
    set_rom_version('8');
    emulator.start();
    visit(KEY_PAGE, [] {
        click({"Setting", "HENKAN", "All key release"});
        EXPECT_FALSE(keyboard_is_pressed(KEY88_HENKAN));
        click({"Setting", " W ", " Q ", " W "});
        // One ESC for the Setting dialog and one for the menu.
        toolkit_key(KEY88_ESC, 2);
    });
    emulator.run_frames(3);
    // A pressed key reads as a zero bit. In 0xFD only bit 1 is clear, which is Q; the second click
    // on W has released it again.
    EXPECT_EQ(main_ram[0x9000], 0xFD);
}

}  // namespace
