// Lines for the monitor. Those that ask for the machine to run get a frame.
//
// Input: a part with the lines, and a file "input" for them to name.
#include <sstream>

#include "emu.h"
#include "fuzz/machine.h"
#include "monitor/argument.h"
#include "monitor/monitor.h"
#include "monitor/variable_table.h"
#include "support/files.h"
#include "text.h"

namespace {

// No entry of SCRIPTS has more lines than this; the rest of a longer one would not be run.
constexpr int LINE_COUNT_LIMIT = 16;
constexpr size_t LINE_LIMIT = 255;
// In lines for "disasm": "#1024" still passes is_bounded and "#1025" does not.
constexpr int LISTING_LIMIT = 0x400;

// Each script serves twice in fuzz_prepare: whole, as the first part of a seed, and split into
// words for the dictionary. "input" in them names the file that follows the script in the same
// seed.
constexpr const char* SCRIPTS[] = {
    "help\n? dump\ngo ?\nmisc\nredraw\nresize\nresize half\nresize window\nnonsense",
    "trace #20\nt change\nt\nstep call jp rep\ns\nS\ng\nreg\nreg all\nreg sub hl' 0x1234\nreg im 2",
    "break main pc 0x10 #2\nbreak sub in 0xfe #3\nbreak out 0x51 #4\nbreak\ngo\ngo\nbreak clear #0",
    "break read 0\nbreak write 0xf3c8 #5\nbreak sub write 0x7ffe\ngo\ngo\ngo",
    "fbreak read 1 0 1 #1\nfbreak diag 2 3\nfbreak\ngo\ngo\nfbreak clear #1",
    "read rom 5\nwrite b 0xc000 255\ndump sub 0x4000 #32\ndump\ndumpext ext1 #1 0x7ff0 0x7fff\ndump pcg 0",
    "fill high 0xf000 #16 1\nmove n 0 0x20 g 0xc000\nsearch 0x21 ext2 0x6000 0x6100\nsearch\nfill r 0 9 9",
    "in 0x40\nin sub 0xfa\nout 0x31 2\nout sub 0xfb 8\nreset v1h 0x391a\nreset n\ngo",
    "savemem out ram 0 #100\nloadmem out main 0x8000\nloadmem input ext0 0x6000 0x6003",
    "disasm\ndisasm sub 0 #5\ndisasm main #\ndisasm #\ntextscr\ntextscr .\nsnapshot\nmenu",
    "show\nshow crtc\nset cpu_timing 2\nset cpu_clock_mhz 1.5\ngo",
    "set key ~0180\nset fm-mixer 50\nset volume -3\ngo",
    "out 0x35 0x80\nshow mem\nread high 0xf000\nwrite main 0xf000 1\nset frameskip_rate 2\nset sys_ctrl 1",
    "drive\ndrive show\ndrive empty 1\ndrive set 2 - 1\ndrive eject\ndrive set 1 game.d88 2\ngo",
    "file show game.d88\nfile protect game.d88 1\nfile unprotect game.d88 1",
    "file rename game.d88 2 NAME\nfile unformat game.d88 2",
    "file create new.d88\nfile format new.d88 1\nfile show input",
    "statesave out\nstateload out\nstateload input\nstatesave\nstateload\ngo",
    "savefont out 1 0\nloadfont out 2 1\nsavefont out 0 3\nloadfont input 0 2",
    "tapeload tape.cmt\ntapesave out\nprinter out2\nserialin input\nserialout out3\ntapeload -\nprinter -",
    "loadbas input binary\nsavebas out binary\nsavebas out ascii",
    // The ROM's tokenizer and lister, as mere runs of NOPs.
    "fill rom 0x400 0x2000 0\nloadbas input ascii\nloadbas input binary\nsavebas\nsavebas out",
    "reset n\nfill n 0x3c00 0x5800 0\nloadbas input\nloadbas input binary\nsavebas",
};

// Paired with every script, so that the ascii and the binary form of "loadbas input" each meet a
// text listing and a file of raw bytes.
const byte_vector BASIC_FILES[] = {fuzz_bytes("10 PRINT\r\n20 END\r\n"), {0xFF, 7, 0, 10, 0, 0x81, 0, 0, 0}};

/// A wish to quit cannot be taken back, and a disassembly is as long as the user likes.
bool is_bounded(const std::string& line) {
    // Judged by the monitor's own tokens, so that spacing and the like cannot hide the command
    // word from the test below. An empty line has no first word to look at, and passes.
    const fuzz_words& words = monitor_tokenize(line);
    if (words.empty()) return true;
    const auto is_long = [](const std::string& word) {
        return word.starts_with('#') && text_parse_int(word.substr(1)) > LISTING_LIMIT;
    };
    return words[0] != "quit" && words[0] != "q" &&
           !(words[0] == "disasm" && std::ranges::any_of(words, is_long));
}

}  // namespace

fuzz_corpus fuzz_prepare() {
    fuzz_machine_prepare();
    fuzz_corpus corpus{{},
                       {" -1", " 0xffff", " 0x7fffffff", " -2147483648", " #65536", " 1e9", " nan", " ../"}};
    for (const std::string script : SCRIPTS) {
        for (const byte_vector& file : BASIC_FILES) {
            corpus.seeds.push_back(fuzz_join({fuzz_part(fuzz_bytes(script)), file}));
        }
        std::istringstream words(script);
        // The leading space keeps an inserted word apart from what stands before it, so that it
        // becomes an argument of its own.
        for (std::string word; words >> word;) corpus.words.push_back(" " + word);
    }
    for (const monitor_variable& variable : monitor_var_table()) {
        // Without a range there are no extremes to try.
        if (!variable.range) continue;
        for (const double value : {variable.range->min, variable.range->max}) {
            // Newlines on both sides make this a line of its own even when a mutation inserts it
            // in the middle of another.
            corpus.words.push_back(text_format("\nset %s %.9g\n", variable.name, value));
        }
    }
    return corpus;
}

void fuzz_run(fuzz_input input) {
    std::istringstream lines(fuzz_text(input.part()));
    // Written before any line runs, since the lines may name it.
    write_file("input", input.rest());
    const fuzz_machine machine({"-half", "-sd2", "-samplefreq", "8000", "-extram", "1", "game.d88"});

    std::string line;
    for (int count = 0; count < LINE_COUNT_LIMIT && std::getline(lines, line); ++count) {
        // Cut before is_bounded looks at it, so that the line which is tested is exactly the line
        // which is run.
        line.resize(std::min(line.size(), LINE_LIMIT));
        // Replaces whatever the line before has requested, so that a request seen below comes from
        // this line.
        emu_request_mode(MODE_MONITOR);
        if (is_bounded(line)) monitor_run_line(line);
        if (emu_get_request() == MODE_MENU) fuzz_visit_menu();
        // Does nothing unless the line has left a request to run. The budget is a single frame, so
        // sixteen "go" lines cost sixteen frames at most.
        fuzz_run_request(1);
    }
    // Whatever the lines did to the machine, its state must load again once it has been saved.
    fuzz_reload_state();
}
