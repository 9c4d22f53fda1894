// A tape image, read through the USART and by the direct load. The serial line gets the same bytes.
//
// Input: four bytes of settings, a part with the steps, and the file.
#include "fuzz/machine.h"
#include "machine/cmt.h"
#include "machine/main_io.h"
#include "machine/sio.h"
#include "media.h"
#include "run.h"
#include "support/files.h"
#include "support/main_program.h"

namespace {

constexpr int STEP_LIMIT = 64;

enum : uint8_t { RECEIVE, POLL, OUT, REWIND, RESUME, STEP_COUNT };

constexpr uint8_t PORTS[] = {0x00, 0x20, 0x21, 0x30, 0x6F};

// Reads both USART ports once per character. With by_clock the receive clock ticks before each
// pair of reads; without it the program polls on its own. Zero characters do nothing.
void receive(int characters, bool by_clock) {
    for (; characters > 0; --characters) {
        if (by_clock) static_cast<void>(sio_receive_tick());
        main_io_in(0x21);
        main_io_in(0x20);
    }
}

void take_step(fuzz_input& steps) {
    switch (steps.below(STEP_COUNT)) {
        case RECEIVE: return receive(steps.byte(), true);
        case POLL: return receive(steps.byte(), false);
        case OUT: {
            const uint8_t port = steps.pick(PORTS);
            return main_io_out(port, steps.byte());
        }
        case REWIND: return static_cast<void>(media_rewind_tapeload());
        // Stands for RESUME, the only step left. The preparation has to come before the devices
        // are opened again.
        default: cmt_prepare_resume(); return media_open_devices();
    }
}

// A tag is its id and the length of its body, two bytes each with the low one first. The length
// leaves out these four bytes.
byte_vector t88_tag(uint16_t id, const byte_vector& body) {
    byte_vector head;
    append_le(head, id, 2);
    append_le(head, body.size(), 2);
    return fuzz_join({head, body});
}

byte_vector t88_image(const byte_vector& data) {
    const byte_vector silence{0, 0, 0, 0, 0x40, 0, 0, 0};
    // Twelve zero bytes stand before the data, so the 12 bytes of machine_code make a body of 24.
    const byte_vector data_tag = t88_tag(0x0101, fuzz_join({byte_vector(12), data}));
    return fuzz_join({fuzz_bytes("PC-8801 Tape Image(T88)"),
                      {0},
                      t88_tag(0x0001, {0, 1}),
                      t88_tag(0x0100, silence),
                      t88_tag(0x0102, silence),
                      data_tag,
                      t88_tag(0x0103, silence),
                      data_tag,
                      t88_tag(0, {})});
}

}  // namespace

fuzz_corpus fuzz_prepare() {
    fuzz_machine_prepare();
    // Static, so that it outlives this function: fuzz_run creates no machine of its own and only
    // resets this one.
    static const fuzz_machine machine({"-nosound", "-v2", "-setver", "8", "-verbose", "1"});

    // After each colon the bytes of a record add up to 0 modulo 256: 0xC0 + 0x00 + 0x40 is 0x100,
    // and so is 2 + 0x10 + 0x20 + 0xCE.
    const byte_vector machine_code{':', 0xC0, 0x00, 0x40, ':', 2, 0x10, 0x20, 0xCE, ':', 0, 0};
    // The byte after OUT is an index into PORTS, so OUT, 3, 0x10 writes 0x10 to port 0x30. RESUME
    // and REWIND take no argument.
    const byte_vector scripts[] = {{RECEIVE, 20, RESUME, OUT, 3, 0x10, OUT, 3, 0x18, POLL, 99, REWIND},
                                   {OUT, 0, 0, OUT, 1, 0x41, OUT, 3, 0x20, RECEIVE, 9, OUT, 1, 0x13}};
    fuzz_corpus corpus;
    for (const byte_vector& script : scripts) {
        for (const byte_vector& file : {machine_code, t88_image(machine_code)}) {
            for (const uint8_t by_clock : {0, 1}) {
                corpus.seeds.push_back(fuzz_join({{by_clock, 1, 0, 0}, fuzz_part(script), file}));
            }
        }
    }
    return corpus;
}

void fuzz_run(fuzz_input input) {
    cmt_intr = input.flag();
    cmt_wait = input.flag();
    cmt_speed = input.number(2);
    fuzz_input steps(input.part());
    const byte_view file = input.rest();
    // The file names have to be set before media_open_devices is called below.
    file_tapeload = write_file("input.t88", file);
    file_serialin = write_file("input.txt", file);
    file_tapesave = "output.cmt";
    file_serialout = "output.txt";

    run_machine_reset();
    media_open_devices();
    write_ports({{0x30, 0x18}, {0x21, 0xCE}, {0x21, 0x15}});
    for (int count = 0; count < STEP_LIMIT && !steps.empty(); ++count) {
        take_step(steps);
        // Holds after every step, so the tape must still have a position after a rewind or a
        // reopening.
        fuzz_require(cmt_tell().has_value());
    }
    // The next input writes files of the same names, so they are closed first.
    media_close_devices();
}
