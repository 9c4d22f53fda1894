/*
 * Drives the emulator's window from outside, through X events and signals, and checks its size,
 * title, colours and exit. In place of the ROM it boots a small Z80 program that prints each
 * change of the keyboard matrix to a file, and the tests read that file to learn which keys the
 * machine sees. start() has to run first, because it creates the process and waits until the
 * window takes keys. After that nearly every check polls with eventually(), since the emulator,
 * the X server and the test each run at their own pace.
 */
#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>

#include "support/assembler.h"
#include "support/x_display.h"

using testing::ContainsRegex;
using testing::HasSubstr;

namespace {

/// Prints the number and the new value of every row of the matrix that changes, and of all at first.
constexpr const char* MATRIX_PRINTER = R"(
        ld sp,0A000h
        ld a,1
        out (40h),a
        ld hl,9000h
        ld de,9001h
        ld bc,15
        ld (hl),0
        ldir
scan:   ld hl,9000h
row:    ld c,l
        in b,(c)
        ld a,b
        cp (hl)
        jr z,same
        ld (hl),b
        ld a,c
        call print
        ld a,b
        call print
same:   inc l
        bit 4,l
        jr z,row
        jr scan
print:  out (10h),a
        xor a
        out (40h),a
        inc a
        out (40h),a
        ret
)";

/// The bits that are down, by row.
using held_keys = std::map<int, int>;

// The parameter chooses the SDL library that the child process runs with, by way of the
// environment that display.variables() supplies. One object holds one program at a time, but
// start() may be called again after close().
class Window : public testing::TestWithParam<sdl_library> {
protected:
    void start(std::vector<std::string> arguments = {}) {
        write_file(home / "N88.ROM", assemble(MATRIX_PRINTER));
        write_file(home / "N88SUB.ROM", assemble("jr $"));
        // The file named after -printer receives what MATRIX_PRINTER sends to the printer port.
        // held(), was_down() and takes_keys() all read it.
        arguments.insert(arguments.end(), {"-nosound", "-nouse_joy", "-verbose", "1", "-printer", "matrix"});
        // NOLINTNEXTLINE(modernize-make-unique): a child process cannot be moved.
        program.reset(new child_process(start_velmora(home, arguments, display.variables(GetParam()))));
        // The program's table starts as zeros while a row with no key down reads 0xFF, so the
        // first scan prints all 16 rows, two bytes each. 32 bytes therefore mean that the machine
        // has booted and scanned once.
        ASSERT_TRUE(eventually([&] { return read_file(home / "matrix").size() >= 2 * 16; }));
        // The picture takes 400 of the 420 lines and the status line takes the other 20.
        ASSERT_TRUE(display.focus_window(640, 420));
        ASSERT_TRUE(takes_keys());
    }

    // Replays the whole file, so the last value printed for a row wins. A key that is down reads
    // as 0, hence the XOR: the pair 2, 0xFD becomes {2, 0x02}. Rows without a key down are
    // dropped, so an empty map means that nothing is held.
    [[nodiscard]] held_keys held() const {
        const byte_vector changes = read_file(home / "matrix");
        held_keys keys;
        // The file may be read between the two bytes of a pair. The bound i + 1 skips a row number
        // whose value has not arrived yet.
        for (size_t i = 0; i + 1 < changes.size(); i += 2) keys[changes[i]] = changes[i + 1] ^ 0xFF;
        std::erase_if(keys, [](const auto& row) { return row.second == 0; });
        return keys;
    }

    /// Waits for the bits of a row to be down together, at any moment since the start.
    [[nodiscard]] bool was_down(int row, int bits) const {
        // Searches every change instead of the final state, because a key that the emulator types
        // by itself may be up again before the next poll. Other bits of the row may be down as
        // well.
        return eventually([&] {
            const byte_vector changes = read_file(home / "matrix");
            for (size_t i = 0; i + 1 < changes.size(); i += 2) {
                if (changes[i] == row && (~changes[i + 1] & bits) == bits) return true;
            }
            return false;
        });
    }

    /// Holds a key, named as xdotool names it, until the machine has seen it.
    testing::AssertionResult presses(const std::string& key, const held_keys& expected) const {
        // Both steps compare the complete map, so a wrong extra bit fails the key press, and a key
        // that stays down fails the release.
        for (const auto& step : {std::pair{"keydown", expected}, std::pair{"keyup", held_keys{}}}) {
            display.xdotool({step.first, key});
            if (!eventually([&] { return held() == step.second; })) {
                return testing::AssertionFailure()
                       << step.first << " " << key << " left " << testing::PrintToString(held());
            }
        }
        return testing::AssertionSuccess();
    }

    /// SDL drops the keys that come while it sets a window up, so this types until one gets through.
    testing::AssertionResult takes_keys() const {
        // Growth of the file is enough to show that the z was heard, but its release may still be
        // under way at that moment. The call of presses() then waits until a is down alone, which
        // also settles the z.
        const size_t before = read_file(home / "matrix").size();
        const bool heard = eventually([&] {
            display.xdotool({"keydown", "z", "sleep", "0.05", "keyup", "z"});
            return read_file(home / "matrix").size() > before;
        });
        return heard ? presses("a", {{2, 0x02}}) : testing::AssertionFailure() << "no key gets through";
    }

    [[nodiscard]] bool title_becomes(const std::string& title) const {
        return eventually([&] { return display.window().title == title; });
    }

    /// Nothing else in the window is grey.
    [[nodiscard]] bool status_line_shows() const {
        // Looks up one column of pixels, from the bottom line to the middle of the window, so it
        // needs no exact position for the status line. The mask keeps the upper five bits of each
        // colour: 0xD6 and 0xD0 both count as 0xD0.
        return eventually([&] {
            const x_window window = display.window();
            for (int y = window.height - 1; y > window.height / 2; --y) {
                // The libraries widen five bits of colour to eight in their own ways.
                if ((display.pixel(window.width * 2 / 3, y) & 0xF8F8F8) == 0xD0D0D0) return true;
            }
            return false;
        });
    }

    /// Waits for a window that has gone to full screen, and gives it the keyboard.
    [[nodiscard]] bool fills_the_display() const {
        // SDL 2 leaves the enlarging to the window manager.
        if (GetParam() == SDL_COMPAT && !eventually([&] {
                const x_window window = display.window();
                // Maximizing is asked for only once the window has its full-screen height of 480.
                // Before that it still has its old size, and the next poll looks again.
                if (window.height == 480) display.maximize();
                return window.height == x_display::HEIGHT;
            })) {
            return false;
        }
        return display.focus_window(x_display::WIDTH, x_display::HEIGHT);
    }

    // Needs a program that start() has created. The result holds the exit status and all output,
    // so it can be checked only after this returns.
    process_result close() {
        display.request_close();
        return program->wait();
    }

    const temp_dir home;
    const x_display display;
    // Declared last and so destroyed first, before the display and the home directory that the
    // process was started with.
    std::unique_ptr<child_process> program;
};

TEST_P(Window, KeysReachTheirMatrixBits) {
    ASSERT_NO_FATAL_FAILURE(start());
    for (int letter = 1; letter <= 26; ++letter) {
        // Letters count from 1 and fill the rows from row 2 on, eight to a row: a is 1 and gives
        // row 2, bit 0x02; h is 8 and gives row 3, bit 0x01; z is 26 and gives row 5, bit 0x04.
        ASSERT_TRUE(presses(std::string(1, 'a' + letter - 1), {{2 + letter / 8, 1 << letter % 8}}));
    }
    for (int digit = 0; digit <= 9; ++digit) {
        // Digits count from 0, so 0 to 7 fill row 6, while 8 and 9 are the bits 0x01 and 0x02 of
        // row 7.
        ASSERT_TRUE(presses(std::string(1, '0' + digit), {{6 + digit / 8, 1 << digit % 8}}));
    }
    // Return and the left Shift each set a second bit in row 14. Since presses() compares whole
    // maps, both rows have to appear and both have to clear.
    const std::pair<const char*, held_keys> keys[] = {
        {"Return", {{1, 0x80}, {14, 0x01}}},
        {"Shift_L", {{8, 0x40}, {14, 0x04}}},
        {"Up", {{8, 0x02}}},
        {"Right", {{8, 0x04}}},
        {"Down", {{10, 0x02}}},
        {"Left", {{10, 0x04}}},
        {"End", {{10, 0x08}}},
        {"51", {{5, 0x20}}},  // the right bracket of a Japanese keyboard, by its X key code
    };
    for (const auto& [key, bits] : keys) ASSERT_TRUE(presses(key, bits));

    // The compatibility layer reports neither a symbol nor a scancode for yen, ro, henkan and muhenkan.
    if (GetParam() == SDL_COMPAT) return;
    // These keys are given by their X key codes too, as the right bracket is above.
    const std::pair<const char*, held_keys> japanese_keys[] = {
        {"132", {{5, 0x10}}},
        {"97", {{7, 0x80}}},
        {"100", {{9, 0x40}, {13, 0x01}}},
        {"102", {{9, 0x40}, {13, 0x02}}},
    };
    for (const auto& [key, bits] : japanese_keys) ASSERT_TRUE(presses(key, bits));
}

TEST_P(Window, StatusKeyAndResizeKeyChangeItsSize) {
    ASSERT_NO_FATAL_FAILURE(start({"-f6", "RESIZE"}));
    // Each step starts from the size that the one before it left, so the order matters. F11 takes
    // the 20 status lines away and brings them back. F6 doubles the 640x400 picture, halves it and
    // restores it, while the status line stays 20 high: 2 * 400 + 20 = 820 and 400 / 2 + 20 = 220.
    const struct {
        const char* key;
        int width, height;
        bool status;
    } steps[] = {
        {"F11", 640, 400, false}, {"F11", 640, 420, true}, {"F6", 1280, 820, true},
        {"F6", 320, 220, true},   {"F6", 640, 420, true},
    };
    for (const auto& [key, width, height, status] : steps) {
        SCOPED_TRACE(testing::Message() << key << " to " << width << "x" << height);
        display.xdotool({"keydown", key});
        ASSERT_TRUE(display.focus_window(width, height));
        ASSERT_TRUE(!status || status_line_shows());
        // The function key is still held here, yet presses() accepts nothing but the bit of a, so
        // a key with a function of its own must not show in the matrix.
        ASSERT_TRUE(takes_keys());
        // Only now: if SDL dropped the release, it would take the next press for no change.
        display.xdotool({"keyup", key, "sleep", "0.05"});
    }
    EXPECT_EQ(close().status, 0);
}

TEST_P(Window, GoesToFullScreenAndBack) {
    ASSERT_NO_FATAL_FAILURE(start({"-f6", "FULLSCREEN"}));
    display.xdotool({"keydown", "F6"});
    ASSERT_TRUE(fills_the_display());
    ASSERT_TRUE(status_line_shows());
    ASSERT_TRUE(takes_keys());

    // The release waited until the new window was taking keys. The pause separates it from the
    // second press, which switches back.
    display.xdotool({"keyup", "F6", "sleep", "0.05", "key", "F6"});
    ASSERT_TRUE(display.focus_window(640, 420));
    ASSERT_TRUE(status_line_shows());
    ASSERT_TRUE(takes_keys());

    const process_result result = close();
    EXPECT_EQ(result.status, 0);
    // The dots of the pattern match any single character, so those places in the mode line are
    // left open.
    EXPECT_THAT(result.out, ContainsRegex("VideoMode 640x460->640x480x16.2.  -.-F"));
}

TEST_P(Window, PauseStopsTheMachineUntilEscape) {
    ASSERT_NO_FATAL_FAILURE(start({"-f6", "PAUSE"}));
    display.xdotool({"key", "F6"});
    ASSERT_TRUE(title_becomes("VELMORA (PAUSE)"));
    // Taken while the machine stands still, so the file cannot grow again until Escape ends the
    // pause.
    const byte_vector before = read_file(home / "matrix");
    display.xdotool({"keydown", "b", "key", "Escape"});
    ASSERT_TRUE(title_becomes("VELMORA ver 0.6.3"));

    ASSERT_TRUE(presses("a", {{2, 0x02}}));
    // Each change prints two bytes, so a going down and up makes 4. Had the machine seen the b or
    // the Escape, there would be more.
    EXPECT_EQ(read_file(home / "matrix").size(), before.size() + 4) << "only A went down and up";
}

TEST_P(Window, SignalsLeadFromThePauseToTheMonitorAndToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(start({"-debug", "-f6", "PAUSE"}));
    display.xdotool({"key", "F6"});
    ASSERT_TRUE(title_becomes("VELMORA (PAUSE)"));
    // The signal arrives during the pause, so it has to end the pause as well as open the monitor.
    program->signal(SIGINT);
    ASSERT_TRUE(program->wait_for("VELMORA> "));
    ASSERT_TRUE(title_becomes("VELMORA (MONITOR)"));

    program->send("go\n");
    // Shows that the machine runs again and that the window takes keys, without which the next F6
    // could get lost.
    ASSERT_TRUE(takes_keys());
    display.xdotool({"key", "F6"});
    ASSERT_TRUE(title_becomes("VELMORA (PAUSE)"));
    program->signal(SIGTERM);
    EXPECT_EQ(program->wait().status, 0);
}

TEST_P(Window, MonitorKeepsItsCaptionWhenItOpensTheWindowAgain) {
    ASSERT_NO_FATAL_FAILURE(start({"-debug"}));
    program->signal(SIGINT);
    ASSERT_TRUE(program->wait_for("VELMORA> "));
    ASSERT_TRUE(title_becomes("VELMORA (MONITOR)"));

    // A full-screen window has no title to look at, but coming back from it opens the display anew.
    program->send("resize fullscreen\n");
    // Waits for the size before sending the next command, so that each change of the display
    // really happens.
    ASSERT_TRUE(fills_the_display());
    program->send("resize window\n");
    ASSERT_TRUE(display.focus_window(640, 420));
    EXPECT_TRUE(title_becomes("VELMORA (MONITOR)")) << display.window().title;
    program->send("resize half\n");
    ASSERT_TRUE(display.focus_window(320, 220));
    EXPECT_TRUE(title_becomes("VELMORA (MONITOR)")) << display.window().title;

    program->send("go\n");
    EXPECT_TRUE(title_becomes("VELMORA ver 0.6.3")) << display.window().title;
}

TEST_P(Window, RomajiTakesTheApostropheOfEveryKeyboard) {
    const std::string keys = write_file(home / "keys.ini",
                                        "[SDL]\n"
                                        "SDLK_a KEY88_a\nSDLK_z KEY88_z\nSDLK_n KEY88_n\nSDLK_7 KEY88_7\n"
                                        "SDLK_LSHIFT KEY88_SHIFTL\nSDLK_F1 KEY88_F1\n");
    // In romaji an n may still begin a syllable such as na; the apostrophe settles it as ン. Each
    // pair gives the keyboard option and the keys that produce the apostrophe with it.
    const std::pair<const char*, const char*> keyboards[] = {
        {"1", "shift+7"}, {"2", "apostrophe"}, {"0", "shift+7"}};
    for (const auto& [keyboard, apostrophe] : keyboards) {
        SCOPED_TRACE(testing::Message() << "-keyboard " << keyboard);
        // Otherwise start() would take the 32 bytes of the last round for a booted machine, and
        // was_down() could find the last round's ン.
        std::filesystem::remove(home / "matrix");
        ASSERT_NO_FATAL_FAILURE(start({"-keyboard", keyboard, "-keyconf", keys, "-f1", "ROMAJI"}));
        display.xdotool({"key", "F1"});
        // F1 is already up again, so a bit that stays down is a lock and not a held key.
        ASSERT_TRUE(eventually([&] { return held() == held_keys{{8, 0x20}}; })) << "the KANA lock";
        display.xdotool({"key", "n", apostrophe});
        // This is the bit of the y key, which carries ン in kana input: y is letter 25, so row 2 +
        // 25 / 8 = 5 and bit 1 << 25 % 8 = 0x02.
        EXPECT_TRUE(was_down(5, 0x02)) << "ン, typed by romaji input";
        EXPECT_EQ(close().status, 0);
    }
}

TEST_P(Window, CloseButtonEndsTheProgramInOrder) {
    ASSERT_NO_FATAL_FAILURE(start({"-record", "keys"}));
    const process_result result = close();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_THAT(result.out, HasSubstr("Window Closed.....\n"));
    const size_t recorded = read_file(home / "keys").size();
    EXPECT_GT(recorded, 0U);
    // The recording consists of 24-byte records, so a remainder would mean that closing the window
    // cut one short.
    EXPECT_EQ(recorded % 24, 0U);
}

// The last argument names the variants, which gives test names such as
// Sdl/Window.GoesToFullScreenAndBack/Classic.
INSTANTIATE_TEST_SUITE_P(Sdl, Window, testing::Values(SDL_CLASSIC, SDL_COMPAT),
                         [](const auto& test) { return test.param == SDL_CLASSIC ? "Classic" : "Compat"; });

}  // namespace
