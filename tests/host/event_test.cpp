/*
 * Tests how SDL events become requests for a mode, key lines and mouse values. Events go into
 * SDL's real queue, and then either event_update takes them while the emulator runs or
 * emu_run_mode takes them during a pause. Several pushes before one of these calls form a batch,
 * which is how the tests on focus control what is seen together.
 */
#include "host/event.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "emu.h"
#include "host/graph.h"
#include "hotkey.h"
#include "machine/keyboard.h"
#include "support/emulator.h"

namespace {

// The assertion ends only this function, not the test that called it.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0) << "the queue is full"; }

void deliver(SDL_Event event) {
    push(event);
    event_update();
}

SDL_Event focus(bool gain) { return {.active = {SDL_ACTIVEEVENT, gain, SDL_APPINPUTFOCUS}}; }

/// Runs the pause with the focus changes waiting in one batch, and sends ESC a while later. True when the
/// pause lasted until the ESC, which comes long after the pause's first look at its events, even on a busy
/// machine.
bool pause_outlasts(std::initializer_list<bool> gains) {
    for (const bool gain : gains) push(focus(gain));
    std::atomic<bool> escape_sent = false;
    // The thread is joined when the function returns, after the result has been read. If the pause
    // ends early, the ESC is still in the queue before the next case begins, and cannot turn up in
    // the middle of it.
    const std::jthread escape([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // Set before the push, so a pause that the ESC ends is sure to find it true.
        escape_sent = true;
        SDL_Event key{.key = {SDL_KEYDOWN, 0, SDL_PRESSED, {0, SDLK_ESCAPE}}};
        SDL_PushEvent(&key);
    });
    EXPECT_EQ(emu_get_request(), MODE_PAUSE);
    EXPECT_TRUE(emu_run_mode());
    return escape_sent;
}

class Event : public testing::Test {
protected:
    void start(const std::vector<std::string>& arguments) {
        emulator.start(arguments);
        emulator.run_frames(1);
    }

    // A pressed line reads as 0 in key_scan; the inversion turns pressed lines into set bits.
    static int stick_lines() { return key_scan[KEY_ROW_STICK] ^ 0xFF; }

    test_emulator emulator;
};

TEST_F(Event, UnusedEventsDoNotKeepQuitOut) {
    start({});
    // If such events stayed in the queue, they would pile up until it was full and the quit could
    // not get in.
    for (int i = 0; i < 300; ++i) deliver({.jhat = {SDL_JOYHATMOTION, 0, 0, SDL_HAT_UP}});
    deliver({.type = SDL_QUIT});
    EXPECT_EQ(emu_get_request(), MODE_QUIT);
}

TEST_F(Event, FirstJoystickMovesTheLinesBeyondHalfItsWay) {
    start({"-joystick"});
    const struct {
        uint8_t joystick, axis;
        int16_t value;
        int lines;
    } moves[] = {{0, 0, -16384, 0x0}, {0, 0, -16385, 0x4}, {0, 1, 16384, 0x4}, {0, 1, 16385, 0x6},
                 {0, 0, 32767, 0xA},  {0, 3, -32768, 0x9}, {1, 0, 0, 0x9},     {0, 0, 0, 0x1}};
    for (const auto& [joystick, axis, value, lines] : moves) {
        deliver({.jaxis = {SDL_JOYAXISMOTION, joystick, axis, value}});
        EXPECT_EQ(stick_lines(), lines) << "axis " << int{axis} << " at " << value;
    }
    for (const uint8_t button : {1, 8, 255}) {
        deliver({.jbutton = {SDL_JOYBUTTONDOWN, 0, button, SDL_PRESSED}});
    }
    // The 0x1 is left over from the moves; the three buttons add only 0x20, whatever their high
    // numbers.
    EXPECT_EQ(stick_lines(), 0x21);
}

TEST_F(Event, PointerIsInPixelsOfTheScreenAtEverySize) {
    start({"-mouse", "-width", "656"});
    // Each position comes from the same 93 and 51, where 93 is 101 less 8: doubled, unchanged, or
    // halved and rounded down to 46 and 25.
    const std::pair<int, std::pair<int, int>> sizes[] = {
        {SCREEN_SIZE_HALF, {186, 102}}, {SCREEN_SIZE_FULL, {93, 51}}, {SCREEN_SIZE_DOUBLE, {46, 25}}};
    for (const auto& [size, position] : sizes) {
        screen_size = size;
        graph_resize();
        deliver({.motion = {SDL_MOUSEMOTION, 0, 0, 101, 51, 7, 7}});
        EXPECT_EQ(std::pair(mouse_x, mouse_y), position) << "size " << size;
    }
}

TEST_F(Event, GrabbedMouseGivesItsMotionAndButtons) {
    start({"-mouse", "-grab_mouse"});
    // Cleared so that the check sees the motion of this one event.
    mouse_dx = mouse_dy = 0;
    deliver({.motion = {SDL_MOUSEMOTION, 0, 0, 101, 51, -7, 9}});
    EXPECT_EQ(std::pair(mouse_dx, mouse_dy), std::pair(-7, 9));

    for (const uint8_t button : {3, 0, 17}) {
        deliver({.button = {SDL_MOUSEBUTTONDOWN, 0, button, SDL_PRESSED}});
    }
    EXPECT_EQ(stick_lines(), 0x20);
}

TEST_F(Event, WhatIsLetGoDuringThePauseDoesNotStayDown) {
    // The options make the pressed keys arrive as other codes, such as j as KEY88_KP_1, so a
    // release has to find the code that its press set.
    start({"-numlock", "-cursor", "-joystick"});
    const SDLKey keys[] = {SDLK_j, SDLK_LEFTBRACKET, SDLK_UP};
    for (const SDLKey key : keys) deliver({.key = {SDL_KEYDOWN, 0, SDL_PRESSED, {0, key}}});
    deliver({.key = {SDL_KEYDOWN, 0, SDL_PRESSED, {0, SDLK_a}}});
    deliver({.jaxis = {SDL_JOYAXISMOTION, 0, 0, 32767}});
    const int codes[] = {KEY88_KP_1, KEY88_AT, KEY88_KP_8, KEY88_STICK_RIGHT};
    for (const int code : codes) ASSERT_TRUE(keyboard_is_pressed(code)) << code;

    // Pushed without an update, so that the pause itself takes the releases. The ESC behind them
    // ends it.
    for (const SDLKey key : keys) push({.key = {SDL_KEYUP, 0, SDL_RELEASED, {0, key}}});
    push({.jaxis = {SDL_JOYAXISMOTION, 0, 0, 0}});
    push({.key = {SDL_KEYDOWN, 0, SDL_PRESSED, {0, SDLK_ESCAPE}}});
    emu_request_mode(MODE_PAUSE);
    ASSERT_TRUE(emu_run_mode());
    for (const int code : codes) EXPECT_FALSE(keyboard_is_pressed(code)) << code;
    // No release was sent for this key, so the pause must not simply let go of everything.
    EXPECT_TRUE(keyboard_is_pressed(KEY88_a));
}

TEST_F(Event, LosingTheKeyboardPausesButLosingThePointerDoesNot) {
    start({"-focus"});
    deliver({.active = {SDL_ACTIVEEVENT, 0, SDL_APPMOUSEFOCUS}});
    EXPECT_EQ(emu_get_request(), MODE_EXEC);
    deliver({.active = {SDL_ACTIVEEVENT, 0, SDL_APPINPUTFOCUS}});
    EXPECT_EQ(emu_get_request(), MODE_PAUSE);
}

TEST_F(Event, PauseFollowsTheFocusAsItIsAfterABatch) {
    start({"-focus"});
    // Both changes are waiting before the one update, so only the last state of the focus may
    // count.
    push(focus(false));
    deliver(focus(true));
    EXPECT_EQ(emu_get_request(), MODE_EXEC) << "lost and regained while running";

    const struct {
        const char* what;
        bool by_focus;
        std::initializer_list<bool> gains;
        bool stays_paused;
    } cases[] = {
        {"regained and lost", true, {true, false}, true},
        {"lost and regained", true, {false, true}, false},
        {"lost and regained in a pause of the PAUSE key", false, {false, true}, true},
    };
    // A pause that began with the loss of the focus ends when the focus is back at the end of the
    // batch. One from hotkey_pause goes on regardless, until the ESC.
    for (const auto& [what, by_focus, gains, stays_paused] : cases) {
        if (by_focus) {
            deliver(focus(false));
        } else {
            hotkey_pause();
        }
        EXPECT_EQ(pause_outlasts(gains), stays_paused) << what;
        EXPECT_EQ(emu_get_request(), MODE_EXEC) << what;
        emulator.run_frames(1);
    }
}

TEST_F(Event, MenuKeyAfterAFocusChangeInOneBatchStillOpensTheMenu) {
    start({"-focus"});
    const SDL_Event menu_key{.key = {SDL_KEYDOWN, 0, SDL_PRESSED, {0, SDLK_F12}}};
    // The loss alone would request a pause; the menu key in the same batch has to prevail.
    push(focus(false));
    deliver(menu_key);
    EXPECT_EQ(emu_get_request(), MODE_MENU) << "lost while running";

    emulator.run_frames(1);
    // Delivered on its own to request the pause. The two events pushed next wait until
    // emu_run_mode runs it, so the regained focus ends the pause and the menu key must still be
    // heeded.
    deliver(focus(false));
    push(focus(true));
    push(menu_key);
    ASSERT_TRUE(emu_run_mode());
    EXPECT_EQ(emu_get_request(), MODE_MENU) << "regained in a pause of the focus";
}

}  // namespace
