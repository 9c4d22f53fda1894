// A font file, as an XBM picture or a ROM image, for the monitor's "loadfont".
//
// Input: the format, the font to replace, and the file.
#include "fuzz/machine.h"
#include "monitor/monitor.h"
#include "support/files.h"
#include "text.h"

namespace {

constexpr int FORMATS = 3;
constexpr int FONTS = 4;

/// As short as a whole picture can be, so that more of the mutations hit its head.
std::string terse_picture() {
    std::string text = "#define a 128\n#define b 128\nc[]={0x7f,017,-1";
    for (int value = 3; value < 2048; ++value) text += ",1";
    return text + "}";
}

}  // namespace

fuzz_corpus fuzz_prepare() {
    fuzz_machine_prepare();
    static const fuzz_machine machine({"-nosound", "-half", "-nointerp"});

    fuzz_corpus corpus{{}, {"#define ", "0x", "99999999999999999999", "/* */"}};
    for (uint8_t format = 0; format < FORMATS; ++format) {
        monitor_run_line(text_format("savefont input %d 1", format));
        corpus.seeds.push_back(fuzz_join({{format, format}, read_file("input")}));
    }
    for (const size_t size : {std::string::npos, size_t{60}}) {
        corpus.seeds.push_back(fuzz_join({{1, 3}, fuzz_bytes(terse_picture().substr(0, size))}));
    }
    return corpus;
}

void fuzz_run(fuzz_input input) {
    const int format = input.below(FORMATS);
    const int font = input.below(FONTS);
    write_file("input", input.rest());
    monitor_run_line(text_format("loadfont input %d %d", format, font));
}
