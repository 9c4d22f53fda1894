/*
 * Checks how an SDL key, given as symbol and scancode, becomes a key of the emulated machine.
 * keymap_init fills the tables from the global keyboard_type, the driver name and, for
 * KEYBOARD_TYPE_FILE, the file named by keyconf; the lookups then use those tables together with
 * the NumLock state. Settings must therefore stand before keymap_init, and a lookup reflects the
 * last call of it.
 */
#include "host/keymap.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/keyconf.h"
#include "machine/key88.h"
#include "support/console.h"
#include "support/files.h"

namespace {

/// Builds the tables from a file, and returns the warnings.
std::string configure(const std::string& text) {
    const temp_dir directory;
    // Both globals are set before the call, since keymap_init takes the path and the type from
    // them. The driver is fixed to x11, which decides the sections that count in the tests below.
    keyconf = write_file(directory / "keys.ini", text);
    keyboard_type = KEYBOARD_TYPE_FILE;
    return stderr_of([] { keymap_init("x11"); });
}

TEST(Keymap, BuiltInTablesDependOnKeyboardAndDriver) {
    // A scancode can overrule the symbol: SDLK_LEFTBRACKET gives one key with 34 and another with
    // 35. Scancodes belong to a driver, so the backslash is 51 under x11 and 43 under windib.
    // SDLK_LAST lies just past the valid symbols and must be turned away without reading beyond
    // the table.
    const struct {
        int type;
        const char* driver;
        int symbol, scancode, code;
    } cases[] = {
        {1, "x11", SDLK_h, 43, KEY88_h},
        {1, "x11", SDLK_END, 115, KEY88_HELP},
        {1, "x11", SDLK_BACKSLASH, 51, KEY88_BRACKETRIGHT},
        {1, "x11", SDLK_LEFTBRACKET, 34, KEY88_AT},           // with X in the US layout
        {1, "x11", SDLK_LEFTBRACKET, 35, KEY88_BRACKETLEFT},  // and in the Japanese one
        {1, "x11", SDLK_BACKQUOTE, 49, KEY88_INVALID},
        {1, "x11", SDLK_LAST, 0, KEY88_INVALID},
        {1, "x11", SDLK_PAGEUP, 0, KEY88_ROLLDOWN},
        {1, "x11", SDLK_F10, 0, KEY88_F10},
        {1, "x11", SDLK_F15, 0, KEY88_F15},
        {1, "", SDLK_h, 43, KEY88_h},
        {1, "wayland", SDLK_h, 43, KEY88_h},
        {1, "windib", SDLK_BACKSLASH, 43, KEY88_BRACKETRIGHT},
        {1, "directx", SDLK_BACKQUOTE, 41, KEY88_BACKQUOTE},
        {1, "directx", SDLK_UNKNOWN, 112, KEY88_KANA},
        {2, "x11", SDLK_BACKSLASH, 51, KEY88_AT},
        {2, "directx", SDLK_UNKNOWN, 148, KEY88_YEN},
        {3, "x11", SDLK_a, 38, KEY88_INVALID},
    };
    for (const auto& [type, driver, symbol, scancode, code] : cases) {
        keyboard_type = type;
        keymap_init(driver);
        EXPECT_EQ(keymap_key(symbol, scancode), code) << type << " " << driver << " " << symbol;
    }
}

TEST(Keymap, NumLockPutsTheKeypadOnTheLettersAndTakesItOffAgain) {
    keymap_init("x11");
    event_numlock_on();
    EXPECT_EQ(keymap_symbol(SDLK_j), KEY88_KP_1);
    // The equals sign is on the overlay too; switching NumLock off must bring back its own key,
    // not leave it empty.
    EXPECT_EQ(keymap_symbol(SDLK_EQUALS), KEY88_KP_DIVIDE);
    event_numlock_off();
    EXPECT_EQ(keymap_symbol(SDLK_j), KEY88_j);
    EXPECT_EQ(keymap_symbol(SDLK_EQUALS), KEY88_CARET);
}

TEST(Keyconf, OnlyTheDriversSectionsGiveKeys) {
    // Lines before the first heading and those of another driver are passed over. Heading and
    // driver match in either case, and a # starts a comment. The bare [SDL] would suit x11 too, as
    // the tests below show, but it follows a section that already matched, so SDLK_d gets nothing.
    EXPECT_EQ(configure("SDLK_a KEY88_1\n"
                        "[SDL] directx\n"
                        "SDLK_b KEY88_2\n"
                        "[sdl] X11  # ours\n"
                        "SDLK_c KEY88_3 KP3\n"
                        "<0x2B> KEY88_4 KP4\n"
                        "[SDL]\n"
                        "SDLK_d KEY88_5\n"),
              "");
    // SDLK_RETURN is not in the file at all: once a section matches, the built-in tables do not
    // fill the gaps.
    for (const int symbol : {SDLK_a, SDLK_b, SDLK_d, SDLK_RETURN}) EXPECT_EQ(keymap_symbol(symbol), 0);
    EXPECT_EQ(keymap_symbol(SDLK_c), KEY88_3);
    // The <0x2B> line names scancode 43, which wins over the entry for SDLK_c. The second code of
    // a line is the one used under NumLock.
    EXPECT_EQ(keymap_key(SDLK_c, 43), KEY88_4);

    event_numlock_on();
    EXPECT_EQ(keymap_symbol(SDLK_c), KEY88_KP_3);
    EXPECT_EQ(keymap_key(SDLK_c, 43), KEY88_KP_4);
}

TEST(Keyconf, WithoutASectionTheDefaultsHold) {
    // An fbcon section does not count for x11, so this is the same as having no configuration.
    EXPECT_EQ(configure("[SDL] fbcon\nSDLK_a KEY88_1\n"), "warning: not configured (use initial config)\n");
    EXPECT_EQ(keymap_symbol(SDLK_a), KEY88_a);
    // The fallback differs from the built-in type 1 table, where this key gives KEY88_CARET.
    EXPECT_EQ(keymap_symbol(SDLK_EQUALS), KEY88_EQUAL);
}

TEST(Keyconf, BadLinesAreNamedAndSkipped) {
    for (const std::string line : {"SDLK_a", "sdlk_a KP1", "SDLK_LAST KP1", "SDLK_F16 KP1", "<300> KP1",
                                   "<-1> KP1", "<12 KP1", "SDLK_a NOKEY", "SDLK_a KP1 NOKEY"}) {
        EXPECT_EQ(configure("[SDL]\n\n" + line), "warning: error in line 3 (ignored)\n") << line;
        EXPECT_EQ(keymap_symbol(SDLK_a), KEY88_INVALID) << line;
    }
    EXPECT_EQ(configure("[SDL]\nSDLK_a KP1 KP2 KP3\n"), "warning: too many argument in line 2\n");

    std::string text = "[SDL]\n";
    for (int key = 0; key <= 64; ++key) text += "SDLK_WORLD_" + std::to_string(key) + " KP1 KP2\n";
    EXPECT_EQ(configure(text), "warning: too many NumLock-code in 66 (ignored)\n");
    event_numlock_on();
    EXPECT_EQ(keymap_symbol(SDLK_WORLD_63), KEY88_KP_2);
    // Just the NumLock code of the surplus line was dropped. Its normal code KP1 still holds, also
    // while NumLock is on.
    EXPECT_EQ(keymap_symbol(SDLK_WORLD_64), KEY88_KP_1);
}

}  // namespace
