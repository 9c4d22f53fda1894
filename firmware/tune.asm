; A short tune: the melody on the first FM channel and the bass on the first SSG channel, paced by timer B.

OPN_ADDRESS     equ 44h
OPN_DATA        equ 45h

SSG_PERIOD      equ 00h
SSG_VOLUME      equ 08h
TIMER_CONTROL   equ 27h
KEY             equ 28h
FM_PITCH_LOW    equ 0A0h
FM_PITCH_HIGH   equ 0A4h

TIMER_B_RUN     equ 2Ah         ; counting, interrupting, and its flag cleared
TIMER_B_STOP    equ 20h
KEY_ON          equ 0F0h
TICKS_A_NOTE    equ 4
BASS_VOLUME     equ 13

; Block and F-number.
C5      equ 5*800h+617
D5      equ 5*800h+693
E5      equ 5*800h+778
F5      equ 5*800h+824
G4      equ 4*800h+925
G5      equ 5*800h+925
A4      equ 4*800h+1038
B4      equ 4*800h+1165
HOLD    equ 1                   ; the note before sounds on

; SSG periods.
C3      equ 954
F3      equ 715
G3      equ 637
A3      equ 567

; Each step is a melody note and a bass note.
score:  dw A4,A3,   C5,A3,   E5,A3,   C5,A3
        dw A4,F3,   C5,F3,   F5,F3,   C5,F3
        dw G4,G3,   B4,G3,   D5,G3,   G5,G3
        dw E5,C3,   D5,G3,   C5,C3,   HOLD,C3
        dw 0

; Two pairs of a modulator and a carrier, like an electric piano. Registers and their values.
voice:  db 07h,3Eh, 0B0h,1Ch, 0B4h,0C0h, 26h,40
        db 30h,01h, 34h,04h, 38h,01h, 3Ch,02h   ; multiple
        db 40h,22h, 44h,30h, 48h,08h, 4Ch,18h   ; total level
        db 50h,1Fh, 54h,1Fh, 58h,1Fh, 5Ch,1Fh   ; attack
        db 60h,08h, 64h,0Eh, 68h,07h, 6Ch,0Ah   ; decay
        db 70h,04h, 74h,06h, 78h,05h, 7Ch,06h   ; sustain rate
        db 80h,37h, 84h,57h, 88h,27h, 8Ch,47h   ; sustain level, release
        db TIMER_CONTROL,TIMER_B_RUN
VOICE_SIZE      equ ($-voice)/2

tune_start:
        di
        ld hl,score
        ld (tune_place),hl
        ld a,1
        ld (tune_ticks),a
        ld hl,voice
        ld b,VOICE_SIZE
voice_register:
        ld d,(hl)
        inc hl
        ld e,(hl)
        inc hl
        call opn_write
        djnz voice_register
        ei
        ret

; From the timer's interrupt.
tune_tick:
        ld de,TIMER_CONTROL*256+TIMER_B_RUN
        call opn_write
        ld hl,tune_ticks
        dec (hl)
        jr z,next_step
        ld a,BASS_VOLUME-TICKS_A_NOTE   ; the bass fades with every tick
        add a,(hl)
        ld d,SSG_VOLUME
        ld e,a
        jr opn_write

next_step:
        ld (hl),TICKS_A_NOTE
        ld hl,(tune_place)
        ld c,(hl)
        inc hl
        ld b,(hl)
        inc hl
        ld a,b
        or c
        jr z,tune_end
        ld a,b
        or a
        call nz,play_melody
        ld d,SSG_PERIOD
        ld e,(hl)
        inc hl
        call opn_write
        inc d
        ld e,(hl)
        inc hl
        call opn_write
        ld (tune_place),hl
        ld de,SSG_VOLUME*256+BASS_VOLUME
        jr opn_write

tune_end:
        ld de,TIMER_CONTROL*256+TIMER_B_STOP
        call opn_write
        ld de,SSG_VOLUME*256
        call opn_write
key_off:
        ld de,KEY*256
        jr opn_write

; Strikes the note BC.
play_melody:
        call key_off
        ld d,FM_PITCH_HIGH
        ld e,b
        call opn_write
        ld d,FM_PITCH_LOW
        ld e,c
        call opn_write
        ld de,KEY*256+KEY_ON

; Writes E to the register D, when the chip is no longer busy.
opn_write:
        in a,(OPN_ADDRESS)
        rlca
        jr c,opn_write
        ld a,d
        out (OPN_ADDRESS),a
        ld a,e
        out (OPN_DATA),a
        ret
