; The disk controller, as the disk unit's CPU drives it: its interrupt only ends a HALT, in mode 0.

TERMINAL_COUNT  equ 0F8h
FDC_STATUS      equ 0FAh
FDC_DATA        equ 0FBh

FDC_READY       equ 80h
FDC_TO_HOST     equ 40h
FDC_EXECUTING   equ 20h
ST0_FAILED      equ 0C0h
ST3_TWO_SIDES   equ 08h         ; only a disk that is there has sides

; Waits for the end of a seek, and acknowledges it.
end_seek:
        ei
        halt
        ld hl,sense_interrupt
        call command
        call result
        jr result

; Takes D sectors of 256 bytes from a read command, to HL. Z when that went well.
take_sectors:
        ld bc,FDC_DATA
next_byte:
        ei
        halt
        in a,(FDC_STATUS)
        and FDC_EXECUTING
        jr z,ended
        ini
        jr nz,next_byte
        dec d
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
sense_interrupt: db 1, 08h
