; The program's name in the graphic planes, a colour a letter. The ALU paints all three planes with one write.

ALU_PLANES      equ 34h         ; with a colour as its value, a write gives that colour to the set dots
ALU_MODE        equ 35h
ALU_ON          equ 80h
PALETTE         equ 54h

VRAM            equ 0C000h
LINE            equ 80
LETTERS         equ 7
LETTER_WIDTH    equ 6           ; in blocks, each a byte wide
LETTER_HEIGHT   equ 7
BLOCK_LINES     equ 4
BLOCK           equ 0FEh
BANNER          equ VRAM+12*LINE+(LINE-LETTERS*LETTER_WIDTH)/2
RULE            equ VRAM+127*LINE+MARGIN

draw_banner:
        ld hl,palette_ports
        call write_ports
        ld a,ALU_ON
        out (ALU_MODE),a
        call clear_planes
        call draw_letters
        call draw_rule
        xor a
        out (ALU_MODE),a
        ret

clear_planes:
        xor a
        out (ALU_PLANES),a
        ld hl,VRAM
clear_byte:
        ld (hl),0FFh
        inc l
        jr nz,clear_byte
        inc h
        jr nz,clear_byte
        ret

draw_letters:
        ld ix,picture
        ld hl,BANNER
        ld b,LETTER_HEIGHT
picture_row:
        push bc
        ld b,LETTERS*LETTER_WIDTH
picture_block:
        ld a,(ix+0)
        cp '.'
        call nz,draw_block
        inc ix
        inc hl
        djnz picture_block
        ld de,LINE*(BLOCK_LINES+1)-LETTERS*LETTER_WIDTH
        add hl,de
        pop bc
        djnz picture_row
        ret

; Paints the block at HL in the colour of the digit in A.
draw_block:
        sub '0'
        out (ALU_PLANES),a
        push hl
        ld de,LINE
        rept BLOCK_LINES
        ld (hl),BLOCK
        add hl,de
        endm
        pop hl
        ret

draw_rule:
        ld a,6
        out (ALU_PLANES),a
        ld hl,RULE
        ld b,LINE-2*MARGIN
rule_byte:
        ld (hl),0FFh
        inc hl
        djnz rule_byte
        ret

picture:
        db "1...1.22222.3.....4...4..555..6666...777.."
        db "1...1.2.....3.....44.44.5...5.6...6.7...7."
        db "1...1.2.....3.....4.4.4.5...5.6...6.7...7."
        db "1...1.2222..3.....4.4.4.5...5.6666..77777."
        db "1...1.2.....3.....4...4.5...5.6.6...7...7."
        db ".1.1..2.....3.....4...4.5...5.6..6..7...7."
        db "..1...22222.33333.4...4..555..6...6.7...7."

colour  macro index, red, green, blue
        db PALETTE+index,red*8+blue, PALETTE+index,40h+green
        endm

palette_ports:
        colour 0, 0,0,1
        colour 1, 7,2,2
        colour 2, 7,4,1
        colour 3, 7,7,1
        colour 4, 2,7,2
        colour 5, 1,6,7
        colour 6, 2,3,7
        colour 7, 6,3,7
        db 0
