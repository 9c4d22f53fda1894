/*
 * Carries out the effects that a plain store into a variable cannot give: looking up a rate,
 * rounding a size, filling key assignments, requesting a mode. Handlers for switches and numbers
 * ignore their argument and read the variable that was stored just before, which may be
 * option_arg_dummy, so they must run after the store. Handlers for names look the text up or copy
 * it.
 */
#include "option_handlers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "emu.h"
#include "file.h"
#include "filename.h"
#include "host/graph.h"
#include "hotkey.h"
#include "machine/intr.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/sio.h"
#include "option.h"
#include "run.h"
#include "sound/sound_option.h"
#include "state_file.h"
#include "text.h"

namespace {

struct fkey_name {
    const char* name;
    int code;
};

// Searched before the keyboard's own key names, so a name listed here hides a key of the same
// name. DGA and FULLSCREEN are two names for one code.
constexpr fkey_name fkey_function_names[] = {
    {"FRATE-UP", FKEY_FRATE_UP},
    {"FRATE-DOWN", FKEY_FRATE_DOWN},
    {"VOLUME-UP", FKEY_VOLUME_UP},
    {"VOLUME-DOWN", FKEY_VOLUME_DOWN},
    {"PAUSE", FKEY_PAUSE},
    {"RESIZE", FKEY_RESIZE},
    {"NOWAIT", FKEY_NOWAIT},
    {"SPEED-UP", FKEY_SPEED_UP},
    {"SPEED-DOWN", FKEY_SPEED_DOWN},
    {"FULLSCREEN", FKEY_FULLSCREEN},
    {"DGA", FKEY_FULLSCREEN},
    {"IMAGE-NEXT1", FKEY_IMAGE_NEXT1},
    {"IMAGE-PREV1", FKEY_IMAGE_PREV1},
    {"IMAGE-NEXT2", FKEY_IMAGE_NEXT2},
    {"IMAGE-PREV2", FKEY_IMAGE_PREV2},
    {"NUMLOCK", FKEY_NUMLOCK},
    {"RESET", FKEY_RESET},
    {"KANA", FKEY_KANA},
    {"ROMAJI", FKEY_ROMAJI},
    {"CAPS", FKEY_CAPS},
    {"SNAPSHOT", FKEY_SNAPSHOT},
    {"STATUS", FKEY_STATUS},
    {"MENU", FKEY_MENU},
    {"MAX-SPEED", FKEY_MAX_SPEED},
    {"MAX-CLOCK", FKEY_MAX_CLOCK},
    {"MAX-BOOST", FKEY_MAX_BOOST},
    {"KETTEI", KEY88_KETTEI},
    {"HENKAN", KEY88_HENKAN},
    {"ZENKAKU", KEY88_ZENKAKU},
    {"PC", KEY88_PC},
    {"STOP", KEY88_STOP},
    {"COPY", KEY88_COPY},
};

// function_f is indexed by the key's own number, so the five codes go to elements 6 to 10.
constexpr int F6 = 6;
constexpr int WIDTH_STEP = 8;
constexpr int HEIGHT_STEP = 2;

/// Up, down, left, right and the two buttons, for each value of -joyassign.
constexpr std::array<std::array<int, 6>, 5> JOYSTICK_ASSIGNMENTS{{
    {},
    {KEY88_KP_8, KEY88_KP_2, KEY88_KP_4, KEY88_KP_6, KEY88_x, KEY88_z},
    {KEY88_KP_8, KEY88_KP_2, KEY88_KP_4, KEY88_KP_6, KEY88_SPACE, KEY88_RETURN},
    {KEY88_KP_8, KEY88_KP_2, KEY88_KP_4, KEY88_KP_6, KEY88_SPACE, KEY88_SHIFT},
    {KEY88_KP_8, KEY88_KP_2, KEY88_KP_4, KEY88_KP_6, KEY88_SHIFT, KEY88_z},
}};

bool assign_f6_to_f10(const std::array<int, 5>& codes) {
    std::ranges::copy(codes, function_f.begin() + F6);
    return true;
}

bool assign_key(int& assignment, const std::string& name) {
    const int code = keyboard_name_to_key88(name);
    if (code >= 0) assignment = code;
    return code >= 0;
}

// The mode changes only after the name is found, so an unknown name leaves both the mode and the
// assignment as they were.
bool assign_custom_key(int& mode, int& assignment, const std::string& name) {
    if (!assign_key(assignment, name)) return false;
    mode = KEY_MODE_CUSTOM;
    return true;
}

// A name that is too long also withdraws an earlier request to resume, as resume_flag becomes
// false, yet the option itself still counts as accepted.
bool resume_from(const std::string& name, bool force) {
    resume_flag = option_store_file_name(file_state, name);
    resume_file_given = resume_flag;
    resume_force = resume_flag && force;
    return true;
}

}  // namespace

// Also replaces a value that -clock stored earlier, since both write cpu_clock_mhz but belong to
// different groups.
bool option_follow_clock(const std::string&) {
    cpu_clock_mhz = boot_clock_4mhz ? CLOCK_4MHZ : CLOCK_8MHZ;
    return true;
}

bool option_set_baudrate(const std::string&) {
    // The row's range only bounds the rate, so a number between two listed rates is refused here.
    // boot_baudrate receives the position in the list, 0 for the first rate, not the rate itself.
    const auto rate = std::ranges::find(SIO_BAUD_RATES, option_arg_dummy);
    if (rate == SIO_BAUD_RATES.end()) return false;
    boot_baudrate = static_cast<int>(rate - SIO_BAUD_RATES.begin());
    return true;
}

bool option_round_width(const std::string&) {
    // Rounds down: 645 leaves a remainder of 5 and becomes 640.
    window_width -= window_width % WIDTH_STEP;
    return true;
}

bool option_round_height(const std::string&) {
    window_height -= window_height % HEIGHT_STEP;
    return true;
}

bool option_make_version_digit(const std::string&) {
    // The digit becomes its character, 3 becoming '3', so this must run just once for each stored
    // value.
    setver_value += '0';
    return true;
}

bool option_set_menu_keys(const std::string&) {
    return assign_f6_to_f10({FKEY_FRATE_UP, FKEY_FRATE_DOWN, FKEY_VOLUME_UP, FKEY_VOLUME_DOWN, FKEY_PAUSE});
}

bool option_set_kanji_keys(const std::string&) {
    return assign_f6_to_f10({FKEY_KANA, KEY88_KETTEI, KEY88_HENKAN, KEY88_ZENKAKU, FKEY_ROMAJI});
}

bool option_assign_joystick(const std::string&) {
    // The row's range of 0 to 4 keeps the index inside the table. All six keys are replaced, so
    // keys set earlier with -joy_up and the like are lost; 0 fills them with zeros.
    std::ranges::copy(JOYSTICK_ASSIGNMENTS[option_arg_dummy], joy_key_assign.begin());
    joy_key_mode = option_arg_dummy == 0 ? KEY_MODE_NONE : KEY_MODE_CUSTOM;
    return true;
}

bool option_set_fkey(int key, const std::string& name) {
    for (const auto& function : fkey_function_names) {
        if (strcmp_nocase(name, function.name) != 0) continue;
        function_f[key] = function.code;
        return true;
    }
    return assign_key(function_f[key], name);
}

bool option_set_cursor_key(int index, const std::string& name) {
    return assign_custom_key(cursor_key_mode, cursor_key_assign[index], name);
}

bool option_set_mouse_key(int index, const std::string& name) {
    return assign_custom_key(mouse_key_mode, mouse_key_assign[index], name);
}

bool option_set_joy_key(int index, const std::string& name) {
    return assign_custom_key(joy_key_mode, joy_key_assign[index], name);
}

bool option_show_help(const std::string&) {
    option_print_help();
    sound_option_help();
    graph_sdl_quit();
    std::exit(EXIT_SUCCESS);
}

bool option_start_in_menu(const std::string&) {
    emu_request_mode(MODE_MENU);
    return true;
}

bool option_start_in_monitor(const std::string&) {
    emu_request_mode(MODE_MONITOR);
    return true;
}

bool option_resume(const std::string&) {
    // The resume options have separate groups, so the name and the force of an earlier -resumefile
    // or -resumeforce are undone by hand.
    resume_flag = 1;
    resume_force = 0;
    resume_file_given = 0;
    file_state.clear();
    return true;
}

bool option_resume_file(const std::string& name) { return resume_from(name, false); }

bool option_resume_force(const std::string& name) {
    // Emptied first, so that a name that is too long leaves no earlier one behind.
    file_state.clear();
    return resume_from(name, true);
}

bool option_set_disk_image(const std::string& name) {
    // Drops the names and image numbers of both drives, even when the new name is then refused.
    cmdline_disks = {};
    if (std::string stored; option_store_file_name(stored, name)) cmdline_disks[0].name = stored;
    return true;
}

bool option_store_file_name(std::string& variable, const std::string& name) {
    if (name.size() >= FILE_NAME_LIMIT) {
        std::fprintf(stderr, "filename %s too long, ignored\n", name.c_str());
        return false;
    }
    variable = name;
    return true;
}
