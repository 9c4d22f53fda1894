/*
 * Turns host motion into what a program reads on the sound chip's port. Motion piles up in
 * `mouse_dx` and `mouse_dy` until a serial sample or a joystick direction uses it. In mouse mode
 * each strobe puts the next nibble of a sample on port A, and the buttons go to port B.
 */
#include "machine/mouse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include "machine/intr.h"
#include "machine/key_matrix.h"
#include "machine/main_board.h"
#include "machine/sound_board.h"

namespace {

/// In SOUND_REG_SSG_ENABLE.
constexpr uint8_t PORT_IS_OUTPUT = 0x80;

constexpr uint8_t NO_LINES = 0xFF;
constexpr uint8_t PORT_A_UNUSED = 0xF0;
constexpr uint8_t PORT_B_UNUSED = 0xFC;

enum { PHASE_X_HIGH, PHASE_X_LOW, PHASE_Y_HIGH, PHASE_Y_LOW };

/// A program that waits longer than this in mid-sample starts on a new one.
constexpr int STROBE_TIMEOUT_STATES = 900;

/// Motion that no program reads piles up; this much can still be scaled within an int.
constexpr int MOTION_LIMIT = 1 << 23;

// The tangents of 22.5 and 67.5 degrees, in percent.
constexpr int SLOPE_FLAT = 41;
constexpr int SLOPE_STEEP = 241;

bool strobe_timed_out(int now) {
    // Both times count from the start of a frame, so a negative difference means that a new frame
    // began: from 60000 to 200 in a frame of 66000 states is 6200.
    int64_t elapsed = int64_t{now} - mouse_strobe_time;
    if (elapsed < 0) elapsed += states_per_vsync;
    return elapsed > STROBE_TIMEOUT_STATES;
}

/// A long motion is cut to size in its own direction, and the rest waits for later samples.
void take_sample() {
    // The limit among the candidates leaves short motion unscaled and the divisor above zero.
    // Motion of 300, -100 sends 127, -42 and keeps 173, -58.
    const int longest = std::max({std::abs(mouse_dx), std::abs(mouse_dy), MOUSE_SAMPLE_LIMIT});
    mouse_serial_dx = mouse_dx * MOUSE_SAMPLE_LIMIT / longest;
    mouse_serial_dy = mouse_dy * MOUSE_SAMPLE_LIMIT / longest;
    mouse_dx -= mouse_serial_dx;
    mouse_dy -= mouse_serial_dy;
}

uint8_t next_nibble() {
    const int now = mouse_clock();
    // Tested between X and Y alone; the reset returns to the first phase, so a new sample is taken
    // below.
    if (mouse_serial_phase == PHASE_Y_HIGH && strobe_timed_out(now)) keyboard_mouse_serial_reset();
    mouse_strobe_time = now;

    if (mouse_serial_phase == PHASE_X_HIGH) take_sample();
    // The sign is reversed on the wire: a motion of 5 is sent as FBh, F first and then B.
    const uint8_t sent = -(mouse_serial_phase < PHASE_Y_HIGH ? mouse_serial_dx : mouse_serial_dy);
    return mouse_serial_phase == PHASE_X_LOW || mouse_serial_phase == PHASE_Y_LOW ? sent & 0x0F : sent >> 4;
}

}  // namespace

void mouse_add_motion(int dx, int dy) {
    mouse_dx = std::clamp(mouse_dx + dx, -MOTION_LIMIT, MOTION_LIMIT);
    mouse_dy = std::clamp(mouse_dy + dy, -MOTION_LIMIT, MOTION_LIMIT);
}

mouse_direction mouse_take_direction() {
    const int dx = std::exchange(mouse_dx, 0);
    const int dy = std::exchange(mouse_dy, 0);
    if (dx == 0) return {.up = (dy < 0), .down = (dy > 0)};

    // Percent of dy over |dx|, so up is negative whichever side it leans to. Motion of 10, -5
    // gives -50, which is both up and right.
    const int slope = 100 * dy / std::abs(dx);
    const bool sideways = slope > -SLOPE_STEEP && slope <= SLOPE_STEEP;
    return {.up = slope <= -SLOPE_FLAT,
            .down = slope > SLOPE_FLAT,
            .left = sideways && dx < 0,
            .right = sideways && dx > 0};
}

void mouse_update_port() {
    const uint8_t lines = mouse_mode == MOUSE_MODE_NONE ? NO_LINES : key_scan[KEY_ROW_STICK];
    // In mouse mode port A holds the nibble of the last strobe, which must stay.
    if (mouse_mode != MOUSE_MODE_MOUSE) sound_reg[SOUND_REG_PORT_A] = lines | PORT_A_UNUSED;
    sound_reg[SOUND_REG_PORT_B] = lines >> 4 | PORT_B_UNUSED;
}

int mouse_clock() {
    using limits = std::numeric_limits<int>;
    return std::clamp<int64_t>(int64_t{frame_state_count} + main_cpu.state_count, limits::min(),
                               limits::max());
}

void keyboard_mouse_strobe() {
    const bool answers =
        mouse_mode == MOUSE_MODE_MOUSE && !(sound_reg[SOUND_REG_SSG_ENABLE] & PORT_IS_OUTPUT);
    sound_reg[SOUND_REG_PORT_A] = answers ? next_nibble() : NO_LINES;
    // The phase moves on even when no mouse answers.
    mouse_serial_phase = (mouse_serial_phase + 1) % MOUSE_SERIAL_PHASES;
}

void keyboard_mouse_serial_reset() {
    mouse_serial_phase = PHASE_X_HIGH;
    mouse_serial_dx = mouse_serial_dy = 0;
}
