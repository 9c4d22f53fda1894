// Arbitrary programs on both CPUs, with each sound board and engine. Random bytes seldom reach a port, so
// the programs are compiled from steps, one of which is a run of raw machine code.
//
// Input: a byte for each group of options and one for the run, then the parts: the main CPU's steps, the
// disk unit's steps, and the host's events.
#include "cpu_driver.h"
#include "fuzz/machine.h"
#include "fuzz/sounds.h"
#include "machine/memory.h"
#include "support/disk_image.h"
#include "support/files.h"
#include "support/paths.h"

namespace {

constexpr int FRAMES = 2;
// Both programs are cut to this length before they are copied, so each memory bank that receives
// one must have at least this much room.
constexpr size_t CODE_LIMIT = 0x4000;

// One byte of the input picks an entry from each group, modulo the size of the group. The sound
// boards must stay first and in this order, since fuzz_prepare picks them by index: 1 is "-sd2",
// and 3 is "-sd2" with "-kelda".
const std::vector<fuzz_words> OPTION_GROUPS[] = {
    {{"-sd"}, {"-sd2"}, {"-sd", "-kelda"}, {"-sd2", "-kelda"}},
    {{"-setver", "8"}, {"-setver", "4"}, {"-setver", "3"}, {"-setver", "9", "-n"}, {"-v1s", "-8mhz"}},
    {{"-cpu", "0"}, {"-cpu", "1"}, {"-cpu", "2", "-cpu2us", "20"}},
    {{}, {"-extram", "1", "-jisho"}, {"-pcg", "-mem_wait"}, {"-hsbasic"}, {"-verbose", "255", "-fdcdebug"}},
    {{"-half", "-nointerp"}, {"-half"}, {"-full"}, {"-skipline"}, {"-interlace", "-digital"}, {"-double"}},
    {{},
     {"-fdc_wait"},
     {"-ro", "-exchange"},
     {"-cmt_poll", "-mouse"},
     {"-cmt_speed", "60000", "-joystick"},
     {"-boost", "2", "-joymouse"},
     {"-timestop", "-samplefreq", "48000"},
     {"-soundclock", "400"}},
};

// Bits of the run byte: start with the sub CPU, end the programs with a jump back to their start,
// save and reload the state and run one frame more, and run twice as many frames.
enum : uint8_t { RUN_SUB_FIRST = 0x01, RUN_AGAIN = 0x02, RUN_RELOADED = 0x04, RUN_LONG = 0x08 };

// These values are the format of the input: step_code takes a byte modulo STEP_COUNT, which is 11,
// so 12 means IN. Reordering them changes the meaning of every saved input.
enum : uint8_t { OUT, IN, SOUND, SOUND_2, POKE, PEEK, COPY, OUT_RUN, IN_RUN, DELAY, CODE, STEP_COUNT };

// The instructions that the steps are made of.
constexpr uint8_t LD_BC = 0x01, LD_B = 0x06, DJNZ = 0x10, LD_DE = 0x11, JR = 0x18, LD_HL = 0x21;
constexpr uint8_t STORE_A = 0x32, LOAD_A = 0x3A, LD_A = 0x3E, RST_0 = 0xC7, OUT_A = 0xD3, IN_A = 0xDB;
constexpr uint8_t EXTENDED = 0xED, LDIR = 0xB0, INIR = 0xB2, TO_ITSELF = 0xFE;

// LD A,value and OUT (port),A: out_code(0x51, 0x20) gives 3E 20 D3 51. The program's A register is
// lost.
byte_vector out_code(uint8_t port, uint8_t value) { return {LD_A, value, OUT_A, port}; }

/// Through both of the places where the board may answer.
byte_vector sound_code(uint8_t port, uint8_t other_port, fuzz_input& steps) {
    const uint8_t reg = steps.byte();
    const uint8_t value = steps.byte();
    return fuzz_join({out_code(port, reg), out_code(port + 1, value), out_code(other_port, reg),
                      out_code(other_port + 1, value)});
}

byte_vector out_run_code(fuzz_input& steps) {
    const uint8_t port = steps.byte();
    byte_vector code;
    // From 0 to 15 values, all sent to the same port. Each gets its own four bytes of code.
    for (const uint8_t value : steps.take(steps.below(16))) code = fuzz_join({code, out_code(port, value)});
    return code;
}

// Compiles one step from the front of `steps`. Operands beyond the end read as zero, so a step
// that a mutation has cut short still compiles. At least the byte for the kind is used up, which
// is what ends the loop in `compile`.
byte_vector step_code(fuzz_input& steps) {
    const auto next = [&steps] { return steps.byte(); };
    switch (steps.below(STEP_COUNT)) {
        case OUT: {
            // Read into a variable first, because C++ leaves the order of function arguments open.
            // The braced lists below need no such care, as they are evaluated from left to right.
            const uint8_t port = next();
            return out_code(port, next());
        }
        case IN: return {IN_A, next()};
        case SOUND: return sound_code(0x44, 0xA8, steps);
        case SOUND_2: return sound_code(0x46, 0xAC, steps);
        // The value comes first, then the address with its low byte in front: POKE, 1, 0x00, 0x70
        // stores 1 at 0x7000.
        case POKE: return {LD_A, next(), STORE_A, next(), next()};
        case PEEK: return {LOAD_A, next(), next()};
        // Source, destination, and the low byte of the length. The high byte is fixed at 1, so a
        // copy moves 256 to 511 bytes.
        case COPY: return {LD_HL, next(), next(), LD_DE, next(), next(), LD_BC, next(), 1, EXTENDED, LDIR};
        case OUT_RUN: return out_run_code(steps);
        // The operands fill C with the port and B with the count, and INIR stores what it reads
        // from 0x9000 on. IN_RUN, 0xFB, 7 reads seven bytes from port 0xFB; a count of 0 means
        // 256.
        case IN_RUN: return {LD_HL, 0x00, 0x90, LD_BC, next(), next(), EXTENDED, INIR};
        // The offset 0xFE is -2, back to the DJNZ itself, which repeats until B is zero. Starting
        // from 0 gives 256 turns, the longest delay.
        case DELAY: return {LD_B, next(), DJNZ, TO_ITSELF};
        default: return fuzz_bytes(fuzz_text(steps.take(next())));
    }
}

byte_vector compile(fuzz_input steps, bool again) {
    byte_vector code;
    while (!steps.empty()) {
        const byte_vector step = step_code(steps);
        code.insert(code.end(), step.begin(), step.end());
    }
    // RST 0 calls address 0, where the program was copied to, and so starts it over. Otherwise JR
    // jumps to itself, and the CPU stays there instead of running into the memory behind the
    // program.
    code = fuzz_join({code, again ? byte_vector{RST_0} : byte_vector{JR, TO_ITSELF}});
    code.resize(std::min(code.size(), CODE_LIMIT));
    return code;
}

// Wraps machine code in CODE steps, so that step_code gives the same bytes back. The length of a
// step is a single byte, hence the pieces: 500 bytes become one of 255 and one of 245.
byte_vector raw_steps(fuzz_input code) {
    byte_vector steps;
    while (!code.empty()) {
        const byte_vector piece = fuzz_bytes(fuzz_text(code.take(UINT8_MAX)));
        steps = fuzz_join({steps, {CODE, static_cast<uint8_t>(piece.size())}, piece});
    }
    return steps;
}

byte_vector demo_steps(const std::string& rom) {
    byte_vector code = read_file(build_path("firmware/" + rom));
    code.resize(std::min(code.size(), CODE_LIMIT / 4));
    return raw_steps(fuzz_input(code));
}

/// Sixteen ports or registers from `first` on.
byte_vector sweep(uint8_t step, int first, uint8_t read_port = 0) {
    byte_vector steps;
    // Writes to each target and then reads: with OUT from the port just written, otherwise from
    // `read_port`. sweep(OUT, 0x50) covers ports 0x50 to 0x5F.
    for (uint8_t target = first; const uint8_t value : disk_pattern(16, first)) {
        steps.insert(steps.end(), {step, target, value, IN, step == OUT ? target : read_port});
        ++target;
    }
    return steps;
}

byte_vector sound_steps(uint32_t seed) {
    byte_vector steps;
    for (const auto& [second_bank, reg, value] : fuzz_sound_writes(seed)) {
        steps.insert(steps.end(), {second_bank ? SOUND_2 : SOUND, reg, value});
    }
    return steps;
}

/// Random traffic at the ports of one device, and in the graphic memory.
byte_vector traffic(const byte_vector& ports) {
    byte_vector steps;
    // The first port seeds the pattern, so that the devices get different traffic.
    const byte_vector random = disk_pattern(200, ports[0]);
    for (fuzz_input bytes(random); !bytes.empty();) {
        steps.insert(steps.end(), {OUT, bytes.pick(ports), bytes.byte(), IN, bytes.pick(ports)});
        // In about one round of four, a read and a write at 0xC000 join the port traffic.
        if (bytes.below(4) == 0) steps.insert(steps.end(), {PEEK, 0, 0xC0, POKE, bytes.byte(), 0, 0xC0});
    }
    return steps;
}

const byte_vector DEVICE_PORTS[] = {
    {0x10, 0x40}, {0x50, 0x51}, {0x34, 0x35, 0x32}, {0x21, 0x20, 0x30}, {0x46, 0x47}};

// clang-format off
const byte_vector DEVICE_STEPS[] = {
    // The sound timers and every interrupt: LD SP,0; IM 2; EI; HALT
    {SOUND, 0x24, 0xF0, SOUND, 0x26, 0xF8, SOUND, 0x27, 0xBF, OUT, 0x32, 0x00, OUT, 0xE6, 0x07,
     OUT, 0xE4, 0xFF, CODE, 7, 0x31, 0x00, 0x00, 0xED, 0x5E, 0xFB, 0x76},
    // The text screen
    {OUT, 0x51, 0x00, OUT_RUN, 0x50, 5, 0xCE, 0x98, 0x6F, 0x58, 0x53, OUT_RUN, 0x64, 2, 0xC8, 0xF3,
     OUT_RUN, 0x65, 2, 0xB7, 0x8B, OUT, 0x68, 0xE4, OUT, 0x51, 0x43, OUT, 0x51, 0x20, OUT, 0x51, 0x81,
     OUT_RUN, 0x50, 2, 3, 4, COPY, 0x00, 0x00, 0xC8, 0xF3, 0xFF},
    // The graphics, by plane and through the ALU
    {OUT, 0x31, 0x19, OUT, 0x5C, 0, COPY, 0x00, 0x00, 0x00, 0xC0, 0x40, OUT, 0x32, 0x60, OUT, 0x34, 0x25,
     OUT, 0x35, 0x93, PEEK, 0x00, 0xC0, POKE, 0x55, 0x80, 0xFE},
    // The tape, then the serial line
    {OUT, 0x30, 0x18, OUT_RUN, 0x21, 2, 0xCE, 0x15, DELAY, 0, IN_RUN, 0x21, 4, IN, 0x20, OUT, 0x20, 0x41,
     OUT, 0x00, 0, OUT, 0x6F, 0x08, OUT, 0x30, 0x20, OUT, 0x20, 0x13},
    // The calendar, the printer and the mouse
    {OUT, 0x10, 0x03, OUT_RUN, 0x40, 6, 0x02, 0x00, 0x04, 0x41, 0x00, 0x40, IN, 0x40, OUT, 0x10, 0x02,
     OUT_RUN, 0x40, 2, 0x02, 0x00, OUT, 0x44, 0x0E, IN, 0x45},
    // The banks
    {OUT, 0xE2, 0x10, OUT, 0xE3, 0x01, POKE, 1, 0x00, 0x70, OUT, 0x70, 0xFF, POKE, 1, 0xFF, 0x83,
     OUT, 0xF1, 0, PEEK, 0x00, 0xC0, OUT, 0x71, 0xFE, PEEK, 0x00, 0x60, OUT, 0x31, 0x02},
};

const byte_vector DISK_STEPS[] = {
    {OUT_RUN, 0xFB, 2, 0x4A, 0, CODE, 2, 0xFB, 0x76, IN_RUN, 0xFB, 7},  // EI; HALT
    {OUT_RUN, 0xFB, 9, 0x46, 0, 0, 0, 1, 1, 16, 14, 0xFF, DELAY, 0, IN_RUN, 0xFB, 99, IN, 0xF8, DELAY, 0,
     IN_RUN, 0xFB, 7},
    {OUT_RUN, 0xFB, 9, 0x45, 0, 0, 0, 1, 1, 16, 14, 0xFF, DELAY, 0, OUT_RUN, 0xFB, 3, 1, 2, 3, IN, 0xF8},
    {OUT_RUN, 0xFB, 3, 0x0F, 0, 1, DELAY, 0, OUT, 0xFB, 0x08, IN_RUN, 0xFB, 2, IN_RUN, 0xFE, 4},
};
// clang-format on

}  // namespace

fuzz_corpus fuzz_prepare() {
    fuzz_machine_prepare();
    fuzz_write_drums();
    write_file("serial.txt", "line\r\n");

    fuzz_corpus corpus;
    const auto add = [&corpus](uint8_t sound, uint8_t run, const byte_vector& main, const byte_vector& sub) {
        // One choice for each option group after the first two, which are set by `sound` and 0.
        // The number of seeds so far varies the pattern, so the other options change from seed to
        // seed. No events are added, and fuzz_run reads none.
        const byte_vector others = disk_pattern(std::size(OPTION_GROUPS) - 2, corpus.seeds.size());
        corpus.seeds.push_back(fuzz_join({{sound, 0}, others, {run}, fuzz_part(main), fuzz_part(sub)}));
    };
    for (uint8_t sound = 0; sound < OPTION_GROUPS[0].size(); ++sound) {
        for (int source = 0; source < 4; ++source) add(sound, RUN_RELOADED, sound_steps(source), {});
    }
    for (const byte_vector& steps : DEVICE_STEPS) {
        for (const uint8_t sound : {0, 3}) add(sound, 0, steps, {});
    }
    for (const byte_vector& ports : DEVICE_PORTS) add(1, RUN_RELOADED, traffic(ports), {});
    for (int first = 0; first < 0x100; first += 16) {
        // Alternates with each block of sixteen: the sweep from 0x00 gets entry 3 and the one from
        // 0x10 gets entry 1.
        const uint8_t board_ii = first & 0x10 ? 1 : 3;
        add(board_ii, RUN_AGAIN, sweep(OUT, first), {});
        add(board_ii, 0, fuzz_join({sound_steps(0), sweep(SOUND, first, 0x45), sweep(SOUND_2, first, 0x47)}),
            {});
    }
    for (const byte_vector& steps : DISK_STEPS) {
        // The sub CPU goes first with the disk steps, while the main CPU only reads four bytes
        // from port 0xFE.
        add(0, RUN_SUB_FIRST | RUN_RELOADED, {IN_RUN, 0xFE, 4}, steps);
    }
    add(0, RUN_SUB_FIRST, {}, sweep(OUT, 0xF0));
    add(1, RUN_LONG, demo_steps("N88.ROM"), demo_steps("N88SUB.ROM"));
    add(1, RUN_AGAIN, raw_steps(fuzz_input(disk_pattern(500, 1))),
        raw_steps(fuzz_input(disk_pattern(500, 2))));
    return corpus;
}

void fuzz_run(fuzz_input input) {
    fuzz_words arguments{"game.d88",    "-tapeload",   "tape.cmt",   "-tapesave",  "saved.cmt",
                         "-serialin",   "serial.txt",  "-serialout", "serial.out", "-printer",
                         "printer.out", "-samplefreq", "8000"};
    for (const auto& group : OPTION_GROUPS) {
        const fuzz_words& options = input.pick(group);
        // Appended after the fixed arguments, in the order of the groups.
        arguments.insert(arguments.end(), options.begin(), options.end());
    }
    const uint8_t run = input.byte();
    const fuzz_machine machine(arguments);
    // Unlike free text, every combination of these groups has to be accepted, so a machine that
    // does not start is a finding.
    fuzz_require(machine.started());

    // The program goes on when it switches its own ROM away.
    const byte_vector code = compile(fuzz_input(input.part()), run & RUN_AGAIN);
    for (uint8_t* bank : {main_rom.data(), n_basic_rom.data(), main_ram.data()}) {
        std::ranges::copy(code, bank);
    }
    std::ranges::copy(compile(fuzz_input(input.part()), run & RUN_AGAIN), sub_memory.begin());
    select_main_cpu = !(run & RUN_SUB_FIRST);

    // All that remains after the two programs is events, with no part end needed. They are queued
    // before the run, so that its first frame can take them.
    fuzz_queue_events(input);
    fuzz_run_frames(run & RUN_LONG ? 2 * FRAMES : FRAMES);
    if (run & RUN_RELOADED) {
        fuzz_reload_state();
        // One more frame, so that the machine has to go on from the state it has just loaded.
        fuzz_run_frames(1);
    }
}
