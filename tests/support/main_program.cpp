/*
 * Wraps Z80 code into a main ROM whose macros log bytes through IX, runs it, and copies the log
 * out of main RAM. A program counts as ended once it halts with interrupts off, so its body must
 * not do that earlier.
 */
#include "support/main_program.h"

#include <stdexcept>

#include "machine/main_board.h"
#include "machine/main_io.h"
#include "machine/memory.h"

namespace {

// The same address that PRELUDE loads into IX; change both together.
constexpr size_t LOG_START = 0x9000;

constexpr const char* PRELUDE = R"(
put     macro port, value
        ld a,value
        out (port),a
        endm
poke    macro address, value
        ld a,value
        ld (address),a
        endm
note    macro
        ld (ix+0),a
        inc ix
        endm
note_in macro port
        in a,(port)
        note
        endm
note_at macro address
        ld a,(address)
        note
        endm
vector  macro number, handler
        ld hl,handler
        ld (0BE00h+2*number),hl
        endm

        org 0
        ld sp,0C000h
        ld ix,9000h
        ld a,0BEh
        ld i,a
        im 2
)";

}  // namespace

std::string main_program(const std::string& body, const std::string& subroutines) {
    return PRELUDE + body + "\n di\n halt\n" + subroutines + "\n";
}

// IX points behind the last byte: after three notes it is 9003h and three bytes are copied.
byte_vector program_log() { return {main_ram.begin() + LOG_START, main_ram.begin() + main_cpu.ix}; }

byte_vector finish_program(test_emulator& emulator) {
    // A halt with interrupts on may just be the body waiting for one, hence the test of iff.
    if (!emulator.run_until([] { return main_cpu.halt && !main_cpu.iff; })) {
        throw std::runtime_error("the program did not end");
    }
    return program_log();
}

void write_ports(std::initializer_list<std::pair<uint8_t, uint8_t>> writes) {
    for (const auto& [port, value] : writes) main_io_out(port, value);
}
