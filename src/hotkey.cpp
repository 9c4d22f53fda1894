/*
 * Carries out the actions of the function keys on the emulator's settings, its display and its
 * drives. A setting is stored first, then the module that derives something from it is told, and
 * the message comes last, so that it shows the value now in force. Pause, snapshot and menu look
 * at the current mode and do nothing in the wrong one. The two image functions are a pair:
 * hotkey_image_hold when the key goes down, hotkey_image_step when it comes up.
 */
#include "hotkey.h"

#include <algorithm>
#include <array>
#include <string>

#include "emu.h"
#include "host/graph.h"
#include "host/wait.h"
#include "machine/drive.h"
#include "machine/intr.h"
#include "machine/main_board.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "screen/snapshot.h"
#include "screen/status.h"
#include "sound/sound.h"
#include "text.h"
#include "zeph/event.h"

namespace {

// How long a message stays, in real frames.
constexpr int BRIEFLY = 60;
constexpr int DISK_NOTICE = 150;
constexpr int LONG_NOTICE = 600;

constexpr int NORMAL_SPEED = 100;
constexpr int SPEED_STEP = 10;
constexpr int SLOWEST_STEP = 10;
// Limits the single steps only; hotkey_max_speed can go far beyond it.
constexpr int FASTEST_STEP = 200;

constexpr double SLOWEST_MAX_CLOCK = 0.1;
constexpr double MAX_CLOCK_LIMIT = 1000;

void show(const std::string& text, int frames = BRIEFLY) { status_set_message(STATUS_CENTER, frames, text); }

// The steps form a ring. A period that is no step passes over the step next to it.
void hotkey_change_frate(int direction) {
    // The searches need FRAME_PERIODS in ascending order. A higher frame rate is a shorter period,
    // so "up" moves towards the front.
    const auto first = FRAME_PERIODS.begin();
    const auto last = FRAME_PERIODS.end() - 1;
    if (direction > 0) {
        // Finds the longest step not above the current period. If the steps were 2, 4, 6 and 10, a
        // period of 4 would go to 2, and so would 5, passing over 4.
        const auto reached = std::upper_bound(first, last + 1, frameskip_rate) - 1;
        frameskip_rate = reached == first ? *last : reached[-1];
    } else {
        // Finds the shortest step not below the current period. The search stops at `last`, so
        // even a period longer than every step gives a valid position and wraps to the first.
        const auto reached = std::lower_bound(first, last, frameskip_rate);
        frameskip_rate = reached == last ? *first : reached[1];
    }
    screen_set_blink_period();
    screen_reset_frame_count();
    show(text_format("FRAME RATE = %2d/sec", FRAMES_A_SECOND / frameskip_rate));
}

void hotkey_change_volume(int step) {
    if (!use_sound) {
        show("Sound not available !");
        return;
    }
    sound_set_master_volume(sound_get_master_volume() + step);
    // Reads the volume back, so that the message shows what the sound module took, not what was
    // asked for.
    show(text_format("VOLUME  %3d[db]", sound_get_master_volume()));
}

void set_speed(int percent) {
    wait_rate = percent;
    // wait_reset computes the frame interval from `wait_rate`, so it must come after the
    // assignment: 100 gives 18050 microseconds, 200 gives 9025.
    wait_reset();
    show(text_format("WAIT  %4d[%%]", wait_rate));
}

void show_no_disk(int drive, int frames) {
    show(text_format("DRIVE %d:   --  No Disk  --        ", drive + 1), frames);
}

void redraw_all() {
    if (emu_get_mode() == MODE_MENU) {
        zeph_request_full_redraw();
    } else {
        screen_force_redraw();
    }
}

}  // namespace

void hotkey_frate_up() { hotkey_change_frate(+1); }
void hotkey_frate_down() { hotkey_change_frate(-1); }
void hotkey_volume_up() { hotkey_change_volume(+1); }
void hotkey_volume_down() { hotkey_change_volume(-1); }
void hotkey_speed_up() { set_speed(std::min(wait_rate + SPEED_STEP, FASTEST_STEP)); }
void hotkey_speed_down() { set_speed(std::max(wait_rate - SPEED_STEP, SLOWEST_STEP)); }

void hotkey_nowait() {
    no_wait = !no_wait;
    if (no_wait) {
        show("WAIT  OFF", LONG_NOTICE);
    } else {
        show("WAIT  ON");
    }
}

void hotkey_pause() {
    if (emu_get_mode() == MODE_EXEC) emu_request_mode(MODE_PAUSE);
}

void hotkey_menu() {
    if (emu_get_mode() != MODE_MENU) emu_request_mode(MODE_MENU);
}

void hotkey_snapshot() {
    if (emu_get_mode() == MODE_EXEC) show(snapshot_save() ? "Snapshot saved" : "Snapshot failed!");
}

void hotkey_resize() {
    // The draw tables must fit the new display before anything is redrawn with them.
    if (graph_resize()) screen_setup_draw_tables();
    redraw_all();
}

void hotkey_status() {
    // Turns round what is on the screen, not the last wish. If a wish left `status_shown` as it
    // was, the next press asks for the same again.
    show_status = !status_shown;
    const graph_status_change change = graph_change_status();
    if (change == GRAPH_STATUS_SAME) return;

    status_invalidate(status_shown);
    screen_refresh_status_area();
    if (change == GRAPH_STATUS_REOPENED) {
        redraw_all();
    } else if (emu_get_mode() == MODE_MENU) {
        screen_refresh_status();
    }
}

void hotkey_max_speed(int percent) {
    if (!WAIT_RATE_RANGE.contains(percent)) percent = DEFAULT_MAX_SPEED;
    // Without waiting, the speed would have no effect.
    no_wait = 0;
    // From 100 with an argument of 1600 this goes to 1600, and the next press returns to 100. Any
    // speed in between goes up first.
    set_speed(wait_rate >= percent ? NORMAL_SPEED : percent);
}

void hotkey_max_clock(double mhz) {
    if (mhz < SLOWEST_MAX_CLOCK || mhz >= MAX_CLOCK_LIMIT) mhz = DEFAULT_MAX_CLOCK;
    // The normal clock is the one chosen for booting, not the one in use before the switch.
    const double normal = boot_clock_4mhz ? CLOCK_4MHZ : CLOCK_8MHZ;
    cpu_clock_mhz = cpu_clock_mhz >= mhz ? normal : mhz;
    intr_reset_timing();
    show(text_format("CLOCK %8.4f[MHz]", cpu_clock_mhz));
}

void hotkey_max_boost(int factor) {
    if (!BOOST_RANGE.contains(factor)) factor = DEFAULT_MAX_BOOST;
    intr_set_boost(boost < factor ? factor : 1);
    show(text_format("BOOST [x%2d]", boost));
}

void hotkey_image_hold(int drive) {
    if (!drives[drive].fp) {
        // The message stays until the key comes up, when hotkey_image_step replaces it.
        show_no_disk(drive, STATUS_KEEP);
        return;
    }
    drive_set_empty(drive);
    show(text_format("DRIVE %d:  <<<< Eject >>>>         ", drive + 1), STATUS_KEEP);
}

void hotkey_image_step(int drive, int step) {
    const drive_record& record = drives[drive];
    if (!record.fp) {
        show_no_disk(drive, DISK_NOTICE);
        return;
    }
    // The images form a ring: with three of them, +1 from image 2 gives 0, and -1 from image 0
    // gives 2.
    int image = record.selected_image + step;
    if (image < 0) image = record.image_count - 1;
    if (image >= record.image_count) image = 0;
    drive_select_image(drive, image);

    const d88_image_info& info = record.image[image];
    show(text_format("DRIVE %d:  %-16s   %s  ", drive + 1, info.name.c_str(),
                     info.protect == D88_PROTECT ? "(p)" : "   "),
         DISK_NOTICE);
}
