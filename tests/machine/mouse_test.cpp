/*
 * Checks the mouse and joystick as a Z80 program sees them through the sound chip's ports, and the
 * mouse as a joystick through the key matrix. A small program waits for a flag in RAM, runs the
 * steps of the test and stores each port value behind the flag. The test injects motion or
 * buttons, runs the CPU and compares the stored bytes.
 */
#include "machine/mouse.h"

#include <gmock/gmock.h>

#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/memory.h"
#include "support/emulator.h"

using testing::ElementsAre;

namespace {

/// Runs `body` whenever the test writes to 9000h. Its results go to 9001h and on.
std::string port_program(const std::string& body) {
    // D holds the strobe, whose bit 6 is flipped before each nibble, and HL the place of the last
    // result. The body must therefore keep both intact. Clearing the flag before waiting makes
    // each write by the test start a single pass.
    return R"(
        ld sp,0A000h
        ld d,1
next:   ld hl,9000h
        ld (hl),0
idle:   ld a,(hl)
        or a
        jr z,idle
)" + body + R"(
        jr next
nibble: ld a,d
        xor 40h
        ld d,a
        out (40h),a
porta:  ld a,0Eh
        jr read
portb:  ld a,0Fh
read:   out (44h),a
        in a,(45h)
        inc hl
        ld (hl),a
        ret
)";
}

class Mouse : public testing::Test {
protected:
    void start(const std::string& option, const std::string& body) {
        emulator.set_main_rom(port_program(body));
        emulator.start({option});
        // One frame lets the program reach its waiting loop before the test raises the flag.
        emulator.run_frames(1);
    }

    /// Runs the CPU by itself, since each entry to MODE_EXEC forgets the motion.
    byte_vector results_after_motion(int dx, int dy, size_t count) {
        keyboard_frame_update();
        main_ram[0x9000] = 1;
        keyboard_mouse_motion(dx, dy, false);
        z80_cpu_run(main_cpu, 10'000);
        return {&main_ram[0x9001], &main_ram[0x9001 + count]};
    }

    test_emulator emulator;
};

TEST_F(Mouse, ProgramReadsNegatedMotionInNibblesAndTheRestLater) {
    start("-mouse", "rept 4 \n call nibble \n endm \n call portb");
    EXPECT_THAT(results_after_motion(5, -18, 5), ElementsAre(0xF, 0xB, 0x1, 0x2, 0xFF));

    keyboard_button_event(KEY88_PTR_BUTTON1, true);
    // A long motion is shortened in proportion to 127 at most, and the rest is kept: 300, 100
    // gives 127, 42 twice and then 46, 16. The values arrive negated, high nibble first, so 127
    // reads as 81h.
    EXPECT_THAT(results_after_motion(300, 100, 5), ElementsAre(0x8, 0x1, 0xD, 0x6, 0xFE));  // 127, 42
    EXPECT_THAT(results_after_motion(0, 0, 4), ElementsAre(0x8, 0x1, 0xD, 0x6));            // 127, 42
    EXPECT_THAT(results_after_motion(0, 0, 4), ElementsAre(0xD, 0x2, 0xF, 0x0));            // 46, 16
    EXPECT_THAT(results_after_motion(100, -254, 4), ElementsAre(0xC, 0xE, 0x7, 0xF));       // 50, -127
}

TEST_F(Mouse, PauseInMidSampleStartsANewOne) {
    start("-mouse", "call nibble \n call nibble \n ld b,80 \n djnz $ \n call nibble \n call nibble");
    // The motion of -180 first gives 127, or 7Fh. After the pause the next nibbles are the
    // remaining 35h of the same axis; without it they would belong to the vertical one.
    EXPECT_THAT(results_after_motion(-127 - 0x35, 0, 4), ElementsAre(0x7, 0xF, 0x3, 0x5));
}

TEST_F(Mouse, SilentWhileThePortIsAnOutput) {
    start("-mouse", "ld a,7 \n out (44h),a \n ld a,80h \n out (45h),a \n call nibble");
    // An answering mouse would give 0Fh here, the high nibble of -5, so FFh shows that it stays
    // silent.
    EXPECT_THAT(results_after_motion(5, 5, 1), ElementsAre(0xFF));
}

TEST_F(Mouse, JoystickLinesReachThePortsOnlyWhenPluggedIn) {
    start("-joystick", "call porta \n call portb");
    keyboard_joystick_event(KEY88_STICK_LEFT, true);
    keyboard_joystick_event(KEY88_STICK_BUTTON2, true);
    // Lines are low while pressed: left clears bit 2 of one port, and button 2 clears bit 1 of the
    // other.
    EXPECT_THAT(results_after_motion(0, 0, 2), ElementsAre(0xFB, 0xFD));

    mouse_mode = MOUSE_MODE_NONE;
    EXPECT_THAT(results_after_motion(0, 0, 2), ElementsAre(0xFF, 0xFF));
}

TEST_F(Mouse, AsAJoystickItPointsInEightDirections) {
    start("-joymouse", "");
    enum { UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8 };
    // The borders lie halfway between the directions, at slopes of about 0.414 and 2.414. For 100
    // across, 41 down is still plain right, 42 to 241 is diagonal and 242 is plain down.
    const struct {
        int dx, dy, lines;
    } cases[] = {
        {0, -1, UP},       {0, 1, DOWN},
        {100, 242, DOWN},  {100, 241, DOWN | RIGHT},
        {100, 41, RIGHT},  {-100, 42, DOWN | LEFT},
        {-100, -40, LEFT}, {100, -41, UP | RIGHT},
        {100, -241, UP},   {-100, -240, UP | LEFT},
        {0, 0, 0},
    };
    for (const auto& [dx, dy, lines] : cases) {
        keyboard_mouse_motion(dx, dy, false);
        // The frame update turns the gathered motion into stick lines, so it has to follow the
        // motion.
        keyboard_frame_update();
        EXPECT_EQ(key_scan[KEY_ROW_STICK] ^ 0xFF, lines) << dx << ", " << dy;
    }
}

}  // namespace
