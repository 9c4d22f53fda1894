; One end of the link between the two boards. Both ends are wired alike: a byte goes out on port B and comes
; in on port A, and the upper half of port C is the other end's lower half.

PIO_A           equ 0FCh
PIO_B           equ 0FDh
PIO_C           equ 0FEh
PIO_CONTROL     equ 0FFh
PIO_MODE        equ 91h         ; A and the lower half of C are inputs

; The other end's lines.
DATA_VALID      equ 01h
READY           equ 02h
ACCEPTED        equ 04h

; Control bytes that lower our own lines; one more raises them.
OWN_DATA_VALID  equ 08h
OWN_READY       equ 0Ah
OWN_ACCEPTED    equ 0Ch

; What the main board may ask, and the first byte of the answer. After ANSWER_DATA come the sector's bytes.
ASK_BOOT_SECTOR equ 1
ANSWER_DATA     equ 0
ANSWER_NO_DISK  equ 1
ANSWER_ERROR    equ 2
SECTOR_SIZE     equ 256

link_init:
        ld a,PIO_MODE
        out (PIO_CONTROL),a
        ret

; Sends A. Changes C.
link_send:
        push af
        ld c,READY
        call line_high
        pop af
        out (PIO_B),a
        ld a,OWN_DATA_VALID+1
        out (PIO_CONTROL),a
        ld c,ACCEPTED
        call line_high
        ld a,OWN_DATA_VALID
        out (PIO_CONTROL),a
        jr line_low

; Receives A. Changes C.
link_receive:
        ld a,OWN_READY+1
        out (PIO_CONTROL),a
        ld c,DATA_VALID
        call line_high
        ld a,OWN_READY
        out (PIO_CONTROL),a
        in a,(PIO_A)
        push af
        ld a,OWN_ACCEPTED+1
        out (PIO_CONTROL),a
        call line_low
        ld a,OWN_ACCEPTED
        out (PIO_CONTROL),a
        pop af
        ret

; These wait for the other end's line C.
line_high:
        in a,(PIO_C)
        and c
        jr z,line_high
        ret
line_low:
        in a,(PIO_C)
        and c
        jr nz,line_low
        ret
