// The monitor's "show" and "set".
#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>

#include "support/monitor_session.h"

namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Sends monitor commands to a running emulator and compares the text of its replies. Each test
// gets its own home directory and session, so a value set in one doesn't reach the next, while
// inside a test later replies rest on earlier commands. The tests of the hardware listings first
// bring the machine into a known state through out() and then read it back with "show". Extreme
// values are tried in separate processes, each fed a whole script.
class MonitorVariables : public testing::Test {
protected:
    // The order of the writes counts, since some ports take a series, such as 0x51 followed by
    // bytes to 0x50. The replies are dropped.
    void out(std::initializer_list<const char*> writes) {
        for (const char* write : writes) monitor.ask(std::string("out ") + write);
    }

    const temp_dir home;
    monitor_session monitor{home, {"-extram", "1", "-v2"}};
};

TEST_F(MonitorVariables, SetsEachTypeAndRefusesWhatDoesNotFit) {
    // The rows share one machine, so a "show" also proves what the "set" before it did. An integer
    // too wide for its variable loses its upper bits: 0x1F0 becomes F0H in ALU1_ctrl. A refused
    // value leaves the old one, as 7.9872 stands after four refusals. The number in
    // monitor_refusal is the place of the bad word: in "set cpu_clock_mhz 1 2" the surplus 2 is
    // word 4.
    monitor.expect({
        {"set boot_dipsw 0x1234", ""},
        {"set boot_dipsw", "  boot_dipsw              (boot:3031)     00001234H (4660)\n"},
        {"set boot_dipsw 1.5", ""},
        {"show boot_dipsw", "  boot_dipsw              (boot:3031)     00000000H (0)\n"},
        {"set ALU1_ctrl 0x1F0", ""},
        {"show ALU1_ctrl", "  ALU1_ctrl               (OUT:34)        000000F0H (240)\n"},
        {"set cpu_clock_mhz 7.9872", ""},
        {"set cpu_clock_mhz 1.5x", monitor_refusal(3)},
        {"set cpu_clock_mhz 1 2", monitor_refusal(4)},
        {"set cpu_clock_mhz nan", monitor_refusal(3)},
        {"set cpu_clock_mhz 0", monitor_refusal(3)},
        {"show cpu_clock_mhz", "  cpu_clock_mhz           (-clock)          7.9872\n"},
        {"set frameskip_rate 0", monitor_refusal(3)},
        {"set sound_prescaler 0.5", monitor_refusal(3)},
        {"set cpu_timing 7", monitor_refusal(3)},
        {"set menu_lang 5", monitor_refusal(3)},
        {"set function_f[3] 9999", monitor_refusal(3)},
        {"set volume 1", monitor_refusal(3)},
        {"set fm-mixer 101", monitor_refusal(3)},
        {"set rhythm-mixer 200", ""},
        {"set sound_board 1", "Sorry! This variable can't set value. \n"},
        {"set crtc 1", "Sorry! This variable can't set value. (palette,crtc,pio, and so on)\n"},
        {"show Boot_dipsw", monitor_refusal(2)},
        {"show main", monitor_refusal(2)},
        {"set main 1", monitor_refusal(3)},
    });
}

TEST_F(MonitorVariables, ListsGroupsAndTheWholeTable) {
    const std::string all = monitor.ask("show");
    EXPECT_EQ(monitor.ask("set"), all);
    EXPECT_THAT(all,
                AllOf(StartsWith(monitor.ask("set boot") + monitor.ask("set main") + "  Memory mapping\n"),
                      EndsWith(monitor.ask("set vol") + monitor.ask("set emu"))));
    EXPECT_THAT(monitor.ask("set main"), EndsWith("\n\n" + monitor.ask("set intr")));
    EXPECT_EQ(std::ranges::count(monitor.ask("set vol"), '\n'), 7);

    monitor_session with_sound(home, {"-sound"});
    with_sound.ask("set psg-mixer 33");
    EXPECT_THAT(with_sound.ask("set vol"),
                AllOf(HasSubstr("  psg-mixer               (-psgvol)       33\n"),
                      HasSubstr("\n\n  Following is mixing level of XTALO-sound-driver.\n")));
}

TEST_F(MonitorVariables, NoValueThatIsAcceptedSpoilsTheMachineOrItsState) {
    std::istringstream rows(monitor.ask("set boot") + monitor.ask("set main") + monitor.ask("set emu"));
    std::vector<std::string> names;
    // Reading with >> skips blank lines and indentation and takes the first word of a row, and
    // getline drops the rest. First words that name no variable are collected too.
    for (std::string name, rest; rows >> name && std::getline(rows, rest);) {
        if (!name.starts_with("verbose")) names.push_back(name);
    }
    for (const char* value : {"-2147483648", "-1", "0", "1", "3", "255", "1000", "2147483647"}) {
        std::string script;
        for (const std::string& name : names) script += "set " + name + " " + value + "\n";
        // The machine first runs with the odd values, then they go into a state file and come
        // back, and the reset and step have to work on what was loaded.
        script += "trace 3000\nstatesave\nbreak 0\nbreak sub 0\nstateload\nreset\nstep\n";
        const process_result result = run_velmora(home, {"-monitor", "-nowait", "-nosound"}, script);
        EXPECT_EQ(result.status, 0) << value << result.err;
        EXPECT_THAT(result.out, HasSubstr("stateload succsess")) << value;
    }
}

TEST_F(MonitorVariables, PressesKeys) {
    // After ~ each pair of hex digits, in either case, is one row of keys with its bits inverted:
    // 02 gives FDH and aB gives 54H. An odd digit, a letter beyond F or 34 digits, one pair more
    // than the 16 rows, spoils the whole command, so the later rows still hold FEH from the first
    // one.
    monitor.expect({
        {"set key 0xFE", "     key_scan[0..15] = 254\n"},
        {"set key ~012", "Invalid parameter ~012.\n"},
        {"set key ~010g", "Invalid parameter ~010g.\n"},
        {"set key ~" + std::string(34, '0'), "Invalid parameter ~" + std::string(34, '0') + ".\n"},
        {"set key 01ff", monitor_refusal(3)},
        {"set key ~02aB",
         "  key_scan[0]-[15]        (IN:00..0F)    FD 54 FE FE FE FE FE FE \n"
         "                                         FE FE FE FE FE FE FE FE \n"},
    });
}

TEST_F(MonitorVariables, ListsTheMemoryMap) {
    out({"0x31 0", "0x32 2", "0x71 0xFE", "0x70 0x12", "0xE2 0x10", "0xE3 3"});
    EXPECT_EQ(monitor.ask("show mem"),
              "  Memory mapping\n"
              "    Addr.       Read        Write               Bank-Status\n"
              "    0000-5FFF   MAIN ROM    EXT RAM             Ext. Ram Bank(0-4)  = 3\n"
              "    6000-7FFF   EXT ROM     EXT RAM             Ext. Rom Bank(0-3)  = 2\n"
              "    8000-83FF   WINDOW      WINDOW              Window offset       = 1200H\n"
              "    8400-BFFF   MAIN RAM    MAIN RAM            \n"
              "    C000-EFFF   MAIN RAM    MAIN RAM            JishoRom Bank(0-31) = 0\n"
              "    F000-FFFF   HIGH RAM    HIGH RAM            \n");
    // Ports 0x71 and 0x70 keep their values, yet the extension ROM and the window vanish from the
    // map once 0x31 holds 4.
    out({"0x31 4", "0xE2 0", "0x5D 0"});
    EXPECT_THAT(monitor.ask("show mem"),
                AllOf(HasSubstr("6000-7FFF   N ROM       MAIN_RAM "), HasSubstr("8000-83FF   MAIN RAM "),
                      HasSubstr("F000-FFFF   VRAM R      VRAM R ")));
}

TEST_F(MonitorVariables, ListsTheDisplayControllers) {
    out({"0x51 0", "0x50 0xCE", "0x50 0x98", "0x50 0x6F", "0x50 0x58", "0x50 0x53", "0x64 0xC8", "0x64 0xF3",
         "0x65 0xB7", "0x65 0x8B", "0x68 0xE4", "0x51 0x81", "0x50 10", "0x50 17", "0x32 0x20", "0x57 0x0B",
         "0x57 0x45"});
    // Some counts are stored less one or two: CEH has 78 in its lower seven bits for 80
    // characters, and 98H has 24 in its lower six for 25 lines. Port 0x64 takes the low byte
    // first, C8H then F3H for F3C8H. The 8BB7H sent to 0x65 splits into the upper bits 10 for a
    // read and the count 0BB7H.
    EXPECT_THAT(
        monitor.ask("show crtc"),
        AllOf(
            StartsWith("  CRTC & DMAC internal variable\n    CRTC active                           No\n"),
            HasSubstr("    Cursor position[X,Y]                  0AH(10) , 11H(17)\n"
                      "    Format[0] CEH  C-------:DMA mode       1 (character)\n"
                      "                   -HHHHHHH:chars/line    80\n"
                      "    Format[1] 98H  BB------:blink time     2 (x1)\n"
                      "                   --LLLLLL:lines/screen  25\n"
                      "    Format[2] 6FH  S-------:skip line      0 (normal)\n"
                      "                   -CC-----:cursor type    3 (blink, block)\n"
                      "                   ---RRRRR:lines/char    16\n"
                      "    Format[3] 58H  VVV-----:v wide(line)   3 (400line, 25row)\n"
                      "                   ---ZZZZZ:h wide(char)  26 (400line)\n"
                      "    Format[4] 53H  TTT-----:attr type      2 (color, sepatare, o)\n"
                      "                   ---AAAAA:attr size     20\n"
                      "    DMAC addr/cntr/mode   Ch.0 "),
            HasSubstr(" Ch.2            F3C8H .. +0BB7H, Read\n"),
            EndsWith(
                " Mode            E4 (11100100)\n    text_display                          TEXT_DISABLE\n")));
    // Bit 6 tells the two palette bytes apart: 0BH holds 1 for red and 3 for blue, and 45H holds 5
    // for green.
    EXPECT_THAT(monitor.ask("show palette"),
                HasSubstr("\n      [      *Analog*]    (OUT:57)       G:R:B = 5:1:3\n"));
}

TEST_F(MonitorVariables, DrawsThePio) {
    out({"0xFF 0x91", "0xFD 0x5A"});
    const std::string drawing = monitor.ask("show pio");
    EXPECT_EQ(std::ranges::count(drawing, '\n'), 16);
    EXPECT_THAT(drawing, HasSubstr("  pio_AB[0][1].type     W    ___/  \\___  W   pio_AB[1][1].type\n"
                                   "              .exist    *                -               .exist\n"
                                   "              .data     5AH              00H             .data\n"));
}

}  // namespace
