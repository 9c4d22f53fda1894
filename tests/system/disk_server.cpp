/*
 * Builds a pair of ROMs in which the main board asks the disk unit for sectors over the firmware's
 * link. A request is the record number and then the kind, followed by 256 bytes for a write. The
 * server runs the disk controller and answers with 256 bytes for a read, and in both cases with
 * ST0 last. Both ends must keep to this order, as nothing in the exchange marks where a message
 * begins.
 */
#include "disk_server.h"

#include "support/assembler.h"
#include "support/main_program.h"
#include "support/paths.h"

namespace {

// B starts at 0, so djnz goes round 256 times. The link routines must leave B and HL as they are.
constexpr const char* BOTH_ENDS = R"(
ASK_READ    equ 0
ASK_WRITE   equ 1
send_sector:
        ld b,0
send_next:
        ld a,(hl)
        call link_send
        inc hl
        djnz send_next
        ret
receive_sector:
        ld b,0
receive_next:
        call link_receive
        ld (hl),a
        inc hl
        djnz receive_next
        ret
)";

// The record is still in A on entry, so it is sent before A is loaded with the kind. Both paths
// end in note_status, which takes the server's last byte and logs it.
constexpr const char* CLIENT = R"(
read_sector:
        call link_send
        ld a,ASK_READ
        call link_send
        call receive_sector
        jr note_status
write_sector:
        call link_send
        ld a,ASK_WRITE
        call link_send
        call send_sector
note_status:
        call link_receive
        note
        ret
)";

// The seek to cylinder 1 is done once, before the loop. The controller runs without DMA, so each
// data byte raises an interrupt that ends a halt. BC = 00FBh gives ini and outi their port and a
// count of 256; at zero, terminate ends the transfer, or the controller would go on to the next
// record. In await_fdc, add a,a moves the ready bit into carry and the direction bit into the
// sign. Each command table starts with its length, and E must keep the record until sector_command
// sends it.
constexpr const char* SERVER = R"(
        ld sp,8000h
        call link_init
        ld hl,specify
        call command
        ld hl,seek
        call command
        ei
        halt
        ld hl,sense_interrupt
        call command
        call results
serve:  call link_receive
        ld e,a
        call link_receive
        cp ASK_WRITE
        jr z,write

        ld hl,read_data
        call sector_command
        ld hl,4000h
read_byte:
        call await_byte
        jr z,read_end
        ini
        jr nz,read_byte
        call terminate
read_end:
        call results
        ld hl,4000h
        call send_sector
answer: ld a,d
        call link_send
        jr serve

write:  ld hl,4100h
        call receive_sector
        ld hl,write_data
        call sector_command
        ld hl,4100h
write_byte:
        call await_byte
        jr z,write_end
        outi
        jr nz,write_byte
        call terminate
write_end:
        call results
        jr answer

; Z when the command has ended instead.
await_byte:
        ei
        halt
        in a,(0FAh)
        and 20h
        ret
terminate:
        in a,(0F8h)
        ei
        halt
        ret

; The bytes at HL up to the record, which is E, and then the rest. Sets BC for 256 bytes of data.
sector_command:
        call command
        ld a,e
        call command_byte
        ld hl,after_record
        call command
        ld bc,00FBh
        ret
command:
        ld b,(hl)
command_next:
        inc hl
        ld a,(hl)
        call command_byte
        djnz command_next
        ret
command_byte:
        ld c,a
        call await_fdc
        ld a,c
        out (0FBh),a
        ret

; Keeps the first of them in D.
results:
        call await_fdc
        in a,(0FBh)
        ld d,a
results_next:
        call await_fdc
        ret p
        in a,(0FBh)
        jr results_next

; M when the controller has a byte to give.
await_fdc:
        in a,(0FAh)
        add a,a
        jr nc,await_fdc
        ret

specify:         db 3, 03h, 0DFh, 03h
seek:            db 3, 0Fh, 0, 1
sense_interrupt: db 1, 08h
read_data:       db 4, 46h, 0, 1, 0
write_data:      db 4, 45h, 4, 1, 1
after_record:    db 4, 1, 16, 0Eh, 0FFh
)";

// Its org moves assembly up to 79D7h, so this goes last, and all that comes before must end below
// that address.
constexpr const char* VERSION_8 = " org 79D7h\n db '8'";

}  // namespace

void write_roms_with_disk_server(const temp_dir& home, const std::string& body,
                                 const std::string& subroutines) {
    // Both ROMs get the same link source, so the two ends cannot differ in how they pass a byte.
    const std::string link = read_text(source_path("firmware/link.asm")) + BOTH_ENDS;
    write_file(home / "N88SUB.ROM", assemble(SERVER + link));
    // The link is set up ahead of the body, which can therefore call read_sector at once.
    write_file(home / "N88.ROM",
               assemble(main_program(" call link_init\n" + body, subroutines + CLIENT + link + VERSION_8)));
}
