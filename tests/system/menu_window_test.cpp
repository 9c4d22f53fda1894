#include <gtest/gtest.h>

#include "support/assembler.h"
#include "support/x_display.h"

namespace {

/// Prints the monitor's frequency switch once Z has been typed, and then whenever it changes.
constexpr const char* SWITCH_PRINTER = R"(
await:  in a,(5)
        inc a
        jr z,await
        ld b,0FFh
watch:  ld a,1
        out (40h),a
        in a,(40h)
        and 2
        cp b
        jr z,watch
        ld b,a
        out (10h),a
        xor a
        out (40h),a
        jr watch
)";

// The check box of that switch on the SCREEN page.
constexpr int BOX_X = 3 * 8 + 4;
constexpr int BOX_Y = 14 * 16 + 8;

// Without the low bits, which the libraries fill in their own ways.
constexpr uint32_t MENU_GREY = 0xD0D0D0;
constexpr uint32_t BOX_CLEAR = 0xF8F8F8;
constexpr uint32_t BOX_CHECKED = 0x000098;

TEST(MenuWindow, F12AClickAndEscChangeTheRunningMachine) {
    for (const sdl_library library : {SDL_CLASSIC, SDL_COMPAT}) {
        SCOPED_TRACE(library == SDL_CLASSIC ? "classic" : "compat");
        const temp_dir home;
        const x_display display;
        write_file(home / "N88.ROM", assemble(SWITCH_PRINTER));
        write_file(home / "N88SUB.ROM", assemble("jr $"));
        const auto prints = [&](const byte_vector& bytes) {
            return eventually([&] { return read_file(home / "switch") == bytes; });
        };
        const auto shows = [&](int x, int y, uint32_t color) {
            return eventually([&] { return (display.pixel(x, y) & 0xF8F8F8) == color; });
        };

        const child_process program =
            start_velmora(home, {"-nosound", "-nouse_joy", "-printer", "switch"}, display.variables(library));
        // SDL drops the keys that come while it sets the window up.
        ASSERT_TRUE(eventually([&] {
            if (!display.focus_window(640, 420)) return false;
            display.xdotool({"keydown", "z", "sleep", "0.05", "keyup", "z"});
            return read_file(home / "switch") == byte_vector{0};
        }));

        display.xdotool({"key", "F12"});
        ASSERT_TRUE(shows(100, 380, MENU_GREY));
        display.xdotool({"mousemove", "--window", std::to_string(display.window().id), std::to_string(BOX_X),
                         std::to_string(BOX_Y), "key", "F3"});
        ASSERT_TRUE(shows(BOX_X, BOX_Y, BOX_CLEAR));
        display.xdotool({"click", "1"});
        ASSERT_TRUE(shows(BOX_X, BOX_Y, BOX_CHECKED));
        EXPECT_TRUE(prints({0}));

        display.xdotool({"key", "Escape"});
        EXPECT_TRUE(prints({0, 2}));
        EXPECT_TRUE(shows(100, 380, 0x000000));
    }
}

}  // namespace
