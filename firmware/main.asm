; The demo's main ROM. It is no BASIC: it shows that the machine works, by using the hardware as real software
; does, and says where the real ROMs go.

SYSTEM_CONTROL  equ 30h
GRAPHIC_CONTROL equ 31h
MISC_CONTROL    equ 32h
LAYERS          equ 53h
INTR_LEVEL      equ 0E4h
INTR_ENABLES    equ 0E6h
ALL_LEVELS      equ 7

KEY_ROWS        equ 15
RETURN_ROW      equ 1
RETURN_BIT      equ 7
FIRST_TEXT_ROW  equ 2           ; the rows with characters
TEXT_ROWS       equ 6
SPACE_ROW       equ 9
SPACE_BIT       equ 6

MARGIN          equ 4
VALUE_COLUMN    equ 14
COUNTER_ROW     equ 17
MATRIX_ROW      equ 19
TYPED_ROW       equ 20
DISK_ROW        equ 22
TYPED_LIMIT     equ 60
BYTES_SHOWN     equ 15

; Variables. They and the stack lie below C000h, where the ALU cannot hide them.
RAM             equ 9000h
frames          equ RAM
clock_ticks     equ RAM+2
timer_ticks     equ RAM+4
frame_is_new    equ RAM+6
typed           equ RAM+7
tune_ticks      equ RAM+8
tune_place      equ RAM+9
matrix          equ RAM+10h
pressed         equ RAM+20h     ; a set bit for each key that went down in this frame
sector          equ RAM+100h
STACK           equ 0A000h

        org 0
        di
        ld sp,STACK
        jp start

        org 100h
vectors:
        dw on_nothing, on_vsync, on_clock, on_nothing, on_sound

start:  ld hl,RAM
        ld de,RAM+1
        ld bc,sector-RAM-1
        ld (hl),0
        ldir
        ld hl,board_ports
        call write_ports
        call text_init
        ld hl,page
        call show_lines
        call draw_banner
        call clear_typed
        call link_init
        call show_disk
        ld a,high vectors
        ld i,a
        im 2
        ld hl,intr_ports
        call write_ports
        call tune_start
idle:   halt
        ld hl,frame_is_new
        srl (hl)
        call c,each_frame
        jr idle

; Writes the pairs of a port and a value at HL, up to port 0.
write_ports:
        ld a,(hl)
        or a
        ret z
        ld c,a
        inc hl
        outi
        jr write_ports

board_ports:
        db SYSTEM_CONTROL,01h           ; 80 columns
        db GRAPHIC_CONTROL,39h          ; 640 x 200 in colour, 25 rows
        db MISC_CONTROL,60h             ; analog palette, ALU, sound interrupt; the text RAM at F000h
        db LAYERS,00h
        db 0
intr_ports:
        db INTR_ENABLES,03h             ; VSYNC and the clock
        db INTR_LEVEL,ALL_LEVELS
        db 0

count   macro counter
        ld hl,(counter)
        inc hl
        ld (counter),hl
        endm

on_vsync:
        push af
        push hl
        count frames
        ld a,1
        ld (frame_is_new),a
        jr leave
on_clock:
        push af
        push hl
        count clock_ticks
        jr leave
on_sound:
        push af
        push hl
        count timer_ticks
        push bc
        push de
        call tune_tick
        pop de
        pop bc
        jr leave
on_nothing:
        push af
        push hl
leave:  ld a,ALL_LEVELS                 ; the controller closes itself with every interrupt
        out (INTR_LEVEL),a
        pop hl
        pop af
        ei
        ret

each_frame:
        call show_counters
        call scan_keys
        ld hl,matrix
        ld de,TEXT+MATRIX_ROW*ROW+VALUE_COLUMN
        ld b,KEY_ROWS
        call print_bytes
        call type_keys
        ld hl,pressed+RETURN_ROW
        bit RETURN_BIT,(hl)
        ret z
        call clear_typed
        jp tune_start

show_counters:
        ld hl,(frames)
        ld de,TEXT+COUNTER_ROW*ROW+VALUE_COLUMN+6
        call print_word
        ld hl,(clock_ticks)
        ld de,TEXT+COUNTER_ROW*ROW+VALUE_COLUMN+20
        call print_word
        ld hl,(timer_ticks)
        ld de,TEXT+COUNTER_ROW*ROW+VALUE_COLUMN+40
        jp print_word

scan_keys:
        ld ix,matrix
        ld bc,KEY_ROWS*256
scan_row:
        in e,(c)
        ld a,e
        cpl
        and (ix+0)
        ld (ix+0),e
        ld (ix+pressed-matrix),a
        inc ix
        inc c
        djnz scan_row
        ret

type_keys:
        ld hl,pressed+FIRST_TEXT_ROW
        ld de,key_caps
        ld b,TEXT_ROWS
type_row:
        push bc
        ld c,(hl)
        ld b,8
type_column:
        ld a,(de)
        rr c
        call c,type
        inc de
        djnz type_column
        inc hl
        pop bc
        djnz type_row
        ld hl,pressed+SPACE_ROW
        bit SPACE_BIT,(hl)
        ret z
        ld a,' '

; Adds A to the typed line, while there is room.
type:   push de
        push hl
        push af
        ld a,(typed)
        ld e,a
        ld d,0
        cp TYPED_LIMIT
        adc a,d
        call set_typed
        ld hl,TEXT+TYPED_ROW*ROW+VALUE_COLUMN
        add hl,de
        pop af
        ld (hl),a
        pop hl
        pop de
        ret

clear_typed:
        ld hl,TEXT+TYPED_ROW*ROW+VALUE_COLUMN
        ld b,TYPED_LIMIT+1
clear_character:
        ld (hl),' '
        inc hl
        djnz clear_character
        xor a
set_typed:
        ld (typed),a
        add a,VALUE_COLUMN
        ld l,a
        ld h,TYPED_ROW
        jp place_cursor

key_caps:
        db "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[",5Ch,"]^-0123456789:;,./_"

show_disk:
        ld a,ASK_BOOT_SECTOR
        call link_send
        call link_receive
        ld de,TEXT+DISK_ROW*ROW+VALUE_COLUMN
        ld hl,no_disk
        cp ANSWER_NO_DISK
        jp z,print
        ld hl,unreadable
        cp ANSWER_ERROR
        jp z,print
        ld hl,sector
        ld b,low SECTOR_SIZE
take_byte:
        call link_receive
        ld (hl),a
        inc hl
        djnz take_byte
        ld hl,sector
        ld b,BYTES_SHOWN
        call print_bytes
        ld hl,sector
        ld bc,BYTES_SHOWN
        ldir
        ret

no_disk:
        db "none in drive 1; its first sector would show here",0
unreadable:
        db "drive 1 has no sector 1 on track 0",0

line    macro row_number, label_colour, value_colour
        dw TEXT+row_number*ROW
        db label_colour, value_colour
        endm

page:   line 7, YELLOW, YELLOW
        db "                   PC-8801 emulator  -  demo firmware",0
        line 10, WHITE, WHITE
        db "This is a demo, not the machine's BASIC. To run real software, put your",0
        line 11, WHITE, WHITE
        db "own ROM images (N88.ROM, N88SUB.ROM and the others that README.md lists)",0
        line 12, WHITE, WHITE
        db "into a directory named ROM, where you start the emulator.",0
        line 14, GREEN, GREEN
        db "F12 opens the menu, F11 hides the status line, RETURN plays the tune.",0
        line COUNTER_ROW, CYAN, WHITE
        db "Timing    VSYNC 0000    clock 0000    sound timer 0000",0
        line MATRIX_ROW, CYAN, WHITE
        db "Keys",0
        line TYPED_ROW, CYAN, YELLOW
        db "Typed",0
        line DISK_ROW, CYAN, WHITE
        db "Disk",0
        dw 0

        include "text.asm"
        include "banner.asm"
        include "tune.asm"
        include "link.asm"

        org 79D7h                       ; the version: a machine with V2 mode and sound at port 44h
        db '8'
        org 7FFFh
        db 0FFh
