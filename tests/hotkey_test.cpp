/*
 * Drives the function key actions through the whole emulator. A test assigns an action to F1,
 * pushes the SDL key event and runs a frame, so that the event loop picks the key up as it would
 * from a user. Results are read from the global settings and from the pixels of the centre status
 * pane. Actions that leave the running mode are followed up with emu_run_mode, for which the
 * ending event must already be in the queue.
 */
#include "hotkey.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <filesystem>

#include "emu.h"
#include "host/graph.h"
#include "host/wait.h"
#include "machine/drive.h"
#include "machine/intr.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "pause.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "support/disk_image.h"
#include "support/emulator.h"

namespace {

class HotKey : public testing::Test {
protected:
    /// Gives F1 the action, and lets the running machine meet that key.
    void send(fkey_action action, bool down) {
        // The action must be assigned before the event is queued, because it is looked up when the
        // frame handles the key. The assignment stays, so F1 keeps its meaning for later events.
        function_f[1] = action;
        queue_key(SDLK_F1, down);
        emulator.run_frames(1);
    }

    void press(fkey_action action) {
        send(action, true);
        send(action, false);
    }

    static void queue_key(SDLKey key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        // SDL_PushEvent returns 0 on success. A failure here leaves this helper but not the
        // calling test.
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    static std::vector<host_pixel> center_pane() {
        // Brings the pane up to date first; otherwise the copy could hold an older message.
        screen_refresh_status();
        const host_pixel* top = status_pane_top[STATUS_CENTER];
        std::vector<host_pixel> pixels;
        // The pane is a cut-out of the offscreen surface, so each row begins window_width pixels
        // after the last, while just the pane's own width is copied.
        for (int y = 0; y < status_pane_height[STATUS_CENTER]; ++y, top += window_width) {
            pixels.insert(pixels.end(), top, top + status_pane_width[STATUS_CENTER]);
        }
        return pixels;
    }

    static bool status_says(const std::string& text) {
        // Compares pixels, not strings: the current pane is copied, the expected text is drawn
        // through the normal path, and the two pictures must match. The expected text stays in the
        // pane afterwards, so a second check of the same text proves nothing.
        const auto shown = center_pane();
        status_set_message(STATUS_CENTER, STATUS_KEEP, text);
        return shown == center_pane();
    }

    test_emulator emulator;
};

TEST_F(HotKey, FrameRateAndSpeedMoveInSteps) {
    emulator.start({"-fn_max_speed", "400", "-fn_max_boost", "3"});
    // The rate is a divisor of 60, so 5 is reported as 12 per second. A value between the steps
    // moves to a neighbour, 7 to 5 or to 12, and stepping up from 1 wraps to 60. Adjacent rows
    // expect different messages, because status_says leaves its text behind and the same one could
    // pass unnoticed.
    const struct {
        fkey_action action;
        int* setting;
        int before, after;
        const char* message;
    } cases[] = {
        {FKEY_FRATE_UP, &frameskip_rate, 1, 60, "FRAME RATE =  1/sec"},
        {FKEY_FRATE_UP, &frameskip_rate, 7, 5, "FRAME RATE = 12/sec"},
        {FKEY_FRATE_UP, &frameskip_rate, 1000, 30, "FRAME RATE =  2/sec"},
        {FKEY_FRATE_DOWN, &frameskip_rate, 7, 12, "FRAME RATE =  5/sec"},
        {FKEY_FRATE_DOWN, &frameskip_rate, 30, 60, "FRAME RATE =  1/sec"},
        {FKEY_FRATE_DOWN, &frameskip_rate, 31, 1, "FRAME RATE = 60/sec"},
        {FKEY_SPEED_DOWN, &wait_rate, 15, 10, "WAIT    10[%]"},
        {FKEY_SPEED_UP, &wait_rate, 195, 200, "WAIT   200[%]"},
        {FKEY_MAX_BOOST, &boost, 1, 3, "BOOST [x 3]"},
        {FKEY_MAX_BOOST, &boost, 3, 1, "BOOST [x 1]"},
        {FKEY_MAX_SPEED, &wait_rate, 100, 400, "WAIT   400[%]"},
        {FKEY_MAX_SPEED, &wait_rate, 400, 100, "WAIT   100[%]"},
        {FKEY_NOWAIT, &no_wait, 0, 1, "WAIT  OFF"},
        {FKEY_NOWAIT, &no_wait, 1, 0, "WAIT  ON"},
    };
    for (const auto& [action, setting, before, after, message] : cases) {
        *setting = before;
        press(action);
        EXPECT_EQ(*setting, after) << message;
        EXPECT_TRUE(status_says(message)) << message;
    }
}

TEST_F(HotKey, MaxClockSwitchesBetweenItsValueAndTheBoardsClock) {
    emulator.start({"-8mhz", "-fn_max_clock", "0.05"});
    press(FKEY_MAX_CLOCK);
    // The result is eight times the board's 7.9872 MHz, so the option's 0.05 is not taken as a
    // plain number of MHz. At 55.4 frames per second this makes 1153386 states per frame.
    EXPECT_EQ(states_per_vsync, static_cast<int>(63.8976e6 / 55.4));
    EXPECT_TRUE(status_says("CLOCK  63.8976[MHz]"));
    press(FKEY_MAX_CLOCK);
    EXPECT_EQ(cpu_clock_mhz, 7.9872);
}

TEST_F(HotKey, VolumeOnlyReports) {
    emulator.start();
    press(FKEY_VOLUME_UP);
    EXPECT_TRUE(status_says("Sound not available !"));
    emulator.start({"-sound"});
    press(FKEY_VOLUME_DOWN);
    // The volume is still 0 after the key for less, so the action shows the level without changing
    // it.
    EXPECT_TRUE(status_says("VOLUME    0[db]"));
}

TEST_F(HotKey, AnImageKeyOpensTheDoorWhileItIsHeld) {
    // The "1" after the path counts images from 1, while selected_image counts from 0.
    emulator.start({write_disks(emulator.home / "three.d88", std::vector(3, standard_disk("", 1))), "1"});
    // Press and release are sent apart because the change has two halves: the drive is empty while
    // the key is down, and the new image goes in on release. Stepping back from image 0 wraps to
    // 2, the last of three.
    send(FKEY_IMAGE_PREV1, true);
    EXPECT_TRUE(drive_check_empty(0));
    EXPECT_TRUE(status_says("DRIVE 1:  <<<< Eject >>>>         "));
    send(FKEY_IMAGE_PREV1, false);
    EXPECT_FALSE(drive_check_empty(0));
    EXPECT_EQ(drives[0].selected_image, 2);
    press(FKEY_IMAGE_NEXT1);
    EXPECT_EQ(drives[0].selected_image, 0);

    press(FKEY_IMAGE_NEXT2);
    EXPECT_TRUE(status_says("DRIVE 2:   --  No Disk  --        "));
    // Gives the second drive the first one's file at image 0. Without it the key had nothing to
    // step through and just reported the missing disk.
    drive_share_file(0, 1, 0);
    press(FKEY_IMAGE_NEXT2);
    EXPECT_EQ(drives[1].selected_image, 1);
    press(FKEY_IMAGE_PREV2);
    EXPECT_EQ(drives[1].selected_image, 0);
}

TEST_F(HotKey, TheOthersDoTheirJobs) {
    emulator.start();
    press(FKEY_SNAPSHOT);
    EXPECT_TRUE(std::filesystem::exists("save0000.bmp"));
    EXPECT_TRUE(status_says("Snapshot saved"));

    press(FKEY_STATUS);
    // The height falls from 420 to 400 as the status area goes, and then doubles to 800 with the
    // next screen size.
    EXPECT_EQ(SDL_GetVideoSurface()->h, 400);
    press(FKEY_RESIZE);
    EXPECT_EQ(SDL_GetVideoSurface()->h, 800);

    press(FKEY_NUMLOCK);
    press(FKEY_CAPS);
    press(FKEY_ROMAJI);
    // A key that is down has a 0 bit in key_scan: 0x7F has bit 7 low, 0xDF bit 5. The bits stay
    // low although press has released F1, so these keys lock. FKEY_KANA then ends the romaji input
    // and lets bit 5 of row 8 go again.
    EXPECT_TRUE(numlock_emu && romaji_active && key_scan[10] == 0x7F && key_scan[8] == 0xDF);
    press(FKEY_KANA);
    EXPECT_TRUE(!romaji_active && key_scan[8] == 0xFF);

    // A value that the reset is known to replace, so the check can tell a reset from no effect.
    main_cpu.hl = 0x1234;
    press(FKEY_RESET);
    EXPECT_EQ(main_cpu.hl, 0xFFFF);

    send(FKEY_MENU, true);
    EXPECT_EQ(emu_get_request(), MODE_MENU);
}

TEST_F(HotKey, APauseEndsByItsKeyByEscOrInTheMenu) {
    emulator.start();
    for (const auto& [key, next] :
         {std::pair{SDLK_F1, MODE_EXEC}, {SDLK_ESCAPE, MODE_EXEC}, {SDLK_F12, MODE_MENU}}) {
        send(FKEY_PAUSE, true);
        ASSERT_EQ(emu_get_request(), MODE_PAUSE);
        // The key has to wait in the queue before emu_run_mode, which runs the pause on this same
        // thread and returns when something ends it. F1 works here because it still carries
        // FKEY_PAUSE.
        queue_key(key, true);
        emu_run_mode();
        EXPECT_EQ(emu_get_request(), next);
        EXPECT_TRUE(status_says("<ESC> key to return"));
    }
}

TEST_F(HotKey, RegainingTheFocusEndsOnlyThePauseThatLosingItBegan) {
    emulator.start({"-focus"});
    // This pause was requested directly, not caused by losing the focus, so regaining the focus
    // must leave it alone.
    emu_request_mode(MODE_PAUSE);
    pause_on_focus_gained();
    EXPECT_EQ(emu_get_request(), MODE_PAUSE);

    const auto queue_focus = [](bool gain) {
        SDL_Event event{};
        event.active = {SDL_ACTIVEEVENT, gain, SDL_APPINPUTFOCUS};
        SDL_PushEvent(&event);
    };
    queue_focus(false);
    emulator.run_frames(1);
    ASSERT_EQ(emu_get_request(), MODE_PAUSE);
    // Queued before the pause runs, for the same reason as the keys in the test above.
    queue_focus(true);
    emu_run_mode();
    EXPECT_EQ(emu_get_request(), MODE_EXEC);
}

}  // namespace
