/*
 * Sends each event of the host to the running machine, the menu or the pause screen, depending on
 * the emulator's mode. For the machine, a code first goes through key_assign, which may turn it
 * into an action of the emulator or into another key, and the result changes the key matrix. That
 * table is rebuilt from the settings, so a changed setting has no effect on it until
 * keyboard_build_assignments() runs. Once a frame, kana input, mouse directions, recording and the
 * mouse port are served in a fixed order. The settings are also saved and loaded here, including
 * states that lack the newer blocks.
 */
#include "machine/keyboard.h"

#include <algorithm>
#include <span>
#include <vector>

#include "emu.h"
#include "host/event.h"
#include "host/graph.h"
#include "hotkey.h"
#include "machine/key_record.h"
#include "machine/romaji.h"
#include "pause.h"
#include "run.h"
#include "screen/status.h"
#include "state.h"
#include "zeph/event.h"

namespace {

constexpr int POINTER_MAX_X = 640;
constexpr int POINTER_MAX_Y = 400;
constexpr int NOTICE_FRAMES = 60;

using key_list = std::span<const int>;

// The host's inputs, in the order of the tables that give them keys.
constexpr int CURSOR_INPUTS[] = {KEY88_UP, KEY88_DOWN, KEY88_LEFT, KEY88_RIGHT};
constexpr int MOUSE_INPUTS[] = {KEY88_PTR_UP,    KEY88_PTR_DOWN,    KEY88_PTR_LEFT,
                                KEY88_PTR_RIGHT, KEY88_PTR_BUTTON1, KEY88_PTR_BUTTON3};
constexpr int STICK_INPUTS[] = {KEY88_STICK_UP,      KEY88_STICK_DOWN,    KEY88_STICK_LEFT,
                                KEY88_STICK_RIGHT,   KEY88_STICK_BUTTON1, KEY88_STICK_BUTTON2,
                                KEY88_STICK_BUTTON3, KEY88_STICK_BUTTON4, KEY88_STICK_BUTTON5,
                                KEY88_STICK_BUTTON6, KEY88_STICK_BUTTON7, KEY88_STICK_BUTTON8};
constexpr int FUNCTION_INPUTS[FUNCTION_KEYS] = {KEY88_F1,  KEY88_F2,  KEY88_F3,  KEY88_F4,  KEY88_F5,
                                                KEY88_F6,  KEY88_F7,  KEY88_F8,  KEY88_F9,  KEY88_F10,
                                                KEY88_F11, KEY88_F12, KEY88_F13, KEY88_F14, KEY88_F15,
                                                KEY88_F16, KEY88_F17, KEY88_F18, KEY88_F19, KEY88_F20};

/// KEY_MODE_BUILTIN: the keys that most games are played with.
constexpr int BUILTIN_KEYS[] = {KEY88_KP_8, KEY88_KP_2, KEY88_KP_4, KEY88_KP_6, KEY88_x, KEY88_z};

/// For each code: an `fkey_action`, the code that replaces it, or FKEY_NONE when it acts as itself.
std::array<int, KEY88_COUNT> key_assign{};

void assign(key_list inputs, key_list keys) {
    // The shorter list sets the limit. The six built-in keys thus cover the four cursor inputs,
    // and only the first six of the twelve stick inputs; the other buttons keep what they had.
    for (size_t i = 0; i < std::min(inputs.size(), keys.size()); ++i) key_assign[inputs[i]] = keys[i];
}

void assign_by_mode(key_list inputs, int key_mode, key_list custom_keys) {
    // KEY_MODE_NONE matches neither line and leaves the inputs as they are.
    if (key_mode == KEY_MODE_BUILTIN) assign(inputs, BUILTIN_KEYS);
    if (key_mode == KEY_MODE_CUSTOM) assign(inputs, custom_keys);
}

void assign_mouse() {
    switch (mouse_mode) {
        case MOUSE_MODE_MOUSE:
            // In this mode the buttons act on the joystick's lines, where the matrix has its
            // button bits.
            key_assign[KEY88_PTR_BUTTON1] = KEY88_STICK_BUTTON1;
            key_assign[KEY88_PTR_BUTTON3] = KEY88_STICK_BUTTON2;
            break;
        // Directions and both buttons become the first six stick inputs, in the same order.
        case MOUSE_MODE_JOYMOUSE: assign(MOUSE_INPUTS, STICK_INPUTS); break;
        default: assign_by_mode(MOUSE_INPUTS, mouse_key_mode, mouse_key_assign);
    }
}

/// True when the lock went on.
bool toggle_lock(int code) {
    // The matrix itself holds the state of the lock, so there is no flag to keep in step. Whatever
    // releases the key there also opens the lock.
    const bool locked = !keyboard_is_pressed(code);
    keyboard_set_key(code, locked);
    return locked;
}

/// Also lets go of a kana that is being typed, which would otherwise stay down.
void set_romaji(bool active) {
    romaji_active = active;
    romaji_reset();
}

void toggle_kana() {
    // The KANA key alone means direct kana input, so spelling has to end before the lock changes.
    set_romaji(false);
    toggle_lock(KEY88_KANA);
}

void toggle_romaji() {
    // Spelling follows the lock: if KANA was already on, this turns both off.
    set_romaji(toggle_lock(KEY88_KANA));
    status_set_message(STATUS_CENTER, NOTICE_FRAMES, romaji_active ? "Romaji ON" : "Romaji OFF");
}

void toggle_numlock() {
    // The host's side is switched off while the setting still says on. In the other direction, the
    // rebuild below switches it on.
    if (numlock_emu) event_numlock_off();
    numlock_emu = !numlock_emu;
    keyboard_build_assignments();
}

void next_screen_size() {
    // After the largest size it starts again at the smallest one.
    screen_size = screen_size < screen_size_max ? screen_size + 1 : SCREEN_SIZE_HALF;
    hotkey_resize();
}

void toggle_fullscreen() {
    if (fullscreen_switchable <= 0) return;
    // Asks for the opposite of what the screen is now, not of what was last requested.
    use_fullscreen = !graph_is_fullscreen;
    hotkey_resize();
}

void press_action(int action) {
    switch (action) {
        case FKEY_FRATE_UP: return hotkey_frate_up();
        case FKEY_FRATE_DOWN: return hotkey_frate_down();
        case FKEY_VOLUME_UP: return hotkey_volume_up();
        case FKEY_VOLUME_DOWN: return hotkey_volume_down();
        case FKEY_PAUSE: return hotkey_pause();
        case FKEY_RESIZE: return next_screen_size();
        case FKEY_NOWAIT: return hotkey_nowait();
        case FKEY_SPEED_UP: return hotkey_speed_up();
        case FKEY_SPEED_DOWN: return hotkey_speed_down();
        case FKEY_FULLSCREEN: return toggle_fullscreen();
        case FKEY_IMAGE_NEXT1:
        // The image keys act in two steps: the press only holds the drive, and release_action()
        // moves on by one image when the key comes up.
        case FKEY_IMAGE_PREV1: return hotkey_image_hold(0);
        case FKEY_IMAGE_NEXT2:
        case FKEY_IMAGE_PREV2: return hotkey_image_hold(1);
        case FKEY_NUMLOCK: return toggle_numlock();
        case FKEY_RESET: return run_machine_reset();
        case FKEY_KANA: return toggle_kana();
        case FKEY_ROMAJI: return toggle_romaji();
        case FKEY_CAPS: toggle_lock(KEY88_CAPS); return;
        case FKEY_SNAPSHOT: return hotkey_snapshot();
        case FKEY_STATUS: return hotkey_status();
        case FKEY_MENU: return hotkey_menu();
        case FKEY_MAX_SPEED: return hotkey_max_speed(fn_max_speed);
        case FKEY_MAX_CLOCK: return hotkey_max_clock(fn_max_clock);
        case FKEY_MAX_BOOST: return hotkey_max_boost(fn_max_boost);
    }
}

void release_action(int action) {
    switch (action) {
        case FKEY_IMAGE_NEXT1: return hotkey_image_step(0, +1);
        case FKEY_IMAGE_PREV1: return hotkey_image_step(0, -1);
        case FKEY_IMAGE_NEXT2: return hotkey_image_step(1, +1);
        case FKEY_IMAGE_PREV2: return hotkey_image_step(1, -1);
    }
}

/// Runs an assignment that is an action. Returns the key that it is otherwise, if it is one.
int keyboard_function_action(int assignment, bool pressed) {
    // Assignments from a loaded state are not checked for range, so a number that is no code is
    // dropped here.
    if (!key88_is_valid(assignment)) return KEY88_INVALID;
    // Actions and keys share one set of numbers, and the actions end at FKEY_MAX_BOOST. A new
    // action behind it has to move this limit, or it would be taken for a key.
    if (assignment > FKEY_MAX_BOOST) return assignment;
    if (pressed) {
        press_action(assignment);
    } else {
        release_action(assignment);
    }
    return KEY88_INVALID;
}

void machine_key_event(int code, bool pressed) {
    if (key_assign[code] != FKEY_NONE) {
        // With F1 assigned to FKEY_PAUSE, the action runs and KEY88_INVALID ends the event. With
        // F1 assigned to KEY88_STOP, that code comes back and is pressed in its place.
        code = keyboard_function_action(key_assign[code], pressed);
        if (code == KEY88_INVALID) return;
    }
    if (pressed) {
        // Only a press is spelled as kana. The release goes to the key itself.
        keyboard_press(romaji_active ? romaji_input(code) : code);
    } else {
        keyboard_release(code);
    }
}

void machine_button_event(int code, bool pressed) {
    if (key_assign[code] != FKEY_NONE) code = keyboard_function_action(key_assign[code], pressed);
    // Unlike a key, a button sets only the position common to both keyboards and takes no part in
    // kana input. After an action the code is KEY88_INVALID, which has no position and changes
    // nothing.
    keyboard_set_key(code, pressed);
}

/// The toolkit knows one code for each meaning.
int menu_key_of(int code) {
    // The table is indexed from KEY88_KP_0, so its entries must stand in the order of the keypad
    // codes.
    if (code >= KEY88_KP_0 && code <= KEY88_KP_DIVIDE) return KEY88_KEYPAD[code - KEY88_KP_0];
    switch (code) {
        case KEY88_INS_DEL: return KEY88_BS;
        case KEY88_HENKAN:
        case KEY88_KETTEI: return KEY88_SPACE;
        case KEY88_RETURNL:
        case KEY88_RETURNR: return KEY88_RETURN;
        case KEY88_SHIFTL:
        case KEY88_SHIFTR: return KEY88_SHIFT;
        default: return code;
    }
}

void pause_key_press(int code) {
    const int assignment = key_assign[code];
    if (assignment == FKEY_MENU) pause_to_menu();
    // ESC resumes only while it has no assignment of its own.
    if (assignment == FKEY_PAUSE || (assignment == FKEY_NONE && code == KEY88_ESC)) pause_resume();
}

/// What is let go during the pause must not be down when the machine runs on. No action is run.
void pause_release(int code) { keyboard_release(key_assign[code] == FKEY_NONE ? code : key_assign[code]); }

void machine_mouse_motion(int x, int y, bool absolute) {
    if (!absolute) return mouse_add_motion(x, y);
    // The machine wants motion, so an absolute position is turned into the step from the last one:
    // from 100 to 110 adds 10. This has to come before the old position is overwritten.
    mouse_add_motion(x - mouse_x, y - mouse_y);
    mouse_x = x;
    mouse_y = y;
}

void menu_mouse_motion(int x, int y, bool absolute) {
    // Relative motion is added up here and held within 640 by 400; an absolute position is taken
    // as it comes.
    mouse_x = absolute ? x : std::clamp(mouse_x + x, 0, POINTER_MAX_X);
    mouse_y = absolute ? y : std::clamp(mouse_y + y, 0, POINTER_MAX_Y);
    zeph_event_mouse_motion(mouse_x, mouse_y);
}

void press_mouse_direction() {
    // The direction is fetched before the test, so this happens even in the modes that make no use
    // of it.
    const mouse_direction direction = mouse_take_direction();
    if (mouse_mode != MOUSE_MODE_JOYMOUSE && mouse_key_mode == KEY_MODE_NONE) return;
    // All four directions are sent each time, so one that has ended is released by its false.
    keyboard_button_event(KEY88_PTR_UP, direction.up);
    keyboard_button_event(KEY88_PTR_DOWN, direction.down);
    keyboard_button_event(KEY88_PTR_LEFT, direction.left);
    keyboard_button_event(KEY88_PTR_RIGHT, direction.right);
}

/// The assignments by the numbers that the KYBD block has for them.
constexpr std::array<int, 30> OLD_ASSIGNMENTS = {
    FKEY_NONE,        FKEY_FRATE_UP,    FKEY_FRATE_DOWN,  FKEY_VOLUME_UP,   FKEY_VOLUME_DOWN, FKEY_PAUSE,
    FKEY_RESIZE,      FKEY_NOWAIT,      FKEY_SPEED_UP,    FKEY_SPEED_DOWN,  FKEY_NONE,        FKEY_FULLSCREEN,
    FKEY_IMAGE_NEXT1, FKEY_IMAGE_PREV1, FKEY_IMAGE_NEXT2, FKEY_IMAGE_PREV2, FKEY_NUMLOCK,     FKEY_RESET,
    FKEY_KANA,        FKEY_ROMAJI,      FKEY_CAPS,        KEY88_KETTEI,     KEY88_HENKAN,     KEY88_ZENKAKU,
    KEY88_PC,         FKEY_SNAPSHOT,    KEY88_STOP,       KEY88_COPY,       FKEY_STATUS,      FKEY_MENU};

// Counted from 0, while function_f counts from 1. It only serves the KYBD block.
std::array<int, FUNCTION_KEYS> function_f_old{};

void function_keys_to_old() {
    for (int key = 0; key < FUNCTION_KEYS; ++key) {
        const auto* found = std::find(OLD_ASSIGNMENTS.begin(), OLD_ASSIGNMENTS.end(), function_f[key + 1]);
        // What has no old number is saved as 0, which is FKEY_NONE. FKEY_PAUSE is found at place 5
        // and saved as 5.
        function_f_old[key] = found == OLD_ASSIGNMENTS.end() ? 0 : found - OLD_ASSIGNMENTS.begin();
    }
}

void function_keys_from_old() {
    for (int key = 0; key < FUNCTION_KEYS; ++key) {
        // As an unsigned number, a negative value from the file becomes huge and fails the range
        // test below, like one that is too large.
        const size_t old = function_f_old[key];
        function_f[key + 1] = old < OLD_ASSIGNMENTS.size() ? OLD_ASSIGNMENTS[old] : FKEY_NONE;
    }
}

using state_rows = std::vector<state_table_entry>;

/// Assignments need no range: one that means nothing is ignored.
void add_assignment_rows(state_rows& rows, std::span<int> assignments) {
    // The rows keep the address of each element, so the loop needs a reference, and the array must
    // outlive the table.
    for (int& assignment : assignments) rows.emplace_back(STATE_TYPE_INT, &assignment);
}

state_rows settings_table() {
    // Saving and loading both use this table, so they agree on the fields and their order. The
    // function keys appear here only as old numbers; their real values are in KYB3.
    state_rows rows = {
        {STATE_TYPE_INT, &mouse_serial_phase, MOUSE_PHASE_RANGE},
        {STATE_TYPE_INT, &mouse_serial_dx, MOUSE_SAMPLE_RANGE},
        {STATE_TYPE_INT, &mouse_serial_dy, MOUSE_SAMPLE_RANGE},
        {STATE_TYPE_INT, &romaji_active},
        {STATE_TYPE_INT, &mouse_mode, MOUSE_MODE_RANGE},
        {STATE_TYPE_INT, &mouse_key_mode, KEY_MODE_RANGE},
    };
    add_assignment_rows(rows, mouse_key_assign);
    rows.emplace_back(STATE_TYPE_INT, &joy_key_mode, KEY_MODE_RANGE);
    add_assignment_rows(rows, joy_key_assign);
    rows.emplace_back(STATE_TYPE_INT, &joy_swap_button);
    rows.emplace_back(STATE_TYPE_INT, &cursor_key_mode, KEY_MODE_RANGE);
    add_assignment_rows(rows, cursor_key_assign);
    rows.emplace_back(STATE_TYPE_INT, &tenkey_emu);
    rows.emplace_back(STATE_TYPE_INT, &numlock_emu);
    add_assignment_rows(rows, function_f_old);
    rows.emplace_back(STATE_TYPE_INT, &romaji_type);
    return rows;
}

const state_table_entry STROBE_TABLE[] = {{STATE_TYPE_INT, &mouse_strobe_time}};

state_rows function_key_table() {
    state_rows rows;
    // Element 0 belongs to no function key and is left out.
    add_assignment_rows(rows, std::span(function_f).subspan(1));
    return rows;
}

}  // namespace

void keyboard_reset() {
    keyboard_release_all();
    romaji_init();
}

void keyboard_build_assignments() {
    // The steps below write into one table, and a later one replaces an earlier one for the same
    // code. Starting from FKEY_NONE also removes what an earlier setting had put there.
    key_assign.fill(FKEY_NONE);
    key_assign[KEY88_SYS_STATUS] = FKEY_STATUS;
    key_assign[KEY88_SYS_MENU] = FKEY_MENU;

    if (numlock_emu) event_numlock_on();
    if (tenkey_emu) {
        // The digits and the keypad both have consecutive codes: '5' is KEY88_0 + 5 and becomes
        // KEY88_KP_0 + 5.
        for (int digit = 0; digit <= 9; ++digit) key_assign[KEY88_0 + digit] = KEY88_KP_0 + digit;
    }
    assign_by_mode(CURSOR_INPUTS, cursor_key_mode, cursor_key_assign);
    assign_mouse();
    // In MOUSE_MODE_JOYSTICK the stick inputs keep their own codes and so reach the joystick's
    // lines directly.
    if (mouse_mode != MOUSE_MODE_JOYSTICK) assign_by_mode(STICK_INPUTS, joy_key_mode, joy_key_assign);
    assign(FUNCTION_INPUTS, key_list(function_f).subspan(1));

    // The present position becomes the base for absolute motion. Otherwise the way the pointer
    // went in the menu would reach the machine as one large jump.
    event_get_mouse_pos(mouse_x, mouse_y);
    mouse_dx = mouse_dy = 0;
}

void keyboard_reset_for_menu() {
    romaji_reset();
    // The setting numlock_emu stays as it is, so the next rebuild switches the host's side on
    // again.
    event_numlock_off();
    event_get_mouse_pos(mouse_x, mouse_y);
}

void keyboard_key_event(int code, bool pressed) {
    // The mode is read once. A key that changes it is then not handled a second time under the new
    // mode.
    const emu_mode mode = emu_get_mode();
    if (mode == MODE_EXEC) machine_key_event(code, pressed);
    // The menu gets the host's key without the assignments, so a reassigned key still works there
    // as itself.
    if (mode == MODE_MENU) (pressed ? zeph_event_key_press : zeph_event_key_release)(menu_key_of(code));
    if (mode == MODE_PAUSE) (pressed ? pause_key_press : pause_release)(code);
}

void keyboard_button_event(int code, bool pressed) {
    const emu_mode mode = emu_get_mode();
    if (mode == MODE_EXEC) machine_button_event(code, pressed);
    if (mode == MODE_MENU) (pressed ? zeph_event_button_press : zeph_event_button_release)(code);
    // During a pause a new press is dropped, but a release must get through, or the button would
    // still be down when the machine runs on.
    if (mode == MODE_PAUSE && !pressed) pause_release(code);
}

void keyboard_joystick_event(int code, bool pressed) {
    if (emu_get_mode() == MODE_MENU) return;
    // The swap comes before the assignments, so button 1 then acts with whatever button 2 is
    // assigned to.
    if (joy_swap_button && code == KEY88_STICK_BUTTON1) {
        code = KEY88_STICK_BUTTON2;
    } else if (joy_swap_button && code == KEY88_STICK_BUTTON2) {
        code = KEY88_STICK_BUTTON1;
    }
    keyboard_button_event(code, pressed);
}

void keyboard_mouse_motion(int x, int y, bool absolute) {
    const emu_mode mode = emu_get_mode();
    // During a pause neither line applies and the motion is dropped.
    if (mode == MODE_EXEC) machine_mouse_motion(x, y, absolute);
    if (mode == MODE_MENU) menu_mouse_motion(x, y, absolute);
}

void keyboard_focus_in_event() {
    if (emu_get_mode() == MODE_PAUSE) pause_on_focus_gained();
}

void keyboard_focus_out_event() {
    if (emu_get_mode() == MODE_EXEC) pause_on_focus_lost();
}

void keyboard_quit_event() {
    emu_request_mode(MODE_QUIT);
    // The menu's toolkit has to be told as well as the emulator.
    if (emu_get_mode() == MODE_MENU) zeph_request_quit();
}

void keyboard_frame_update() {
    // Kana input and mouse directions change the matrix first, so that a recording contains them.
    // Playback then replaces keys and motion, and the mouse port comes last so that it is updated
    // after the played motion is in place.
    if (romaji_active) romaji_update();
    if (mouse_mode != MOUSE_MODE_MOUSE) press_mouse_direction();
    keyboard_record_update();
    mouse_update_port();
}

bool statesave_keyboard() {
    // The KYBD table saves function_f_old, which has to be filled from the current assignments
    // first.
    function_keys_to_old();
    return statesave_table("KYBD", settings_table()) == STATE_OK &&
           statesave_table("KYB2", STROBE_TABLE) == STATE_OK &&
           statesave_table("KYB3", function_key_table()) == STATE_OK;
}

bool stateload_keyboard() {
    // This block has no fallback: a state without it fails to load.
    if (stateload_table("KYBD", settings_table()) != STATE_OK) return false;

    const state_result strobe = stateload_table("KYB2", STROBE_TABLE);
    // KYB3 is looked for only after KYB2 was read. A missing KYB2 thus stands for both, and a
    // damaged one is not hidden by what follows.
    const state_result result = strobe == STATE_OK ? stateload_table("KYB3", function_key_table()) : strobe;
    // Only a missing block leads on to the older formats. Any other failure is passed on as false.
    if (result != STATE_MISSING) return result == STATE_OK;

    if (strobe == STATE_MISSING) {
        stateload_report_old("0.6.0 or 1");
        // Such a state has no strobe time, so the present one is used.
        mouse_strobe_time = mouse_clock();
    } else {
        stateload_report_old("0.6.0, 1 or 2");
    }
    // Without KYB3 the function keys are known only by their old numbers, which KYBD has just
    // loaded. When KYB3 is there, those numbers are not used.
    function_keys_from_old();
    return true;
}
