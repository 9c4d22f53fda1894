; The demo's ROM for the disk unit. It reads the first sector of drive 1 whenever the main board asks.

TERMINAL_COUNT  equ 0F8h
FDC_STATUS      equ 0FAh
FDC_DATA        equ 0FBh

FDC_READY       equ 80h
FDC_TO_HOST     equ 40h
FDC_EXECUTING   equ 20h
ST0_FAILED      equ 0C0h
ST3_TWO_SIDES   equ 08h         ; only a disk that is there has sides

BUFFER          equ 4000h
STACK           equ 8000h

        org 0
        di
        im 0                    ; the controller's interrupt only ends a HALT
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
        call go_to_track_0
        call read_sector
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

go_to_track_0:
        ld hl,recalibrate
        call command
        ei
        halt
        ld hl,sense_interrupt
        call command
        call result
        jr result

; Fills BUFFER. Z when that went well.
read_sector:
        ld hl,read_data
        call command
        ld hl,BUFFER
        ld bc,FDC_DATA+256*(low SECTOR_SIZE)
next_byte:
        ei
        halt
        in a,(FDC_STATUS)
        and FDC_EXECUTING
        jr z,ended
        ini
        jr nz,next_byte
        in a,(TERMINAL_COUNT)
        ei
        halt
ended:  call result
        ld d,a
        ld b,6
drop:   call result
        djnz drop
        ld a,d
        and ST0_FAILED
        ret

; Sends the command at HL, which begins with its length.
command:
        ld b,(hl)
wait_to_send:
        in a,(FDC_STATUS)
        and FDC_READY+FDC_TO_HOST
        cp FDC_READY
        jr nz,wait_to_send
        inc hl
        ld a,(hl)
        out (FDC_DATA),a
        djnz wait_to_send
        ret

; A = the next result byte.
result: in a,(FDC_STATUS)
        and FDC_READY+FDC_TO_HOST
        cp FDC_READY+FDC_TO_HOST
        jr nz,result
        in a,(FDC_DATA)
        ret

specify:         db 3, 03h, 0DFh, 03h
sense_drive:     db 2, 04h, 0
recalibrate:     db 2, 07h, 0
sense_interrupt: db 1, 08h
read_data:       db 9, 46h, 0, 0,0,1,1, 16, 0Eh, 0FFh   ; MFM; cylinder, head, record, size; last record

        include "link.asm"

        org 07FFh               ; a ROM of 2 KB
        db 0FFh
