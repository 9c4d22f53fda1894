// The command line, both configuration files and keyconf.ini, and then the emulator that they describe.
//
// Input, in parts: the command line with a word on each line, velmora.ini, the disk's game.ini,
// keyconf.ini, the host's events, and a file "input" for the options to name.
#include <sstream>

#include "emu.h"
#include "fuzz/machine.h"
#include "option_table.h"
#include "support/disk_image.h"
#include "support/files.h"
#include "text.h"

namespace {

// One option with its argument on each line. The seeds use it once as velmora.ini and once as
// game.ini, so that both files are seen to set sound options.
constexpr const char* SOUND_OPTIONS =
    "-sound\n-close\n-kelda\n-volume -3\n-fmvol 50\n-psgvol 0\n-beepvol 100\n-rhythmvol 200\n-adpcmvol 9\n"
    "-samplefreq 48000\n-sdlbufsize 32\n-sdlbufnum 1\n";

constexpr const char* KEYCONF =
    "# keys\n[SDL] x11\nSDLK_a KEY88_b\n[SDL] dummy\nSDLK_SPACE KEY88_RETURN KEY88_KP_5\n<49> 0x41\n"
    "SDLK_F3 KEY88_F12\nSDLK_WORLD_95 255\n\"SDLK_KP0\" KEY88_SYS_STATUS\n[OTHER]\n[SDL]\n";

/// "-help" does, however it is quoted.
bool ends_the_process(byte_view options) {
    std::string text = fuzz_text(options);
    // Quotes and backslashes go first, so that -he"lp and -h\elp are both found. The search is for
    // a substring and refuses too much rather than too little: "-helpful" is turned away as well.
    std::erase_if(text, [](char c) { return c == '"' || c == '\\'; });
    return text.find("-help") != std::string::npos;
}

fuzz_words lines_of(byte_view text) {
    fuzz_words lines;
    std::istringstream stream(fuzz_text(text));
    // Through c_str, a line ends at its first zero byte, as a word of a real command line would.
    for (std::string line; std::getline(stream, line);) lines.emplace_back(line.c_str());
    return lines;
}

// For a number, `highest` chooses between the ends of the row's range: val1 of 0 and val2 of 9
// give " 0" or " 9". For other arguments it chooses between a file name and the name of a key.
std::string option_line(const option_row& row, bool highest) {
    const std::string name = "-" + std::string(row.name);
    if (!row.takes_argument) return name + "\n";
    if (row.kind == OPTION_INT || row.kind == OPTION_DOUBLE) {
        return name + text_format(" %.9g\n", double{highest ? row.val2 : row.val1});
    }
    return name + (highest ? " input\n" : " KEY88_SPACE\n");
}

byte_vector seed(std::string command_line, const std::string& global, const std::string& local) {
    std::ranges::replace(command_line, ' ', '\n');
    // The parts must stand in the order in which fuzz_run reads them. The 24 bytes of events make
    // eight, at three bytes each, and the last piece, which has no part end, becomes the file
    // "input".
    return fuzz_join({fuzz_part(fuzz_bytes(command_line)), fuzz_part(fuzz_bytes(global)),
                      fuzz_part(fuzz_bytes(local)), fuzz_part(fuzz_bytes(KEYCONF)),
                      fuzz_part(disk_pattern(24, global.size())), disk_pattern(72, local.size())});
}

/// Each hot key, with the events that press and release it.
void add_hot_keys(fuzz_corpus& corpus) {
    for (const std::string action :
         {"FRATE-UP", "FRATE-DOWN", "VOLUME-UP",  "VOLUME-DOWN", "PAUSE",       "RESIZE",
          "NOWAIT",   "SPEED-UP",   "SPEED-DOWN", "FULLSCREEN",  "IMAGE-NEXT1", "IMAGE-PREV2",
          "NUMLOCK",  "RESET",      "KANA",       "ROMAJI",      "CAPS",        "SNAPSHOT",
          "STATUS",   "MENU",       "MAX-SPEED",  "MAX-CLOCK",   "MAX-BOOST"}) {
        // Three events for take_event: type 0 is a key press and type 2 a release, and 0x1A, 1
        // reads as 0x011A, which is SDLK_F1. The last one presses the letter.
        const byte_vector f1_then_a{0, 0x1A, 1, 2, 0x1A, 1, 0, 'a', 0};
        corpus.seeds.push_back(fuzz_join({fuzz_part(fuzz_bytes("game.d88\n-f1\n" + action)), fuzz_part({}),
                                          fuzz_part({}), fuzz_part({}), f1_then_a}));
    }
}

}  // namespace

fuzz_corpus fuzz_prepare() {
    fuzz_machine_prepare();
    fuzz_corpus corpus{{seed("game.d88 2 1 -keyboard 0", SOUND_OPTIONS, "-diskdir \"a \"\"b\\ # c\n"),
                        seed("-verbose 1 -keyboard 0 game.d88 input 33", "-v2 x y\n", SOUND_OPTIONS)}};
    add_hot_keys(corpus);

    std::string lines[2];
    for (int count = 0; const option_row& row : option_table()) {
        // An input with this option would be turned away by ends_the_process.
        if (row.name == "help") continue;
        corpus.words.push_back(option_line(row, true));
        for (const bool highest : {false, true}) lines[highest] += option_line(row, highest);
        // Eight rows make a group, which gives two seeds: the low values on the command line, then
        // the low ones in velmora.ini against the high ones in game.ini.
        if (++count % 8 != 0) continue;
        corpus.seeds.push_back(seed(lines[0], "", ""));
        corpus.seeds.push_back(seed("game.d88", lines[0], lines[1]));
        lines[0] = lines[1] = "";
    }
    return corpus;
}

void fuzz_run(fuzz_input input) {
    const byte_view command_line = input.part();
    const byte_view global = input.part();
    const byte_view local = input.part();
    // Checked in all three texts before a file is written or a machine started, as an option in a
    // configuration file counts like one on the command line.
    if (ends_the_process(command_line) || ends_the_process(global) || ends_the_process(local)) return;
    write_file("velmora.ini", global);
    write_file("game.ini", local);
    write_file("keyconf.ini", input.part());
    const fuzz_input events(input.part());
    write_file("input", input.rest());

    fuzz_words arguments{"-half"};
    std::ranges::copy(lines_of(command_line), std::back_inserter(arguments));
    const fuzz_machine machine(arguments);
    // Refused options are an ordinary result here, not a finding.
    if (!machine.started()) return;
    // Noted now, because fuzz_run_frames overwrites the request.
    const bool in_menu = emu_get_request() == MODE_MENU;
    fuzz_queue_events(events);
    fuzz_run_frames(2);
    if (in_menu || emu_get_request() == MODE_MENU) fuzz_visit_menu();
    fuzz_reload_state();
}
