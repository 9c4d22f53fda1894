/*
 * Checks how options from the command line and from configuration files reach the emulator's
 * settings. The Option tests hand words straight to the parser, then compare the global variables
 * it sets and the complaints it prints to stderr. The ConfigFiles tests write files into a
 * temporary home directory and run dir_init and config_init on them, which also shows which source
 * wins. The settings are globals, so a parse builds on what earlier ones have left.
 */
#include "option.h"

#include <gmock/gmock.h>

#include <set>
#include <sstream>

#include "config.h"
#include "cpu_driver.h"
#include "dir.h"
#include "emu.h"
#include "filename.h"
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
#include "option_table.h"
#include "pause.h"
#include "run.h"
#include "screen/draw.h"
#include "screen/palette.h"
#include "screen/screen.h"
#include "screen/snapshot.h"
#include "sound/sound.h"
#include "state_file.h"
#include "support/console.h"
#include "support/emulator.h"
#include "verbose.h"

using testing::ElementsAre;

namespace {

// Puts the program's name first and splits the rest at white space. Quotes mean nothing here, so
// no word can contain a blank.
std::vector<std::string> command_line(const std::string& text) {
    std::vector<std::string> words{"velmora"};
    std::istringstream stream(text);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

/// Returns the complaints.
std::string parse(const std::string& text) {
    // The parse must succeed even when the words are wrong: mistakes show in the returned text,
    // not in the result.
    return stderr_of([&] { EXPECT_TRUE(option_parse_command_line(command_line(text), 2)) << text; });
}

TEST(Option, EachSetsItsVariable) {
    // Numbers may be hexadecimal or octal: 0xffff is 65535 and 010 is 8. Some variables hold
    // something other than the number typed: -baudrate 19200 stores 8, -setver 9 the character
    // '9', and -width 807 is rounded down to 800. Assigning a key can switch a mode as well, as
    // -cursor_up KP8 sets cursor_key_mode to 2.
    const struct {
        int* variable;
        std::vector<std::pair<const char*, int>> settings;
    } cases[] = {
        {&boot_basic, {{"-n", 0}, {"-v1s", 1}, {"-v1h", 2}, {"-v2", 3}}},
        {&boot_clock_4mhz, {{"-8mhz", 0}, {"-4mhz", 1}}},
        {&sound_board, {{"-sd", 0}, {"-sd2", 1}}},
        {&mouse_mode, {{"-mouse", 1}, {"-nomouse", 0}, {"-joymouse", 2}, {"-joystick", 3}}},
        {&use_pcg, {{"-pcg", 1}, {"-nopcg", 0}}},
        {&boot_dipsw, {{"-dipsw 0xffff", 65535}}},
        {&boot_baudrate, {{"-baudrate 75", 0}, {"-baudrate 19200", 8}}},
        {&boot_from_rom, {{"-romboot", 1}, {"-diskboot", 0}}},
        {&extram_cards, {{"-extram 16", 16}, {"-noextram", 0}}},
        {&use_jisho_rom, {{"-jisho", 1}, {"-nojisho", 0}}},
        {&crt_analog, {{"-analog", 1}, {"-digital", 0}}},
        {&crt_15k, {{"-24k", 0}, {"-15k", 2}}},
        {&menu_readonly, {{"-ro", 1}, {"-rw", 0}}},
        {&fdc_ignore_readonly, {{"-ignore_ro", 1}}},
        {&cpu_timing, {{"-cpu 0x2", 2}}},
        {&CPU_1_COUNT, {{"-cpu1count 65536", 65536}}},
        {&cpu_slice_us, {{"-cpu2us 010", 8}}},
        {&fdc_wait, {{"-fdc_wait", 1}, {"-fdc_nowait", 0}}},
        {&wait_rate, {{"-speed 5000", 5000}}},
        {&no_wait, {{"-nowait", 1}, {"-wait", 0}}},
        {&cmt_intr, {{"-cmt_intr", 1}, {"-cmt_poll", 0}}},
        {&cmt_speed, {{"-cmt_speed 65535", 65535}}},
        {&cmt_wait, {{"-cmt_wait", 1}, {"-cmt_nowait", 0}}},
        {&use_hsbasic, {{"-hsbasic", 1}, {"-nohsbasic", 0}}},
        {&memory_wait, {{"-mem_wait", 1}, {"-mem_nowait", 0}}},
        {&setver_value, {{"-setver 0", '0'}, {"-setver 9", '9'}}},
        {&disk_exchange, {{"-exchange", 1}, {"-noexchange", 0}}},
        {&boost, {{"-boost 100", 100}}},
        {&fn_max_speed, {{"-fn_max_speed 5", 5}}},
        {&fn_max_boost, {{"-fn_max_boost 1", 1}}},
        {&frameskip_rate, {{"-frameskip 65536", 65536}}},
        {&use_autoskip, {{"-autoskip", 1}, {"-noautoskip", 0}}},
        {&screen_size, {{"-full -half", 0}, {"-full", 1}, {"-double", 2}}},
        {&window_width, {{"-width 807", 800}}},
        {&window_height, {{"-height 601", 600}}},
        {&use_interp, {{"-interp", 1}, {"-nointerp", 0}}},
        {&interlace_mode, {{"-skipline", -1}, {"-noskipline", 0}, {"-interlace", 1}, {"-nointerlace", 0}}},
        {&use_fullscreen, {{"-dga", 1}, {"-nodga", 0}, {"-fullscreen", 1}, {"-window", 0}}},
        {&hide_mouse, {{"-hide_mouse", 1}, {"-show_mouse", 0}}},
        {&grab_mouse, {{"-grab_mouse", 1}, {"-ungrab_mouse", 0}}},
        {&show_status, {{"-status", 1}, {"-nostatus", 0}}},
        {&status_fg, {{"-status_fg 0xffffff", 0xFFFFFF}}},
        {&status_bg, {{"-status_bg 0", 0}}},
        {&tenkey_emu, {{"-tenkey", 1}, {"-notenkey", 0}}},
        {&cursor_key_mode, {{"-cursor", 1}, {"-nocursor", 0}, {"-cursor_up KP8", 2}}},
        {&mouse_key_mode, {{"-mouse_l KP8", 2}}},
        {&joy_key_mode, {{"-joyassign 1", 2}, {"-joyassign 0", 0}, {"-joy_a KP8", 2}}},
        {&numlock_emu, {{"-numlock", 1}, {"-nonumlock", 0}}},
        {&romaji_type, {{"-romaji 2", 2}}},
        {&joy_swap_button, {{"-joyswap", 1}}},
        {&keyboard_type, {{"-keyboard 4", 4}}},
        {&menu_lang, {{"-english", 0}, {"-japanese", 1}}},
        {&snapshot_format, {{"-bmp", 0}, {"-ppm", 1}, {"-raw", 2}}},
        {&menu_swapdrv, {{"-swapdrv", 1}, {"-noswapdrv", 0}}},
        {&use_config, {{"-noconfig", 0}}},
        {&resume_flag, {{"-resume", 1}, {"-resumefile x", 1}}},
        {&resume_force, {{"-resumeforce x", 1}, {"-resumefile x", 0}, {"-resume", 0}}},
        {&resume_file_given, {{"-resumefile x", 1}, {"-resume", 0}}},
        {&use_joy, {{"-use_joy", 1}, {"-nouse_joy", 0}}},
        {&need_focus, {{"-focus", 1}, {"-nofocus", 0}}},
        {&wait_by_sleep, {{"-sleep", 1}, {"-nosleep", 0}}},
        {&wait_sleep_min_us, {{"-sleepparm 1000000", 1000000}}},
        {&verbose_level, {{"-verbose 255", 255}}},
        {&calendar_stop, {{"-timestop", 1}}},
        {&sub_load_rate, {{"-subload 0", 0}}},
        {&use_builtin_font, {{"-nofont", 1}, {"-font", 0}}},
        {&monitor_enabled, {{"-debug", 1}, {"-monitor", 1}}},
        {&fdc_debug_mode, {{"-fdcdebug", 1}}},
        {&hwsurface, {{"-hwsurface", 1}, {"-swsurface", 0}}},
        {&doublebuf, {{"-doublebuf", 1}, {"-nodoublebuf", 0}}},
        {&menucursor, {{"-menucursor", 1}, {"-nomenucursor", 0}}},
        {&use_kelda, {{"-kelda", 1}}},
    };
    for (const auto& [variable, settings] : cases) {
        // The variable is set to 77 before each parse, a value that no row expects, so an option
        // that stores nothing fails.
        for (const auto& [words, value] : settings) {
            *variable = 77;
            EXPECT_EQ(parse(words), "");
            EXPECT_EQ(*variable, value) << words;
        }
    }
    // The loop has left a request for the monitor pending, which -menu then replaces. The other
    // words below must merely be accepted without complaint.
    EXPECT_EQ(emu_get_request(), MODE_MONITOR);
    EXPECT_EQ(parse("-menu -sjis -euc -cmdkey -nocmdkey"), "");
    EXPECT_EQ(emu_get_request(), MODE_MENU);
}

TEST(Option, TheTableHasNoNameTwice) {
    std::set<std::string_view> names;
    // A repeated name would make the set smaller than the table. Both counts are written out, so a
    // new option means raising them.
    for (const auto& row : option_table()) names.insert(row.name);
    EXPECT_EQ(names.size(), 189U);
    EXPECT_EQ(option_table().size(), 189U);
}

TEST(Option, RealsAndNamesAreStored) {
    EXPECT_EQ(parse("-8mhz -vsync 60.5 -soundclock 2 -fn_max_clock 0.0011"), "");
    EXPECT_THAT((std::array{cpu_clock_mhz, vsync_freq_hz, sound_clock_mhz, fn_max_clock}),
                ElementsAre(7.9872, 60.5, 2, 0.0011));
    EXPECT_EQ(parse("-clock 65536"), "");
    EXPECT_EQ(cpu_clock_mhz, 65536);

    // The second member is a reference, so the loop sees what the parse has just stored and not an
    // earlier copy.
    const std::pair<std::string, const std::string&> names[] = {
        {"tapeload", file_tapeload},   {"tapesave", file_tapesave},   {"printer", file_printer},
        {"serialout", file_serialout}, {"serialin", file_serialin},   {"keyconf", keyconf},
        {"compatrom", compatrom_file}, {"record", file_record},       {"playback", file_playback},
        {"romdir", dir_get_rom()},     {"diskdir", dir_get_disk()},   {"tapedir", dir_get_tape()},
        {"snapdir", dir_get_snap()},   {"statedir", dir_get_state()}, {"resumefile", file_state},
    };
    for (const auto& [option, variable] : names) {
        EXPECT_EQ(parse("-" + option + " my-" + option), "");
        EXPECT_EQ(variable, "my-" + option);
    }
}

TEST(Option, KeysAreAssigned) {
    // function_f is indexed by the key's number, so the slice starts at 6 and stops before 11.
    const auto f6_to_f10 = [] { return std::vector(&function_f[6], &function_f[11]); };
    EXPECT_EQ(parse("-menukey"), "");
    EXPECT_THAT(f6_to_f10(), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(parse("-kanjikey"), "");
    EXPECT_THAT(f6_to_f10(), ElementsAre(17, 189, 188, 191, 18));

    // Names are accepted in upper or lower case. The values agree with the preset above: kettei
    // gives 189, which -kanjikey put on F7.
    EXPECT_EQ(
        parse("-f1 dga -f2 Max-Boost -f3 KEY88_ESC -f4 STATUS -f5 COPY -f6 kettei -f7 IMAGE-PREV2 -f8 RESET "
              "-f9 SNAPSHOT -f10 SPEED-DOWN -f11 PC -f12 NOWAIT"),
        "");
    EXPECT_THAT(std::vector(&function_f[1], &function_f[13]),
                ElementsAre(10, 25, 156, 21, 161, 189, 14, 16, 20, 9, 190, 7));

    // KP0 to KP5 are 128 to 133, so the position of a value shows which option filled it.
    // -joyassign 4 sets six joystick entries at once, and the -joy_ options further down replace
    // them one by one.
    EXPECT_EQ(
        parse("-cursor_up KP0 -cursor_down KP1 -cursor_left KP2 -cursor_right KP3 -mouse_up KP0 "
              "-mouse_down KP1 -mouse_left KP2 -mouse_right KP3 -mouse_l KP4 -mouse_r KP5 -joyassign 4"),
        "");
    EXPECT_THAT(cursor_key_assign, ElementsAre(128, 129, 130, 131));
    EXPECT_THAT(mouse_key_assign, ElementsAre(128, 129, 130, 131, 132, 133));
    EXPECT_THAT(std::vector(&joy_key_assign[0], &joy_key_assign[6]),
                ElementsAre(136, 130, 132, 134, 152, 'z'));
    EXPECT_EQ(parse("-joy_up KP0 -joy_down KP1 -joy_left KP2 -joy_right KP3 -joy_a KP4 -joy_b KP5"), "");
    EXPECT_THAT(std::vector(&joy_key_assign[0], &joy_key_assign[6]),
                ElementsAre(128, 129, 130, 131, 132, 133));
}

TEST(Option, MistakesAreReportedAndSkipped) {
    const std::string too_long(1024, 'x');
    // 4294967297 is 2^32 + 1 and would pass as 1 if it were cut to 32 bits. Comparisons with nan
    // are false, so a check that only looks for values too small or too large would let it in.
    // Option names are matched with their case, hence -CPU is unknown, while -logo, -ss and -cmap
    // are known but refused.
    const std::pair<std::string, std::string> cases[] = {
        {"-cpu 3", "error: invalid value -cpu 3\n"},
        {"-cpu 2x", "error: invalid value -cpu 2x\n"},
        {"-cpu 4294967297", "error: invalid value -cpu 4294967297\n"},
        {"-clock 0.001", "error: invalid value -clock 0.001\n"},
        {"-clock nan", "error: invalid value -clock nan\n"},
        {"-vsync", "error: -vsync requires an argument\n"},
        {"-tapeload", "error: -tapeload requires an argument\n"},
        {"-baudrate 1000", "error: invalid option -baudrate 1000\n"},
        {"-f6 nothing", "error: invalid option -f6 nothing\n"},
        {"-joy_a nothing", "error: invalid option -joy_a nothing\n"},
        {"-logo -ss 1", "error: invalid option -logo\nerror: invalid option -ss 1\n"},
        {"-cmap", "error: invalid option -cmap\n"},
        {"-CPU", "error: unknown option -CPU\n"},
        {"-printer " + too_long, "filename " + too_long + " too long, ignored\n"},
        {"-resumeforce " + too_long, "filename " + too_long + " too long, ignored\n"},
        {too_long, "error: image file name \"" + too_long + "\" is too long\n"},
    };
    for (const auto& [words, message] : cases) EXPECT_EQ(parse(words), message);
    // Compares with the values from before any parse, so the test relies on settings that nothing
    // else has changed.
    EXPECT_TRUE(cpu_timing == 0 && cpu_clock_mhz == 3.9936 && boot_baudrate == 2 && joy_key_mode == 0);
    EXPECT_TRUE(file_printer.empty() && !resume_flag && !resume_force && !cmdline_disks[0].name);
}

TEST(Option, DisksAndImageNumbersFillTheDrives) {
    // Drives are listed as name:image, where 0 means that no number was given. A number belongs to
    // the file named last, and a second one puts the same file into the next drive: in A B 2 3 the
    // 2 is for B and the 3 finds no drive left. 40 is refused and becomes 1. -diskimage drops the
    // disks named before it.
    const struct {
        const char* words;
        std::string drives;
        std::string message;
    } cases[] = {
        {"A", "A:0 :0 ", ""},
        {"A 2 3", "A:2 A:3 ", ""},
        {"A 0x20 -cpu 1 B", "A:32 B:0 ", ""},
        {"A 40", "A:1 :0 ", "error: invalid image value 40\n"},
        {"A B 2 3", "A:0 B:2 ", "error: too many image number\n"},
        {"A 1 2 C", "A:1 A:2 ", "warning: too many image file\n"},
        {"-bogus A", "A:0 :0 ", "error: unknown option -bogus\n"},
        {"A 2 B -diskimage C", "C:0 :0 ", ""},
    };
    for (const auto& [words, expected, message] : cases) {
        // Emptied, so that no drive keeps a disk from the case before.
        cmdline_disks = {};
        EXPECT_EQ(parse(words), message);
        std::string found;
        for (const auto& disk : cmdline_disks) {
            found += disk.name.value_or("") + ":" + std::to_string(disk.image) + " ";
        }
        EXPECT_EQ(found, expected) << words;
    }
}

TEST(Config, WordsKnowQuotesEscapesAndComments) {
    // Inside quotes, blanks, # and backslashes stand for themselves. Outside, a backslash takes
    // the next character literally and # starts a comment even in the middle of a word. In the
    // fifth case the doubled quote leaves a quote in the word and ends the quoting, so the blank
    // after b separates c.
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {" \t-a\tb # c", {"-a", "b"}},
        {"a#b", {"a"}},
        {R"("a b#\" c)", {R"(a b#\)", "c"}},
        {R"(a\ b\#\\ \")", {R"(a b#\)", "\""}},
        {R"("a""b c")", {"a\"b", "c"}},
        {"\"open\r\n", {"open"}},
        {"last\\\n", {"last"}},
    };
    // line is a copy because config_get_word moves it past the word it returns; an empty word
    // marks the end.
    for (auto [line, expected] : cases) {
        std::vector<std::string> words;
        for (std::string word; !(word = config_get_word(line)).empty();) words.push_back(word);
        EXPECT_EQ(words, expected);
    }
}

class ConfigFiles : public testing::Test {
protected:
    static std::string configure(const std::string& words) {
        return stderr_of([&] { EXPECT_TRUE(dir_init() && config_init(command_line(words))); });
    }

    // The tests here use its home directory and do not start it. home is bound to a member of it,
    // so it must be declared later.
    const test_emulator emulator;
    const temp_dir& home = emulator.home;
};

TEST_F(ConfigFiles, BadLinesAreWarnedAboutAndTheRestApplies) {
    write_file(home / "velmora.ini",
               "# comment\n-frameskip 2 # two\n-fullscreen 1\n-cpu 1 2\n-vsync\nspeed 5\n-bogus\n-fmvol 999\n"
               "-keyconf \"my keys\"");
    EXPECT_THAT(configure(""),
                testing::MatchesRegex("warning: error in line 3\nwarning: too many argument in line 4\n"
                                      "error: -vsync requires an argument\nwarning: error in line 6\n"
                                      "warning: error in line 7\n.*\nwarning: error in line 8\n"));
    EXPECT_TRUE(frameskip_rate == 2 && use_fullscreen == 1 && cpu_timing == 0);
    EXPECT_EQ(keyconf, "my keys");
}

TEST_F(ConfigFiles, TheCommandLineHoldsAgainstTheFirstLineOfItsGroupOnly) {
    write_file(home / "game.d88", "");
    write_file(home / "velmora.ini", "-full\n-cpu 1\n-speed 50\n");
    // The command line's -half has used up its hold on -full in velmora.ini, so -double applies
    // here, and speed 70 replaces 50. The file is found through the name of game.d88.
    write_file(home / "INI/game.ini", "-double\n-speed 70\n");
    EXPECT_EQ(configure("-half -cpu 2 game.d88"), "");
    EXPECT_EQ(screen_size, SCREEN_SIZE_DOUBLE);
    EXPECT_EQ(cpu_timing, 2);
    EXPECT_EQ(wait_rate, 70);
}

TEST_F(ConfigFiles, NoconfigStillFindsTheDisksAndReportsTheMissingOne) {
    write_file(home / "velmora.ini", "-speed 50\n");
    write_file(home / "DISK/b.d88", "");
    EXPECT_EQ(stdout_of([] { configure("-noconfig -ro a.d88 b.d88 3"); }),
              "\n[[[ Open failed                ]]]\n[[[   drive 1: a.d88           ]]]\n\n");
    // The speed stays at 100 because velmora.ini is not read. Image 3 is stored as 2, counted from
    // 0, and the drive whose disk is missing gets -1.
    EXPECT_EQ(wait_rate, 100);
    EXPECT_THAT(file_disk, ElementsAre("", home / "DISK/b.d88"));
    EXPECT_THAT(disk_image_no, ElementsAre(-1, 2));
    EXPECT_THAT(file_disk_readonly, ElementsAre(1, 1));
}

TEST_F(ConfigFiles, TheLocalFileMayNameTheDisk) {
    // A tape's local file has the tape's whole name plus .ini. Neither tape nor disk is created
    // here, and the disk's name is kept all the same.
    write_file(home / "tape.t88.ini", "-diskimage basic.d88\n");
    EXPECT_EQ(configure("-tapeload tape.t88"), "");
    EXPECT_THAT(file_disk, ElementsAre("basic.d88", ""));
}

TEST_F(ConfigFiles, ResumingDropsTheDisksSoTheTapeNamesTheLocalFile) {
    write_file(home / "game.d88", "");
    write_file(home / "game.ini", "-speed 50\n");
    write_file(home / "tape.t88.ini", "-speed 70\n");
    // game.ini would set 50. With the drives emptied first, the tape chooses the file and 70
    // applies.
    EXPECT_EQ(configure("-resume -tapeload tape.t88 game.d88"), "");
    EXPECT_EQ(wait_rate, 70);
    EXPECT_THAT(file_disk, ElementsAre("", ""));
}

}  // namespace
