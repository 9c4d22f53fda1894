/*
 * Checks when interrupts occur, which are let through and how long the timed events last. Some
 * tests run a Z80 program that counts or notes the interrupts it receives. Others run no
 * instructions: they hand elapsed states straight to intr_update() and watch flags, ports and
 * intr_ack(). The CPU's slice_length tells them how far they may go before the next event is due.
 */
#include "machine/intr.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <climits>

#include "machine/main_board.h"
#include "machine/main_io.h"
#include "machine/sound_board.h"
#include "support/main_program.h"

namespace {

// Reports `states` as elapsed without executing anything. The count is cleared afterwards so that
// the same states are not charged again by a later update.
void pass(int states) {
    main_cpu.state_count = states;
    intr_update();
    main_cpu.state_count = 0;
}

/// Lets time pass as for a CPU that stops on the very state after each event. Gives the states until `done`.
template <class Condition>
int64_t states_until(Condition done) {
    // Passes of zero states let earlier register writes take effect and set slice_length before it
    // is read, without adding to the total.
    pass(0);
    pass(0);
    int64_t total = 0;
    // The bound ends the wait if the condition does not come true. The last slice may carry the
    // total past INT_MAX, hence the 64-bit sum.
    while (!done() && total < INT_MAX) {
        const int slice = main_cpu.slice_length + 1;
        pass(slice);
        total += slice;
    }
    return total;
}

void write_sound(uint8_t reg, uint8_t value) { write_ports({{0x44, reg}, {0x45, value}}); }
void write_sound2(uint8_t reg, uint8_t value) { write_ports({{0x46, reg}, {0x47, value}}); }

/// From one overflow to the next.
int64_t timer_period(int timer) {
    int64_t period = 0;
    for (int overflow = 0; overflow < 2; ++overflow) {
        // Register 27h loads the timer, enables its flag and resets both flags: 35h for timer 0,
        // 7Ah for timer 1. The first wait starts at an unknown point of the countdown, so only the
        // second one is returned as a period.
        write_sound(0x27, 0x35 << timer | 0x30);
        period = states_until([timer] { return main_io_in(0x44) & 1 << timer; });
    }
    return period;
}

}  // namespace

TEST(Interrupts, ClockAndVsyncKeepTheirRatesAtBothSpeeds) {
    test_emulator emulator;
    // BC counts the vertical syncs and DE the clock ticks. Accepting an interrupt shuts out
    // further ones, so both handlers write the level to port E4h again before they return.
    emulator.set_main_rom(main_program(R"(
        vector 1,vsync
        vector 2,clock
        ld bc,0
        ld de,0
        put 0E6h,3
        ei
idle:   halt
        jr idle
vsync:  inc bc
        jr leave
clock:  inc de
leave:  put 0E4h,0FFh
        ei
        ret
    )"));
    for (const auto& [clock, hertz] : {std::pair{"-4mhz", 3'993'600}, {"-8mhz", 7'987'200}}) {
        emulator.start({clock});
        // The extra 1000 states let an event that is due at the very end of the 5 seconds still be
        // served.
        z80_cpu_run(main_cpu, 5 * hertz + 1000);
        EXPECT_EQ(main_cpu.bc, 277) << "5 s at 55.4 Hz, " << clock;
        EXPECT_EQ(main_cpu.de, 3000) << "5 s at 600 Hz, " << clock;
    }
}

TEST(Interrupts, LevelAdmitsPendingSourcesByPriority) {
    test_emulator emulator;
    // A single character gives the serial line just one interrupt to raise.
    write_file(emulator.home / "in", "?");
    const struct {
        const char* level;
        // Level n admits the sources numbered below n, lowest first. Level 5 is the first to let
        // sound, number 4, through, and level 8 adds nothing.
        byte_vector served;
    } cases[] = {{"0", {}},        {"1", {0}},          {"2", {0, 1}},
                 {"4", {0, 1, 2}}, {"5", {0, 1, 2, 4}}, {"8", {0, 1, 2, 4}}};

    for (const auto& [level, served] : cases) {
        // Interrupts stay off during the delay of 6000 rounds of 26 states, about 156,000 in all.
        // That is longer than a frame even at 8 MHz, about 144,173 states. After that, each round
        // of the serve loop can accept one pending source.
        emulator.set_main_rom(main_program(std::string("level equ ") + level + R"(
        vector 0,serial
        vector 1,vsync
        vector 2,clock
        vector 4,sound
        put 21h,4Eh
        put 21h,4
        put 32h,10h
        put 44h,27h
        put 45h,5
        put 0E6h,7
        ld bc,6000          ; until all four are pending
delay:  dec bc
        ld a,b
        or c
        jr nz,delay
        put 0E4h,level
        ei
        ld b,5
serve:  nop                 ; each acceptance shuts all out until the level is written again
        put 0E4h,level
        djnz serve
        )",
                                           R"(
serial: ld a,0
        jr leave
vsync:  ld a,1
        jr leave
clock:  ld a,2
        jr leave
sound:  ld a,4
leave:  note
        ei
        ret
        )"));
        emulator.start({"-serialin", "in", "-baudrate", "9600"});
        EXPECT_EQ(finish_program(emulator), served) << "level " << level;
    }
}

TEST(Interrupts, AcceptanceShutsOutTheRestAndDisablingForgetsThem) {
    test_emulator emulator;
    emulator.start();
    main_io_out(0xE6, 7);
    states_until([] { return VSYNC_flag; });
    EXPECT_EQ(intr_ack(), 1);
    // The clock is still pending, as its flag shows, but the first acceptance closed the level.
    EXPECT_EQ(intr_ack(), -1);
    EXPECT_TRUE(RTC_flag);

    // Disabling the sources at port E6h drops what was pending. The level is opened again, so the
    // -1 that follows can only mean that nothing is left.
    write_ports({{0xE6, 0}, {0xE6, 7}, {0xE4, 7}});
    EXPECT_EQ(intr_ack(), -1);
}

TEST(Interrupts, SoundInterruptsOnTheRisingEdgeOnly) {
    test_emulator emulator;
    emulator.start();
    write_sound(0x27, 0x05);
    pass(0);
    // Timer A overflows within these states and sets its flag while sound interrupts are masked.
    pass(80000);
    EXPECT_FALSE(main_cpu.intr_line) << "masked";

    main_io_out(0x32, 0x10);
    // Lifting the mask with the flag already set counts as a rising edge, so the interrupt comes
    // without a new overflow.
    pass(0);
    EXPECT_EQ(intr_ack(), 4);
    // Opens the level again, so that a closed level cannot be the reason for the silence that
    // follows.
    main_io_out(0xE4, 7);
    pass(80000);
    EXPECT_FALSE(main_cpu.intr_line) << "the flag is still set";

    // Bit 4 resets the flag of timer A, and the next overflow can make a new edge.
    write_sound(0x27, 0x15);
    pass(0);
    pass(80000);
    EXPECT_EQ(intr_ack(), 4);
}

TEST(EventTiming, FramePhasesHaveTheirLengths) {
    test_emulator emulator;
    for (const auto& [clock, lengths] :
         {std::pair{"-4mhz", std::array{7691, 64362, 33}}, {"-8mhz", {15382, 128725, 66}}}) {
        emulator.start({clock});
        // Waiting for the end of a frame first makes the second wait stop at the beginning of a
        // retrace, not somewhere within one.
        states_until([] { return ctrl_vrtc == VRTC_FRAME_END; });
        states_until([] { return ctrl_vrtc == VRTC_RETRACE; });

        // A countdown expires on the state after it has reached 0, and the retrace's starts afresh.
        EXPECT_TRUE(main_io_in(0x40) & 0x20);
        EXPECT_EQ(states_until([] { return !(main_io_in(0x40) & 0x20); }), lengths[0] + 1);
        EXPECT_EQ(states_until([] { return main_io_in(0x40) & 0x20; }), lengths[1]);
        EXPECT_EQ(states_until([] { return ctrl_vrtc == VRTC_RETRACE; }), lengths[2] - 1);
    }
}

TEST(EventTiming, ClockHotKeyLeavesTheFrameAtItsStart) {
    test_emulator emulator;
    emulator.start({"-f1", "MAX-CLOCK"});
    emulator.run_frames(1);
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F1;
    ASSERT_EQ(SDL_PushEvent(&press), 0);
    emulator.run_frames(1);
    EXPECT_GT(cpu_clock_mhz, CLOCK_8MHZ);
    // A new clock changes the number of states in a frame. A remainder counted at the old speed
    // would show here.
    EXPECT_EQ(frame_state_count, 0);
}

TEST(EventTiming, SoundTimersFollowPrescalerClockAndBoost) {
    test_emulator emulator;
    emulator.start({"-8mhz"});
    // F0h in the high eight bits of timer A leaves 1024 - 960 = 64 steps, and F0h in timer B
    // leaves 256 - 240 = 16. At 8 MHz two CPU states pass for each clock of the chip.
    write_sound(0x24, 0xF0);
    write_sound(0x26, 0xF0);
    EXPECT_EQ(timer_period(0), 2 * 72 * 64);
    EXPECT_EQ(timer_period(1), 2 * 1152 * 16);

    // Register 2Fh cuts the prescaler to a third, so a step of timer A takes 24 clocks instead of
    // 72 and one of timer B 384 instead of 1152. Boost then multiplies the period.
    write_sound(0x2F, 0);
    EXPECT_EQ(timer_period(0), 2 * 24 * 64);
    intr_set_boost(3);
    EXPECT_EQ(timer_period(0), 3 * 2 * 24 * 64);
    write_sound(0x26, 0xFF);
    EXPECT_EQ(timer_period(1), 3 * 2 * 384);
}

TEST(EventTiming, AdpcmSampleEndsAfterItsBytes) {
    test_emulator emulator;
    emulator.start({"-sd2", "-clock", "4"});
    // Start 0 and stop 24 span 25 units of 4 bytes, 100 bytes in all: one passes before BRDY and
    // 99 more before the end. The rate 8000h is half of the top rate.
    for (const auto& [reg, value] :
         {std::pair{0x01, 0}, {0x02, 0}, {0x04, 24}, {0x0D, 0xFF}, {0x0A, 0x80}, {0x00, 0xA0}}) {
        write_sound2(reg, value);
    }
    const int byte_states = 2 * 144;  // two samples at half of the chip's top rate
    EXPECT_EQ(states_until([] { return main_io_in(0x46) & SOUND_EVENT_BRDY; }), byte_states + 1);
    EXPECT_EQ(states_until([] { return main_io_in(0x46) & SOUND_EVENT_EOS; }), 99 * byte_states);
    EXPECT_FALSE(sound2_FLAG_PCMBSY);

    write_sound2(0x10, 0x80);
    pass(0);
    EXPECT_EQ(main_io_in(0x46), 0);
}

TEST(EventTiming, ExtremeSettingsSaturate) {
    test_emulator emulator;
    emulator.start({"-clock", "65536", "-vsync", "10", "-soundclock", "0.002", "-boost", "100"});
    // 65536 MHz at 10 Hz would need 6,553,600,000 states per frame, more than an int can hold.
    EXPECT_EQ(states_per_vsync, INT_MAX);
    write_sound(0x27, 0x0F);
    EXPECT_EQ(states_until([] { return sound_FLAG_B; }), int64_t{INT_MAX} + 1);

    emulator.start({"-clock", "0.002", "-vsync", "240", "-soundclock", "65536", "-boost", "100"});
    write_sound(0x27, 0x0F);
    // Five thousand million states pass in all, while the timers are due more than once per state.
    // The sums must not overflow, and the slice must stop at 0 instead of turning negative.
    for (int i = 0; i < 50; ++i) pass(100'000'000);
    EXPECT_EQ(main_io_in(0x44), 3);
    EXPECT_EQ(main_cpu.slice_length, 0);
}
