/*
 * Checks how host keys, mouse buttons and joystick buttons become positions in the key matrix, how
 * assignments and hot keys change that, and how key names and saved settings are read. The tests
 * send press and release events and then read the matrix in key_scan, where a cleared bit is a
 * pressed key. Assignments take effect only through keyboard_build_assignments(), so a test that
 * changes a setting directly calls it before the next event. The state tests go through a file,
 * which they alter between saving and loading.
 */
#include "machine/keyboard.h"

#include <gtest/gtest.h>

#include <map>

#include "host/graph.h"
#include "host/wait.h"
#include "hotkey.h"
#include "machine/romaji.h"
#include "state.h"
#include "support/console.h"
#include "support/emulator.h"

namespace {

/// The bits that are down, by row.
using held_keys = std::map<int, int>;

// Turns the active-low rows into set bits and leaves out rows without a pressed key, so an
// expected value needs to name only what is down.
held_keys held() {
    held_keys keys;
    for (int row = 0; row < KEY_ROWS; ++row) {
        if (key_scan[row] != 0xFF) keys[row] = key_scan[row] ^ 0xFF;
    }
    return keys;
}

/// What is down while the host holds an input. Nothing may stay down after it.
held_keys held_by(int code, void (*event)(int, bool) = keyboard_key_event) {
    event(code, true);
    held_keys keys = held();
    event(code, false);
    EXPECT_EQ(held(), held_keys{}) << "after code " << code;
    return keys;
}

// No frame runs between press and release, so an effect that is seen afterwards came from the
// events themselves.
void tap(int code) {
    keyboard_key_event(code, true);
    keyboard_key_event(code, false);
}

class Keyboard : public testing::Test {
protected:
    void start(const std::vector<std::string>& arguments = {}) {
        emulator.start(arguments);
        emulator.run_frames(1);
    }

    test_emulator emulator;
};

TEST_F(Keyboard, CharactersLieWhereTheKeyTopsShowThem) {
    start();
    // The place in the string gives the position: q has index 17, so it lies in row 2 + 17 / 8 = 4
    // at bit 17 % 8 = 1. A shifted character presses that same position and does not add SHIFT by
    // itself.
    const std::string plain = "@abcdefghijklmnopqrstuvwxyz[\\]^-0123456789:;,./_";
    const std::string shifted = "`ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}~=0!\"#$%&'()*+<>?_";
    for (int key = 0; key < 48; ++key) {
        const held_keys position{{2 + key / 8, 1 << key % 8}};
        EXPECT_EQ(held_by(plain[key]), position) << plain[key];
        EXPECT_EQ(held_by(shifted[key]), position) << shifted[key];
    }
}

TEST_F(Keyboard, NewerKeysPressTheirOwnPositionAndTheOlderKeys) {
    start();
    // F7 holds its own bit in row 12 together with SHIFT and F2, the way older machines produce
    // it. F13 has no position and presses nothing.
    const std::pair<int, held_keys> cases[] = {
        {KEY88_F7, {{8, 0x40}, {9, 0x04}, {12, 0x02}}},
        {KEY88_INS, {{8, 0x48}, {12, 0x40}}},
        {KEY88_DEL, {{8, 0x08}, {12, 0x80}}},
        {KEY88_ZENKAKU, {{13, 0x08}}},
        {KEY88_RETURNR, {{1, 0x80}, {14, 0x02}}},
        {KEY88_KP_DIVIDE, {{10, 0x40}}},
        {155, {{9, 0x40}}},
        {KEY88_F13, {}},
        {KEY88_INVALID, {}},
    };
    for (const auto& [code, keys] : cases) EXPECT_EQ(held_by(code), keys) << "code " << code;

    // F6 also uses the older position of F1, so that position alone must not make F6 count as
    // pressed.
    keyboard_press(KEY88_F1);
    EXPECT_FALSE(keyboard_is_pressed(KEY88_F6));
    keyboard_press(KEY88_F6);
    EXPECT_TRUE(keyboard_is_pressed(KEY88_F6));
}

TEST_F(Keyboard, AssignmentsReplaceKeys) {
    start({"-tenkey", "-cursor", "-f1", "STOP", "-joyassign", "2", "-joyswap", "-mouse_r", "KEY88_ESC"});
    EXPECT_EQ(held_by(KEY88_3), (held_keys{{0, 0x08}}));
    EXPECT_EQ(held_by(KEY88_UP), (held_keys{{1, 0x01}}));
    EXPECT_EQ(held_by(KEY88_F1), (held_keys{{9, 0x01}}));
    EXPECT_EQ(held_by(KEY88_PTR_BUTTON3, keyboard_button_event), (held_keys{{9, 0x80}}));
    EXPECT_EQ(held_by(KEY88_STICK_BUTTON2, keyboard_joystick_event), (held_keys{{9, 0x40}}));

    // While the mouse acts as a joystick, the same button goes to row 15 instead of pressing a
    // key.
    mouse_mode = MOUSE_MODE_JOYSTICK;
    keyboard_build_assignments();
    EXPECT_EQ(held_by(KEY88_STICK_BUTTON2, keyboard_joystick_event), (held_keys{{15, 0x10}}));
}

TEST_F(Keyboard, AssignmentOutsideTheCodesIsIgnored) {
    start();
    // 26 fits in a byte and still belongs to no key. The other values would reach outside a table
    // of 256 codes if they were used as an index.
    for (const int assignment : {26, 256, 260, -1, 0x7FFFFFFF}) {
        function_f[1] = mouse_key_assign[4] = assignment;
        mouse_key_mode = KEY_MODE_CUSTOM;
        keyboard_build_assignments();
        EXPECT_EQ(held_by(KEY88_F1), held_keys{}) << assignment;
        EXPECT_EQ(held_by(KEY88_PTR_BUTTON1, keyboard_button_event), held_keys{}) << assignment;
    }
}

TEST_F(Keyboard, ActionsRunOnceForEachStroke) {
    start({"-f1", "CAPS", "-f2", "SPEED-UP", "-f3", "RESIZE", "-f4", "NUMLOCK", "-f5", "KANA"});
    // F3 is tapped twice, so the size goes two steps on, while the speed key changes the rate
    // once.
    for (const int key : {KEY88_F1, KEY88_F2, KEY88_F3, KEY88_F3, KEY88_F4, KEY88_F5, KEY88_F11}) tap(key);
    // CAPS and KANA lock: one stroke leaves their bits down after the release, and the next stroke
    // lets them up.
    EXPECT_EQ(held(), (held_keys{{8, 0x20}, {10, 0x80}}));
    EXPECT_EQ(wait_rate, 110);
    EXPECT_EQ(screen_size_now, SCREEN_SIZE_HALF);
    EXPECT_TRUE(numlock_emu);
    EXPECT_FALSE(status_shown);

    for (const int key : {KEY88_F1, KEY88_F5, KEY88_SYS_STATUS}) tap(key);
    EXPECT_EQ(held(), held_keys{});
    EXPECT_TRUE(status_shown);
}

TEST(KeyMatrix, ThreeCornersOfARectangleGhostTheFourthButNotThroughModifiers) {
    for (const int code : {KEY88_A, KEY88_F, KEY88_I, KEY88_SHIFT}) keyboard_press(code);
    keyboard_ghosting();
    EXPECT_EQ(held(), (held_keys{{2, 0x42}, {3, 0x42}, {8, 0x40}}));
}

// A name in its exact case wins, so KEY88_z is the small letter, while key88_z matches the capital
// first. A number without a key gives 0, and text that is neither a name nor a number gives -1.
TEST(Key88, NamesAndNumbers) {
    const std::pair<const char*, int> cases[] = {
        {"KEY88_INVALID", 0},
        {"KEY88_SLASH", '/'},
        {"KEY88_AT", '@'},
        {"KEY88_BACKQUOTE", '`'},
        {"KEY88_z", 'z'},
        {"key88_z", 'Z'},
        {"KEY88_TILDE", '~'},
        {"KEY88_KP_DIVIDE", 144},
        {"kp5", 133},
        {"KP/", 144},
        {"KEY88_STOP", 154},
        {"KEY88_ROLLDOWN", 164},
        {"KEY88_F20", 179},
        {"KEY88_F10", 184},
        {"KEY88_SHIFTR", 195},
        {"KEY88_SYS_MENU", 255},
        {"0x41", 65},
        {"247", 247},
        {"248", 0},
        {"12", 0},
        {"65x", -1},
        {"KEY88_PTR_UP", -1},
        {"SPACE", -1},
        {"", -1},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(keyboard_name_to_key88(name), code) << name;
}

class KeyboardState : public testing::Test {
protected:
    // 54 settings of four bytes each, stored one after another in the first block.
    static constexpr size_t SETTINGS_SIZE = 54 * 4;

    /// Saves, and keeps only the first `count` of the three blocks.
    void save_blocks(int count) const {
        ASSERT_TRUE(statesave_to(path, statesave_keyboard));
        std::string file = read_text(path);
        // Spoils the first letter of a block's name, so the loader does not find it, as in a file
        // from before that block existed. The length stays the same and the other blocks keep
        // their places.
        for (int block = count + 1; block <= 3; ++block) file[file.find("KYB" + std::to_string(block))] = 'X';
        write_file(path, file);
    }

    [[nodiscard]] bool load() const { return stateload_from(path, stateload_keyboard); }

    // Declared before `path`, which is built from it; members are initialized in this order.
    const temp_dir directory;
    const std::string path = directory / "keys.sta";
};

TEST_F(KeyboardState, OlderFilesGiveTheFunctionKeysThatHadOldNumbers) {
    const struct {
        int blocks;
        const char* message;
        std::array<int, 21> keys;
    } cases[] = {
        {3, "", {0, FKEY_FULLSCREEN, KEY88_COPY, FKEY_MENU, KEY88_A, FKEY_MAX_SPEED}},
        {2,
         "stateload : Statefile is old. (ver 0.6.0, 1 or 2?)\n",
         {0, FKEY_FULLSCREEN, KEY88_COPY, FKEY_MENU}},
        {1, "stateload : Statefile is old. (ver 0.6.0 or 1?)\n", {0, FKEY_FULLSCREEN, KEY88_COPY, FKEY_MENU}},
    };
    for (const auto& row : cases) {
        // All three cases save the same keys. Without the third block the ones at index 4 and 5,
        // KEY88_A and FKEY_MAX_SPEED, come back as 0.
        function_f = cases[0].keys;
        save_blocks(row.blocks);
        // Values that differ from the saved ones show that loading sets every entry, including
        // those it has to clear.
        function_f.fill(FKEY_RESET);
        function_f[0] = FKEY_NONE;
        EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(load()); }), row.message);
        EXPECT_EQ(function_f, row.keys) << row.blocks << " blocks";
    }
}

TEST_F(KeyboardState, SettingsLieAtTheirPlacesAndAreChecked) {
    mouse_mode = MOUSE_MODE_JOYMOUSE;
    joy_key_assign[11] = KEY88_Z;
    function_f[20] = FKEY_SNAPSHOT;
    romaji_type = ROMAJI_TYPE_ATOK;
    save_blocks(3);

    byte_vector file = read_file(path);
    // The data starts 8 bytes after the start of the block's name. The span is a view into `file`,
    // so writing through it changes the bytes that are saved again below.
    const byte_span block = byte_span(file).subspan(read_text(path).find("KYBD") + 8, SETTINGS_SIZE);
    // Row 24 lies at byte 96 and holds 90, the code of Z.
    for (const auto& [row, value] : {std::pair{4, 2U}, {24, 90U}, {52, 25U}, {53, 2U}}) {
        EXPECT_EQ(read_le32(block, 4 * row), value) << "row " << row;
    }
    write_le32(block, 0, 4);  // a phase that the mouse does not have
    write_file(path, file);
    EXPECT_FALSE(load());
}

}  // namespace
