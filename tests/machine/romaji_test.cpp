/*
 * Checks how romaji spellings become the kana keys that the emulated machine sees in key_scan. The
 * fixture starts the emulator with romaji input on F1, tests feed it key events, and typed() steps
 * the keyboard frame by frame to collect what is pressed. Two tests enter further out, through
 * SDL's event queue, so that the host's keyboard layout takes part. Settings are globals:
 * romaji_init() has to follow a change of romaji_type, and event_init_key_tables() a change of
 * keyboard_type.
 */
#include "machine/romaji.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "bytes.h"
#include "host/event.h"
#include "hotkey.h"
#include "machine/keyboard.h"
#include "support/emulator.h"

namespace {

/// The key that is down, as its row, 8 for SHIFT and its column; 0 for none.
uint8_t key_down() {
    // Row 8 is left out because it holds SHIFT and KANA, which may be down together with the key
    // that is looked for.
    for (const int row : {2, 3, 4, 5, 6, 7, 9}) {
        for (int column = 0; column < 8; ++column) {
            // A pressed key is a 0 bit in its row.
            if (!(key_scan[row] >> column & 1)) {
                // The column needs only the low three bits, so SHIFT fits in bit 3: row 6, column
                // 3 gives 0x63, and 0x6B with SHIFT. As row 0 isn't scanned, no key can give the 0
                // that stands for none.
                return row << 4 | keyboard_is_pressed(KEY88_SHIFT) << 3 | column;
            }
        }
    }
    return 0;
}

class Romaji : public testing::Test {
protected:
    Romaji() {
        emulator.start({"-f1", "ROMAJI", "-f2", "KANA"});
        emulator.run_frames(1);
        // F1 is a toggle, so each test begins with romaji input switched on.
        tap(KEY88_F1);
    }

    static void tap(int code) {
        keyboard_key_event(code, true);
        keyboard_key_event(code, false);
    }

    // The characters serve directly as key codes, upper case included.
    static void spell(const std::string& text) {
        for (const char character : text) tap(character);
    }

    /// The keys that the machine gets, each for four frames in nine.
    static byte_vector typed() {
        byte_vector keys;
        // The update in the loop's header is the first of a key's nine frames and the inner loop
        // runs the other eight. The key must stay down for frames 1 to 3 of these and be up from 4
        // to 8. Collecting ends when a new turn starts with no key down.
        for (keyboard_frame_update(); key_down(); keyboard_frame_update()) {
            keys.push_back(key_down());
            for (int frame = 1; frame < 9; ++frame) {
                keyboard_frame_update();
                EXPECT_EQ(key_down(), frame < 4 ? keys.back() : 0);
            }
        }
        return keys;
    }

    test_emulator emulator;
};

// The types differ in doubled N, L, C and the small TSU. In "nnalaca", type 0 reads the second N
// as part of "na" (0x45), while types 1 and 2 spend both on one 0x51 and leave a plain "a" (0x63).
// "la" is 0x37 in type 0 but the small 0x6B of "xa" in the others, and "ca" equals "ka" (0x44) in
// type 1 only.
TEST_F(Romaji, SpellingsTypeTheirKana) {
    const struct {
        int type;
        const char* spelling;
        byte_vector keys;
    } cases[] = {
        {0, "kaNA", {0x44, 0x45}},
        {0, "nka", {0x51, 0x44}},
        {0, "n'a", {0x51, 0x63}},
        {0, "kka", {0x5A, 0x44}},
        {0, "pyo", {0x46, 0x53, 0x79}},
        {0, "xtsuxtiwo", {0x5A, 0x47, 0x2D, 0x68}},
        {0, "xaxuxexoxyaxyu", {0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x78}},
        {0, " @[/-{}.,", {0x96, 0x20, 0x53, 0x7E, 0x54, 0x5B, 0x5D, 0x7D, 0x7C}},
        {0, "nnalaca", {0x51, 0x45, 0x37, 0x63}},
        {1, "nnalaca", {0x51, 0x63, 0x6B, 0x44}},
        {2, "nnalaca", {0x51, 0x63, 0x6B, 0x63}},
        {1, "xtsutsa", {0x52, 0x52, 0x6F}},
        {2, "xtsutsa", {0x5A, 0x52, 0x6B}},
    };
    for (const auto& [type, spelling, keys] : cases) {
        romaji_type = type;
        romaji_init();
        spell(spelling);
        EXPECT_EQ(typed(), keys) << "type " << type << ": " << spelling;
    }
}

// After "k" and another key, an "a" tells whether the K was still waiting: 0x44 is "ka", 0x63 is a
// bare "a". ESC is swallowed when it cancels a spelling, but reaches the machine when nothing is
// waiting, as the last two lines check.
TEST_F(Romaji, OtherKeysEndASpellingButModifiersDoNot) {
    const struct {
        int code;
        bool reaches_machine;
        uint8_t kana;
    } cases[] = {{KEY88_ESC, false, 0x63}, {KEY88_1, true, 0x63}, {KEY88_SHIFTL, true, 0x44}};
    for (const auto& [code, reaches_machine, kana] : cases) {
        spell("k");
        keyboard_key_event(code, true);
        EXPECT_EQ(keyboard_is_pressed(code), reaches_machine) << "code " << code;
        keyboard_key_event(code, false);
        spell("a");
        EXPECT_EQ(typed(), byte_vector{kana}) << "code " << code;
    }
    keyboard_key_event(KEY88_ESC, true);
    EXPECT_TRUE(keyboard_is_pressed(KEY88_ESC));
}

/// Puts the host key down, with the left SHIFT held when `shifted`, and lets go of it again unless `held`.
void strike(SDLKey symbol, uint8_t scancode, bool shifted, bool held = false) {
    const SDLMod mod = shifted ? KMOD_LSHIFT : KMOD_NONE;
    std::vector<SDL_Event> events;
    // SHIFT goes down before the key and up after it, as on a real keyboard, so the key's own
    // events carry the modifier.
    if (shifted) events.push_back({.key = {SDL_KEYDOWN, 0, SDL_PRESSED, {0, SDLK_LSHIFT, mod}}});
    events.push_back({.key = {SDL_KEYDOWN, 0, SDL_PRESSED, {scancode, symbol, mod}}});
    if (!held) {
        events.push_back({.key = {SDL_KEYUP, 0, SDL_RELEASED, {scancode, symbol, mod}}});
        if (shifted) events.push_back({.key = {SDL_KEYUP, 0, SDL_RELEASED, {0, SDLK_LSHIFT, KMOD_NONE}}});
    }
    for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 0);
    event_update();
}

// Each case strikes N and then the host key. An apostrophe completes the N as 0x51 and types
// nothing itself, while a brace or bracket adds its own key after it. The same strike is then
// repeated with romaji input off, to see that the matrix still gets the ordinary key.
TEST_F(Romaji, HostKeysGiveTheApostropheAndBracesWhereTheirKeyboardHasThem) {
    // This key file matters to the KEYBOARD_TYPE_FILE cases, whose layout comes from it.
    keyconf = write_file(emulator.home / "keys.ini",
                         "[SDL]\nSDLK_n KEY88_n\nSDLK_7 KEY88_7\nSDLK_LSHIFT KEY88_SHIFTL\n"
                         "SDLK_LEFTBRACKET KEY88_BRACKETLEFT\nSDLK_RIGHTBRACKET KEY88_BRACKETRIGHT\n");
    const struct {
        int keyboard;
        SDLKey symbol;
        uint8_t scancode;
        bool shifted;
        byte_vector keys;  ///< after N
        int plain;         ///< what the matrix gets without romaji input
    } cases[] = {
        {KEYBOARD_TYPE_106, SDLK_7, 0, true, {0x51}, KEY88_7},
        {KEYBOARD_TYPE_106, SDLK_RIGHTBRACKET, 0, true, {0x51, 0x5B}, KEY88_BRACKETLEFT},
        {KEYBOARD_TYPE_106, SDLK_BACKSLASH, 43, true, {0x51, 0x5D}, KEY88_BRACKETRIGHT},
        {KEYBOARD_TYPE_106, SDLK_7, 0, false, {}, KEY88_7},
        {KEYBOARD_TYPE_101, SDLK_QUOTE, 0, false, {0x51}, KEY88_COLON},
        {KEYBOARD_TYPE_101, SDLK_LEFTBRACKET, 0, true, {0x51, 0x5B}, KEY88_BRACKETLEFT},
        {KEYBOARD_TYPE_101, SDLK_RIGHTBRACKET, 0, true, {0x51, 0x5D}, KEY88_BRACKETRIGHT},
        {KEYBOARD_TYPE_101, SDLK_LEFTBRACKET, 0, false, {0x51, 0x53}, KEY88_BRACKETLEFT},
        {KEYBOARD_TYPE_FILE, SDLK_7, 0, true, {0x51}, KEY88_7},
        {KEYBOARD_TYPE_FILE, SDLK_LEFTBRACKET, 0, true, {0x51, 0x5B}, KEY88_BRACKETLEFT},
        {KEYBOARD_TYPE_FILE, SDLK_RIGHTBRACKET, 0, true, {0x51, 0x5D}, KEY88_BRACKETRIGHT},
    };
    for (const auto& [keyboard, symbol, scancode, shifted, keys, plain] : cases) {
        SCOPED_TRACE(testing::Message()
                     << "-keyboard " << keyboard << ", key " << symbol << ", SHIFT " << shifted);
        keyboard_type = keyboard;
        event_init_key_tables();
        strike(SDLK_n, 0, false);
        strike(symbol, scancode, shifted);
        EXPECT_EQ(typed(), keys);

        tap(KEY88_F1);
        ASSERT_FALSE(romaji_active);
        // The key stays held here, because the matrix has to be looked at while it is down.
        strike(symbol, scancode, shifted, true);
        EXPECT_TRUE(keyboard_is_pressed(plain));
        EXPECT_EQ(keyboard_is_pressed(KEY88_SHIFT), shifted);
        keyboard_release_all();
        tap(KEY88_F1);
    }
}

// Letting go of the quote key must not release the 7 that another host key still holds down.
TEST_F(Romaji, QuoteKeyTakenAsTheApostropheLeavesTheSevenKeyHeld) {
    keyboard_type = KEYBOARD_TYPE_101;
    event_init_key_tables();
    strike(SDLK_7, 0, false, true);
    strike(SDLK_QUOTE, 0, false);
    EXPECT_TRUE(keyboard_is_pressed(KEY88_7)) << "the apostrophe lies on the emulated 7 key";
}

TEST_F(Romaji, FullRingKeepsWhatWaitsAndTakesNoHalfSyllable) {
    // The ring has room for 64 keys. After 63 of them, "ga" needs two, the kana and its voicing
    // mark, so it is dropped whole. "i" (0x25) still fits as the 64th, and "u" finds no room.
    spell(std::string(63, 'a') + "ga" + "iu");
    byte_vector expected(63, 0x63);
    expected.push_back(0x25);
    EXPECT_EQ(typed(), expected);
}

TEST_F(Romaji, SwitchingOffLeavesNoKeyDown) {
    for (const int key : {KEY88_F1, KEY88_F2}) {
        // The kana for "wo" is typed with SHIFT (0x68), so switching off in the middle of it has
        // to release two keys, not one.
        spell("wo");
        keyboard_frame_update();
        ASSERT_EQ(key_down(), 0x68);
        tap(key);
        EXPECT_FALSE(romaji_active);
        EXPECT_EQ(key_down(), 0);
        EXPECT_EQ(key_scan[8], 0xFF) << "SHIFT and KANA";
        tap(KEY88_F1);
    }
}

}  // namespace
