/*
 * Describes options as constant rows that say which variable to set, which values are allowed and
 * which handler runs afterwards. The constexpr builders each fill in a row of one kind, and ROWS
 * collects their results for option_table to hand out; no parsing happens here. Switches, numbers
 * and strings name a variable for the reader of the row to write, whereas actions have none and
 * leave all the work to their handler. Handlers are plain function pointers, so whatever one needs
 * beyond its argument is fixed at compile time.
 */
#include "option_table.h"

#include <type_traits>

#include "config.h"
#include "cpu_driver.h"
#include "dir.h"
#include "host/event.h"
#include "host/graph.h"
#include "host/wait.h"
#include "hotkey.h"
#include "machine/calendar.h"
#include "machine/cmt.h"
#include "machine/drive.h"
#include "machine/fdc.h"
#include "machine/intr.h"
#include "machine/key_record.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/main_memory.h"
#include "machine/memory.h"
#include "machine/romaji.h"
#include "machine/sio.h"
#include "machine/sound_board.h"
#include "machine/sub_board.h"
#include "media.h"
#include "menu/menu.h"
#include "monitor/monitor.h"
#include "option_handlers.h"
#include "pause.h"
#include "range.h"
#include "run.h"
#include "screen/draw.h"
#include "screen/palette.h"
#include "screen/screen.h"
#include "screen/snapshot.h"
#include "verbose.h"

namespace {

// Names for takes_argument, so that a row shows whether a word after the option belongs to it.
constexpr bool BARE = false;
constexpr bool WITH_ARGUMENT = true;

/// For switches that only other hosts have a use for.
int ignored = 0;

// The variable's new value travels in val1, which is a float; whole numbers up to 16777216 pass
// through it exactly. -v2, for example, gives a row that stores BASIC_V2 in boot_basic. The
// handler is null unless one is given, and val2 has no use for a switch.
constexpr option_row flag(int group, std::string_view name, int* target, int value,
                          option_handler handler = {}) {
    return {group, name, OPTION_SWITCH, BARE, target, static_cast<float>(value), 0, handler};
}

// The kind follows from the type of the variable: an int gives OPTION_INT and a double
// OPTION_DOUBLE. Pointers to other number types do not compile, since the variant in option_row
// has no place for them.
template <class Number>
constexpr option_row number(int group, std::string_view name, Number* target, value_range range,
                            option_handler handler = {}) {
    const option_kind kind = std::is_integral_v<Number> ? OPTION_INT : OPTION_DOUBLE;
    // The bounds are narrowed to float: a 24-bit colour such as 0xffffff, 16777215, is still
    // exact, but a larger whole number or a decimal fraction may be rounded.
    return {group,
            name,
            kind,
            WITH_ARGUMENT,
            target,
            static_cast<float>(range.min),
            static_cast<float>(range.max),
            handler};
}

// Leaves the storing to the reader of the row. Unlike with file, no handler runs, so
// option_store_file_name and its length limit play no part. The bounds and the handler are left
// out of the row and become 0 and null.
constexpr option_row text(int group, std::string_view name, std::string* target) {
    return {group, name, OPTION_STRING, WITH_ARGUMENT, target};
}

// The empty target selects std::monostate, so there is nothing to store and the handler does
// everything. The handlers of BARE actions, such as -menu, take no notice of their argument.
constexpr option_row action(int group, std::string_view name, bool takes_argument, option_handler handler) {
    return {group, name, OPTION_ACTION, takes_argument, {}, 0, 0, handler};
}

// Group 0 is shared by all such rows, while usable options are numbered from 1, so a refused name
// shares no group with a real option. takes_argument still records whether a word goes with it:
// -waitfreq has one, -joykey none.
constexpr option_row invalid(std::string_view name, bool takes_argument = BARE) {
    return {0, name, OPTION_INVALID, takes_argument};
}

// Variable is a template parameter because option_handler is a plain function pointer, and only a
// lambda without captures converts to one. Each instance therefore writes one fixed variable, as
// file<&file_printer> does for -printer.
template <std::string* Variable>
constexpr option_row file(int group, std::string_view name) {
    return action(group, name, WITH_ARGUMENT, [](const std::string& path) {
        // The result is not passed on: a name that is too long prints its message and leaves the
        // variable as it was, but the option still counts as accepted.
        option_store_file_name(*Variable, path);
        return true;
    });
}

// Set returns nothing, so a directory cannot be refused here; the wrapper supplies the true that
// option_handler needs.
template <void (*Set)(const std::string&)>
constexpr option_row directory(int group, std::string_view name) {
    return action(group, name, WITH_ARGUMENT, [](const std::string& path) {
        Set(path);
        return true;
    });
}

// Binds an index to one of the key-assigning functions, as option_handler has no room for a second
// parameter. key<option_set_fkey, 6> gives a handler that calls option_set_fkey(6, key_name) and
// so assigns F6.
template <bool (*Assign)(int, const std::string&), int Index>
constexpr option_row key(int group, std::string_view name) {
    // Unlike in file, the result is passed on, so an unknown key name refuses the option.
    return action(group, name, WITH_ARGUMENT,
                  [](const std::string& key_name) { return Assign(Index, key_name); });
}

// Apart from group 0, rows with the same group number write the same variable; a new option that
// contradicts an old one has to join its group, as -noextram shares group 9 with -extram. Numbers
// may have gaps but must stay below OPTION_GROUP_COUNT. -baudrate and -joyassign both store into
// option_arg_dummy, which works only because each handler reads it right after the store. Some
// variables are reached from several groups: -debug and -monitor both set monitor_enabled, and
// -clock writes the cpu_clock_mhz that -4mhz changes through its handler.
constexpr option_row ROWS[] = {
    // The machine
    flag(1, "n", &boot_basic, BASIC_N),
    flag(1, "v1s", &boot_basic, BASIC_V1S),
    flag(1, "v1h", &boot_basic, BASIC_V1H),
    flag(1, "v2", &boot_basic, BASIC_V2),
    flag(2, "4mhz", &boot_clock_4mhz, 1, option_follow_clock),
    flag(2, "8mhz", &boot_clock_4mhz, 0, option_follow_clock),
    flag(3, "sd", &sound_board, SOUND_BOARD_I),
    flag(3, "sd2", &sound_board, SOUND_BOARD_II),
    flag(4, "mouse", &mouse_mode, MOUSE_MODE_MOUSE),
    flag(4, "nomouse", &mouse_mode, MOUSE_MODE_NONE),
    flag(4, "joymouse", &mouse_mode, MOUSE_MODE_JOYMOUSE),
    flag(4, "joystick", &mouse_mode, MOUSE_MODE_JOYSTICK),
    invalid("joykey"),
    flag(5, "pcg", &use_pcg, 1),
    flag(5, "nopcg", &use_pcg, 0),
    number(6, "dipsw", &boot_dipsw, BOOT_DIPSW_RANGE),
    number(7, "baudrate", &option_arg_dummy, {SIO_BAUD_RATES.front(), SIO_BAUD_RATES.back()},
           option_set_baudrate),
    flag(8, "romboot", &boot_from_rom, 1),
    flag(8, "diskboot", &boot_from_rom, 0),
    number(9, "extram", &extram_cards, EXTRAM_CARDS_RANGE),
    flag(9, "noextram", &extram_cards, 0),
    flag(10, "jisho", &use_jisho_rom, 1),
    flag(10, "nojisho", &use_jisho_rom, 0),
    flag(11, "analog", &crt_analog, 1),
    flag(11, "digital", &crt_analog, 0),
    flag(12, "24k", &crt_15k, 0),
    flag(12, "15k", &crt_15k, CRT_15K),
    file<&file_tapeload>(13, "tapeload"),
    file<&file_tapesave>(14, "tapesave"),
    file<&file_printer>(15, "printer"),
    file<&file_serialout>(16, "serialout"),
    file<&file_serialin>(17, "serialin"),
    flag(18, "ro", &menu_readonly, 1),
    flag(18, "rw", &menu_readonly, 0),
    flag(19, "ignore_ro", &fdc_ignore_readonly, 1),

    // Emulation
    number(31, "cpu", &cpu_timing, CPU_TIMING_RANGE),
    number(32, "cpu1count", &CPU_1_COUNT, CPU_1_COUNT_RANGE),
    number(33, "cpu2us", &cpu_slice_us, CPU_SLICE_RANGE),
    flag(34, "fdc_wait", &fdc_wait, 1),
    flag(34, "fdc_nowait", &fdc_wait, 0),
    number(35, "clock", &cpu_clock_mhz, CLOCK_MHZ_RANGE),
    invalid("waitfreq", WITH_ARGUMENT),
    number(36, "speed", &wait_rate, WAIT_RATE_RANGE),
    flag(37, "nowait", &no_wait, 1),
    flag(37, "wait", &no_wait, 0),
    flag(38, "cmt_intr", &cmt_intr, 1),
    flag(38, "cmt_poll", &cmt_intr, 0),
    number(39, "cmt_speed", &cmt_speed, CMT_SPEED_RANGE),
    flag(40, "cmt_wait", &cmt_wait, 1),
    flag(40, "cmt_nowait", &cmt_wait, 0),
    flag(41, "hsbasic", &use_hsbasic, 1),
    flag(41, "nohsbasic", &use_hsbasic, 0),
    flag(42, "mem_wait", &memory_wait, 1),
    flag(42, "mem_nowait", &memory_wait, 0),
    number(43, "setver", &setver_value, {0, 9}, option_make_version_digit),
    flag(44, "exchange", &disk_exchange, 1),
    flag(44, "noexchange", &disk_exchange, 0),
    number(45, "boost", &boost, BOOST_RANGE),
    number(46, "fn_max_speed", &fn_max_speed, WAIT_RATE_RANGE),
    number(47, "fn_max_clock", &fn_max_clock, CLOCK_MHZ_RANGE),
    number(48, "fn_max_boost", &fn_max_boost, BOOST_RANGE),

    // The screen
    number(61, "frameskip", &frameskip_rate, FRAMESKIP_RANGE),
    flag(62, "autoskip", &use_autoskip, 1),
    flag(62, "noautoskip", &use_autoskip, 0),
    flag(63, "half", &screen_size, SCREEN_SIZE_HALF),
    flag(63, "full", &screen_size, SCREEN_SIZE_FULL),
    flag(63, "double", &screen_size, SCREEN_SIZE_DOUBLE),
    number(64, "width", &window_width, WINDOW_SIZE_RANGE, option_round_width),
    number(65, "height", &window_height, WINDOW_SIZE_RANGE, option_round_height),
    flag(66, "interp", &use_interp, 1),
    flag(66, "nointerp", &use_interp, 0),
    flag(67, "skipline", &interlace_mode, SCREEN_SKIPLINE),
    flag(67, "noskipline", &interlace_mode, SCREEN_FILLLINE),
    flag(67, "interlace", &interlace_mode, SCREEN_INTERLACE),
    flag(67, "nointerlace", &interlace_mode, SCREEN_FILLLINE),
    flag(68, "dga", &use_fullscreen, 1),
    flag(68, "fullscreen", &use_fullscreen, 1),
    flag(68, "nodga", &use_fullscreen, 0),
    flag(68, "window", &use_fullscreen, 0),
    flag(69, "hide_mouse", &hide_mouse, 1),
    flag(69, "show_mouse", &hide_mouse, 0),
    flag(70, "grab_mouse", &grab_mouse, 1),
    flag(70, "ungrab_mouse", &grab_mouse, 0),
    flag(71, "status", &show_status, 1),
    flag(71, "nostatus", &show_status, 0),
    number(72, "status_fg", &status_fg, STATUS_COLOR_RANGE),
    number(73, "status_bg", &status_bg, STATUS_COLOR_RANGE),

    // Input
    flag(91, "tenkey", &tenkey_emu, 1),
    flag(91, "notenkey", &tenkey_emu, 0),
    flag(92, "cursor", &cursor_key_mode, KEY_MODE_BUILTIN),
    flag(92, "nocursor", &cursor_key_mode, KEY_MODE_NONE),
    flag(93, "numlock", &numlock_emu, 1),
    flag(93, "nonumlock", &numlock_emu, 0),
    key<option_set_fkey, 1>(94, "f1"),
    key<option_set_fkey, 2>(95, "f2"),
    key<option_set_fkey, 3>(96, "f3"),
    key<option_set_fkey, 4>(97, "f4"),
    key<option_set_fkey, 5>(98, "f5"),
    key<option_set_fkey, 6>(99, "f6"),
    key<option_set_fkey, 7>(100, "f7"),
    key<option_set_fkey, 8>(101, "f8"),
    key<option_set_fkey, 9>(102, "f9"),
    key<option_set_fkey, 10>(103, "f10"),
    key<option_set_fkey, 11>(104, "f11"),
    key<option_set_fkey, 12>(105, "f12"),
    number(106, "romaji", &romaji_type, ROMAJI_TYPE_RANGE),
    action(107, "menukey", BARE, option_set_menu_keys),
    action(108, "kanjikey", BARE, option_set_kanji_keys),
    flag(109, "joyswap", &joy_swap_button, 1),
    number(110, "joyassign", &option_arg_dummy, {0, 4}, option_assign_joystick),
    key<option_set_cursor_key, 0>(111, "cursor_up"),
    key<option_set_cursor_key, 1>(112, "cursor_down"),
    key<option_set_cursor_key, 2>(113, "cursor_left"),
    key<option_set_cursor_key, 3>(114, "cursor_right"),
    key<option_set_mouse_key, 0>(115, "mouse_up"),
    key<option_set_mouse_key, 1>(116, "mouse_down"),
    key<option_set_mouse_key, 2>(117, "mouse_left"),
    key<option_set_mouse_key, 3>(118, "mouse_right"),
    key<option_set_mouse_key, 4>(119, "mouse_l"),
    key<option_set_mouse_key, 5>(120, "mouse_r"),
    key<option_set_joy_key, 0>(121, "joy_up"),
    key<option_set_joy_key, 1>(122, "joy_down"),
    key<option_set_joy_key, 2>(123, "joy_left"),
    key<option_set_joy_key, 3>(124, "joy_right"),
    key<option_set_joy_key, 4>(125, "joy_a"),
    key<option_set_joy_key, 5>(126, "joy_b"),
    number(127, "keyboard", &keyboard_type, KEYBOARD_TYPE_RANGE),
    text(128, "keyconf", &keyconf),
    flag(129, "cmdkey", &ignored, 1),
    flag(129, "nocmdkey", &ignored, 0),

    // The menu
    action(131, "menu", BARE, option_start_in_menu),
    flag(132, "english", &menu_lang, MENU_ENGLISH),
    flag(132, "japanese", &menu_lang, MENU_JAPANESE),
    flag(133, "sjis", &ignored, 1),
    flag(133, "euc", &ignored, 0),
    flag(134, "bmp", &snapshot_format, SNAPSHOT_BMP),
    flag(134, "ppm", &snapshot_format, SNAPSHOT_PPM),
    flag(134, "raw", &snapshot_format, SNAPSHOT_RAW),
    flag(135, "swapdrv", &menu_swapdrv, 1),
    flag(135, "noswapdrv", &menu_swapdrv, 0),
    invalid("button2menu"),
    invalid("nobutton2menu"),

    // Files and the host
    directory<dir_set_rom>(141, "romdir"),
    directory<dir_set_disk>(142, "diskdir"),
    directory<dir_set_tape>(143, "tapedir"),
    directory<dir_set_snap>(144, "snapdir"),
    directory<dir_set_state>(145, "statedir"),
    flag(146, "noconfig", &use_config, 0),
    text(147, "compatrom", &compatrom_file),
    action(148, "resume", BARE, option_resume),
    action(149, "resumefile", WITH_ARGUMENT, option_resume_file),
    action(150, "resumeforce", WITH_ARGUMENT, option_resume_force),
    text(151, "record", &file_record),
    text(152, "playback", &file_playback),
    flag(153, "use_joy", &use_joy, 1),
    flag(153, "nouse_joy", &use_joy, 0),
    flag(154, "focus", &need_focus, 1),
    flag(154, "nofocus", &need_focus, 0),
    flag(155, "sleep", &wait_by_sleep, 1),
    flag(155, "nosleep", &wait_by_sleep, 0),
    number(156, "sleepparm", &wait_sleep_min_us, WAIT_SLEEP_MIN_RANGE),
    invalid("logo"),
    invalid("nologo"),

    // Debugging
    action(171, "help", BARE, option_show_help),
    number(172, "verbose", &verbose_level, BYTE_RANGE),
    flag(173, "timestop", &calendar_stop, 1),
    number(174, "vsync", &vsync_freq_hz, VSYNC_FREQ_RANGE),
    number(175, "soundclock", &sound_clock_mhz, CLOCK_MHZ_RANGE),
    number(177, "subload", &sub_load_rate, SUB_LOAD_RANGE),
    flag(178, "nofont", &use_builtin_font, 1),
    flag(178, "font", &use_builtin_font, 0),
    invalid("load", WITH_ARGUMENT),
    action(179, "diskimage", WITH_ARGUMENT, option_set_disk_image),
    flag(197, "debug", &monitor_enabled, 1),
    flag(198, "monitor", &monitor_enabled, 1, option_start_in_monitor),
    flag(199, "fdcdebug", &fdc_debug_mode, 1),

    // The host's display
    invalid("cmap", WITH_ARGUMENT),
    invalid("shm"),
    invalid("noshm"),
    invalid("xdnd"),
    invalid("noxdnd"),
    flag(201, "hwsurface", &hwsurface, 1),
    flag(201, "swsurface", &hwsurface, 0),
    flag(202, "doublebuf", &doublebuf, 1),
    flag(202, "nodoublebuf", &doublebuf, 0),
    flag(203, "menucursor", &menucursor, 1),
    flag(203, "nomenucursor", &menucursor, 0),
    invalid("streamspace", WITH_ARGUMENT),
    invalid("ss", WITH_ARGUMENT),
};

}  // namespace

// The span points into ROWS, which lasts as long as the program, so callers may keep it and have
// nothing to free. The rows are const; settings change only in the variables they point to.
std::span<const option_row> option_table() { return ROWS; }
