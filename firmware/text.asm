; The text screen: 25 rows of 80 characters, each followed by 20 pairs of a column and an attribute.

CRTC_PARAMETER  equ 50h
CRTC_COMMAND    equ 51h
DMAC_ADDRESS    equ 64h
DMAC_COUNT      equ 65h
DMAC_MODE       equ 68h

TEXT            equ 0F3C8h
ROWS            equ 25
COLUMNS         equ 80
PAIRS           equ 20
ROW             equ COLUMNS+2*PAIRS

GREEN           equ 88h
CYAN            equ 0A8h
YELLOW          equ 0C8h
WHITE           equ 0E8h

text_init:
        ld hl,TEXT
        ld c,ROWS
clear_row:
        ld b,COLUMNS
blank:  ld (hl),' '
        inc hl
        djnz blank
        ld b,PAIRS
no_attribute:
        ld (hl),COLUMNS
        inc hl
        ld (hl),WHITE
        inc hl
        djnz no_attribute
        dec c
        jr nz,clear_row
        ld hl,text_ports
        jp write_ports

text_ports:
        db CRTC_COMMAND,00h             ; reset, and the format: 80 x 25 in colour
        db CRTC_PARAMETER,0CEh, CRTC_PARAMETER,98h, CRTC_PARAMETER,6Fh
        db CRTC_PARAMETER,58h, CRTC_PARAMETER,53h
        db DMAC_MODE,80h
        db DMAC_ADDRESS,low TEXT, DMAC_ADDRESS,high TEXT
        db DMAC_COUNT,low (ROWS*ROW-1), DMAC_COUNT,80h+(ROWS*ROW-1)/256
        db DMAC_MODE,0C4h
        db CRTC_COMMAND,43h             ; no interrupts from the CRTC
        db CRTC_COMMAND,20h             ; start
        db 0

; Shows the lines at HL, up to an address of 0. A line is the address of its row, its colour up to
; VALUE_COLUMN and its colour from there on, and its text from MARGIN on, ended by 0.
show_lines:
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld a,d
        or e
        ret z
        push de
        pop ix
        ld (ix+COLUMNS),0
        ld a,(hl)
        ld (ix+COLUMNS+1),a
        inc hl
        ld (ix+COLUMNS+2),VALUE_COLUMN
        ld a,(hl)
        ld (ix+COLUMNS+3),a
        inc hl
        rept MARGIN
        inc de
        endm
        call print
        jr show_lines

; Copies the text at HL to DE, and moves both past it.
print:  ld a,(hl)
        inc hl
        or a
        ret z
        ld (de),a
        inc de
        jr print

; These write HL or A in hexadecimal at DE, and move DE on.
print_word:
        ld a,h
        call print_byte
        ld a,l
print_byte:
        push af
        rrca
        rrca
        rrca
        rrca
        call print_digit
        pop af
print_digit:
        and 0Fh
        add a,90h
        daa
        adc a,40h
        daa
        ld (de),a
        inc de
        ret

; Writes B bytes from HL at DE, with blanks between them.
print_bytes:
        ld a,(hl)
        call print_byte
        inc hl
        inc de
        djnz print_bytes
        ret

; Puts the blinking cursor at row H, column L.
place_cursor:
        ld a,81h
        out (CRTC_COMMAND),a
        ld a,l
        out (CRTC_PARAMETER),a
        ld a,h
        out (CRTC_PARAMETER),a
        ret
