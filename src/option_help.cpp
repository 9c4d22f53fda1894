// The usage text. It shows the defaults, not the current settings.
#include <cstdio>

#include "option.h"
#include "platform/path.h"
#include "version.h"

namespace {

// A printf format: the two %s take the title and then the program's name, so a percent sign meant
// as text would have to be doubled here. Being a raw string, it is printed with the line breaks
// and spaces it has in the source, and the text starts right after the opening parenthesis so that
// no blank line comes first.
constexpr const char* USAGE = R"(%s (SDL version)   ---  PC-8801 emulator
Usage: %s [-option1 [-option2...]] [ filename1 [n][filename2][m] ]
    filename1      Disk image file for drive 1
    filename2      Disk image file for drive 2
    n              Number of the image in filename1 that goes into drive 1
    m              Number of the image in filename2 (or filename1) for drive 2
)";

// Written out with fputs, so a percent sign needs no doubling. Nothing ties this text to the
// option table: a changed default, range or name has to be changed here too, and the functions
// listed under -f6 must follow fkey_function_names. It is a selection, as the table also accepts
// options such as -ro, -cpu1count and -menukey. Descriptions start after four spaces, a field of
// 23 characters and one more space; -doublebuf/-nodoublebuf fills that field exactly.
constexpr const char* OPTIONS = R"(Options:
  ** PC-8801 CONFIG **
    -n/-v1s/-v1h/-v2        BASIC mode [AUTO]
    -4mhz/-8mhz             CPU clock [-4mhz]
    -sd/-sd2                Sound board / Sound board II [-sd]
    -mouse/-nomouse         Connect a mouse / nothing [-nomouse]
    -joymouse               Connect a mouse in joystick mode
    -joystick               Connect a joystick
    -pcg/-nopcg             Fit the PCG-8100 / do not [-nopcg]
    -dipsw <n>              DIP switches [0x391a]
    -baudrate <bps>         Baud rate, 75 to 19200 [300]
    -romboot/-diskboot      Boot from ROM / from disk [AUTO]
    -extram <cards>         Extended RAM, 0 to 16 cards of 128 KB [0]
    -noextram               No extended RAM
    -jisho/-nojisho         Fit the dictionary ROM / do not [-nojisho]
    -analog/-digital        Kind of monitor [-analog]
    -24k/-15k               Monitor frequency [-24k]
    -tapeload <file>        Tape image to load from (T88 or CMT)
    -tapesave <file>        Tape image to save to (CMT)
    -printer <file>         File for the printer's output
    -serialout <file>       File for the serial output
    -serialin <file>        File for the serial input
  ** EMULATION **
    -cpu <0/1/2>            How the two CPUs share the time [0]
                            0: in turn  1: together at times  2: always together
    -fdc_wait/-fdc_nowait   Disks take their real time / no time [-fdc_nowait]
    -clock <MHz>            Clock of the main CPU [3.9936]
    -speed <percent>        Speed, 5 to 5000 [100]
    -nowait                 Run as fast as the host can [off]
    -cmt_intr/-cmt_poll     Read tapes by interrupt / by polling [-cmt_intr]
    -cmt_speed <bps>        Tape speed, 0 for the machine's own [0]
    -hsbasic                Run BASIC's slowest routines at full speed [off]
    -mem_wait/-mem_nowait   Count memory wait states / do not [-mem_nowait]
    -setver <0-9>           Replace the ROM's version number [the ROM's own]
    -exchange               Open the door briefly when an image changes [off]
    -boost <n>              Run n frames in the time of one, 1 to 100 [1]
  ** GRAPHIC **
    -frameskip <n>          Draw one frame in n [4]
    -autoskip/-noautoskip   Drop frames when the host is late / never [-autoskip]
    -half/-full/-double     Screen size [-full]
    -width <pixels>         Width of the window [that of the screen]
    -height <pixels>        Height of the window [that of the screen]
    -interp/-nointerp       Mix colours at half size / do not [-interp]
    -skipline               Leave every other line black [off]
    -interlace/-nointerlace The same, but for the text / fill all lines [-nointerlace]
    -fullscreen/-window     Use the full screen / a window [-window]
    -hide_mouse             Hide the mouse pointer [off]
    -grab_mouse             Keep the mouse in the window [off]
    -nostatus               Hide the status line [off]
    -status_fg <RGB>        Colour of the status line's text [0x000000]
    -status_bg <RGB>        Colour of the status line [0xd6d6d6]
    -hwsurface/-swsurface   Draw in video memory / in main memory [-hwsurface]
    -doublebuf/-nodoublebuf Use double buffering / do not [-nodoublebuf]
    -menucursor             Use the menu's own pointer in full screen [on]
  ** INPUT **
    -tenkey                 The digit keys press the keypad [off]
    -cursor                 The cursor keys press the keypad [off]
    -numlock                A block of letter keys presses the keypad [off]
    -f6/-f7/-f8/-f9/-f10 <function>
                            Give the key a function, or another key's name:
                            FRATE-UP FRATE-DOWN VOLUME-UP VOLUME-DOWN PAUSE RESIZE
                            NOWAIT SPEED-UP SPEED-DOWN FULLSCREEN IMAGE-NEXT1
                            IMAGE-PREV1 IMAGE-NEXT2 IMAGE-PREV2 NUMLOCK RESET KANA
                            ROMAJI CAPS SNAPSHOT STATUS MENU MAX-SPEED MAX-CLOCK
                            MAX-BOOST KETTEI HENKAN ZENKAKU PC STOP COPY
    -romaji <0/1/2>         Spellings of the romaji input [0]
                            0:egg/1:MS-IME/2:ATOK
    -kanjikey               F6 to F10 are KANA, KETTEI, HENKAN, ZENKAKU, ROMAJI
    -joyswap                Swap the joystick's two buttons [off]
    -joyassign <0-4>        The joystick presses the keypad, its buttons [0]
                            1: X, Z  2: SPACE, RETURN  3: SPACE, SHIFT  4: SHIFT, Z
    -keyboard <0/1/2>       The host's keyboard [1]
                            0: as in keyconf.ini  1: Japanese 106  2: US 101
    -keyconf <file>         File to read in place of keyconf.ini
    -cmdkey/-nocmdkey       Accepted, and without effect on this host
  ** MENU **
    -menu                   Start in the menu
    -english/-japanese      Language of the menu [-japanese, with a kanji ROM]
    -sjis/-euc              Accepted, and without effect on this host
    -bmp/-ppm/-raw          Format of snapshots [-bmp]
    -swapdrv                Show drive 1 on the other side of the DISK page [off]
  ** MISC **
    -romdir <path>          Directory of the ROM images
    -diskdir <path>         Directory of the disk images
    -tapedir <path>         Directory of the tape images
    -snapdir <path>         Directory of the snapshots
    -statedir <path>        Directory of the state files
    -noconfig               Read no configuration file [off]
    -compatrom <file>       Take the ROMs from one combined image
    -resume                 Start from the standard state file
    -resumefile <file>      Start from this state file
    -record <file>          Record the keys and the mouse
    -playback <file>        Play a recording back
    -use_joy/-nouse_joy     Use the host's joystick / do not [-use_joy]
    -focus                  Pause while the window has no focus [off]
    -sleep/-nosleep         Wait by sleeping / by polling [-sleep]
  ** DEBUG **
    -help                   Print this text
    -verbose <bits>         Print diagnostics [0x00]
                            0x01 start-up  0x02 Z80   0x04 ports  0x08 PIO
                            0x10 FDC       0x20 wait  0x40 state  0x80 sound
    -timestop               Stop the calendar clock [off]
    -vsync <Hz>             VSYNC frequency, 10 to 240 [55.4]
    -diskimage <file>       Disk image file for drive 1
    -debug                  Let Ctrl+C and the menu enter the monitor [off]
    -monitor                Start in the monitor
    -fdcdebug               Print the sectors that are read and written [off]
)";

// Prints the variable's name inside ${} and does not look up its value, so the output is the same
// whatever the environment holds. With '/' as the separator, the call for the global file gives
// ${VELMORA_HOME}/velmora.ini after its label.
void print_place(const char* what, const char* variable, const char* name) {
    // The label is padded to 23 characters, which puts the path in the same column as the
    // descriptions in OPTIONS. The longest label, "State file of a disk", has 20; one of more than
    // 23 would not be cut but would push its path to the right.
    std::printf("    %-23s ${%s}%c%s\n", what, variable, HOST_PATHS.separator, name);
}

// The paths are fixed text, so they must be kept in step with the names that the program really
// uses for these files.
void print_configuration() {
    std::printf("Configuration:\n");
    print_place("Global file", "VELMORA_HOME", "velmora.ini");
    // DISK-IMAGE-FILENAME is printed as it stands, a placeholder for the name of the disk's file;
    // the same goes for the state file of a disk below.
    print_place("File of a disk", "VELMORA_INI_DIR", "DISK-IMAGE-FILENAME.ini");
    print_place("Keyboard file", "VELMORA_HOME", "keyconf.ini");
    print_place("State file", "VELMORA_STATE_DIR", "velmora.sta");
    print_place("State file of a disk", "VELMORA_STATE_DIR", "DISK-IMAGE-FILENAME.sta");
    // The five directories from here on are the ones that -romdir, -diskdir, -tapedir, -snapdir
    // and -statedir set; a path given with those options does not show up here.
    print_place("ROM directory", "VELMORA_HOME", "ROM");
    print_place("Disk directory", "VELMORA_HOME", "DISK");
    print_place("Tape directory", "VELMORA_HOME", "TAPE");
    print_place("Snapshot directory", "VELMORA_HOME", "SNAP");
    print_place("State directory", "VELMORA_HOME", "STATE");
    // The 32 is part of the text and follows no constant, so it has to be changed by hand if the
    // limit does.
    std::printf("    A disk image file holds at most 32 images.\n");
}

}  // namespace

// Called by option_show_help, which adds the sound options and then ends the process. program_name
// must have been set by then, or the usage line shows an empty name.
void option_print_help() {
    std::printf(USAGE, VELMORA_TITLE, program_name.c_str());
    // Goes to the same stream as the printf calls around it, which keeps the three parts in order.
    // fputs adds no line break; the one that ends OPTIONS puts the configuration on a line of its
    // own.
    std::fputs(OPTIONS, stdout);
    print_configuration();
}
