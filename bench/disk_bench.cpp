// A whole 2D disk, read by the disk unit and handed to the main CPU byte by byte.
#include <numeric>
#include <stdexcept>

#include "emu.h"
#include "figure.h"
#include "machine/main_io.h"
#include "machine/sub_board.h"
#include "support/disk_image.h"
#include "support/emulator.h"
#include "support/paths.h"

namespace {

constexpr uint8_t END_PORT = 0x0C;

// Adds all bytes up in HL.
constexpr const char* MAIN_PROGRAM = R"(
        ld sp,0C000h
        call link_init
        ld hl,0
        ld b,l
        ld de,80*16
byte:   call link_receive
        add a,l
        ld l,a
        jr nc,added
        inc h
added:  djnz byte
        dec de
        ld a,d
        or e
        jr nz,byte
        out (0Ch),a
        jr $
)";

// Copies the 17 bytes of command templates to RAM, where the last one, at 6010h, is the track
// counter. Each pass halves the track into a cylinder and takes the bit shifted out as the head:
// track 5 gives cylinder 2, head 1, and the 4 in read+2. The bytes from 4000h up to 5000h are then
// sent, 4096 a track, so 80 tracks make the 80*16 blocks of 256 that the main program counts.
constexpr const char* DISK_UNIT_PROGRAM = R"(
seek    equ 6000h
read    equ 6004h
track   equ 6010h
        ld sp,8000h
        call link_init
        ld hl,commands
        ld de,seek
        ld bc,17
        ldir
next_track:
        ld a,(track)
        srl a
        ld (seek+3),a
        ld (read+3),a
        sbc a,a
        and 1
        ld (read+4),a
        rlca
        rlca
        ld (read+2),a
        ld hl,seek
        call command
        call end_seek
        ld hl,read
        call command
        ld hl,4000h
        ld d,16
        call take_sectors
        ld hl,4000h
pass_on:
        ld a,(hl)
        call link_send
        inc hl
        bit 4,h
        jr z,pass_on
        ld hl,track
        inc (hl)
        ld a,(hl)
        cp 80
        jr nz,next_track
done:   in a,(PIO_C)
        jr done
commands:
        db 3, 0Fh, 0, 0
        db 9, 46h, 0, 0,0,1,1, 16, 0Eh, 0FFh
        db 0, 0, 0
)";

int64_t sub_states = 0;
void (*sub_update)() = nullptr;

// Takes the place of the sub CPU's intr_update: adds the slice's states to the total, then calls
// the callback that it replaced.
void count_sub_slice() {
    sub_states += sub_cpu.state_count;
    sub_update();
}

// The main program writes to END_PORT after its last byte. The pause requested here ends the timed
// run, and the write still goes on to main_io_out.
void stop_at_end_port(uint8_t port, uint8_t data) {
    if (port == END_PORT) emu_request_mode(MODE_PAUSE);
    main_io_out(port, data);
}

// Sums in 16 bits and wraps as HL does in the main program, so the two can be compared directly.
uint16_t sum_of(const test_disk& disk) {
    uint16_t sum = 0;
    for (const auto& [number, track] : disk.tracks) {
        for (const auto& sector : track) sum = std::accumulate(sector.data.begin(), sector.data.end(), sum);
    }
    return sum;
}

void whole_disk(benchmark::State& state, const char* timing) {
    const std::string link = read_text(source_path("firmware/link.asm"));
    const test_disk disk = standard_disk();
    test_emulator emulator;
    emulator.set_main_rom(MAIN_PROGRAM + link);
    emulator.set_sub_rom(DISK_UNIT_PROGRAM + read_text(source_path("firmware/fdc.asm")) + link);

    best_time reading;
    for (auto _ : state) {
        emulator.start({"-cpu", timing, write_disks(emulator.home / "disk.d88", {disk})});
        sub_states = 0;
        // This relies on start() having set intr_update anew. Were count_sub_slice still in place,
        // it would become its own sub_update and call itself without end.
        sub_update = std::exchange(sub_cpu.intr_update, count_sub_slice);
        main_cpu.io_write = stop_at_end_port;
        emu_request_mode(EXEC_GO);
        reading.run(emu_run_mode);
        if (main_cpu.hl != sum_of(disk)) throw std::runtime_error("the disk arrived damaged");
    }
    // States divided by the clock rate are emulated seconds. Divided again by the host's seconds,
    // they tell how many times faster than the machine the disk was read.
    report_figure(state, std::string("A 2D disk through the PIO, -cpu ") + timing,
                  sub_states / (SUB_CLOCK_MHZ * 1e6) / reading.seconds, AT_LEAST, 20, "times real time");
}
BENCHMARK_CAPTURE(whole_disk, switching, "0")->Iterations(3);
BENCHMARK_CAPTURE(whole_disk, lockstep, "1")->Iterations(3);
BENCHMARK_CAPTURE(whole_disk, parallel, "2")->Iterations(3);

}  // namespace
