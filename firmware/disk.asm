; The demo's ROM for the disk unit. It reads the first sector of drive 1 whenever the main board asks.

BUFFER          equ 4000h
STACK           equ 8000h

        org 0
        di
        im 0
        ld sp,STACK
        call link_init
        ld hl,specify
        call command
serve:  call link_receive
        cp ASK_BOOT_SECTOR
        call z,answer
        jr serve

answer: ld hl,sense_drive
        call command
        call result
        and ST3_TWO_SIDES
        ld a,ANSWER_NO_DISK
        jp z,link_send
        ld hl,recalibrate
        call command
        call end_seek
        ld hl,read_data
        call command
        ld hl,BUFFER
        ld d,1
        call take_sectors
        ld a,ANSWER_ERROR
        jp nz,link_send
        ld a,ANSWER_DATA
        call link_send
        ld hl,BUFFER
        ld b,low SECTOR_SIZE
pass_on:
        ld a,(hl)
        call link_send
        inc hl
        djnz pass_on
        ret

sense_drive:    db 2, 04h, 0
recalibrate:    db 2, 07h, 0
read_data:      db 9, 46h, 0, 0,0,1,1, 16, 0Eh, 0FFh    ; MFM; cylinder, head, record, size; last record

        include "fdc.asm"
        include "link.asm"

        org 07FFh               ; a ROM of 2 KB
        db 0FFh
