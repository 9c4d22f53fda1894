/*
 * Puts the devices' own save and load functions together into one state file, and handles its name
 * and the check before a resume. Each chain stops at the first device that fails. A failed save
 * writes no file, but a failed load leaves the devices before it with their new values.
 */
#include "state_file.h"

#include <cstdio>

#include "cpu_driver.h"
#include "filename.h"
#include "machine/crtc.h"
#include "machine/fdc.h"
#include "machine/intr.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/memory.h"
#include "machine/pio.h"
#include "machine/sound_board.h"
#include "machine/sub_board.h"
#include "screen/screen.h"
#include "state.h"
#include "verbose.h"

namespace {

bool save_devices() {
    return statesave_emu() && statesave_memory() && statesave_main() && statesave_crtc() &&
           statesave_sound() && statesave_pio() && statesave_scrn() && statesave_intr() &&
           statesave_keyboard() && statesave_sub() && statesave_fdc();
}

// The sound board comes early, because its kind decides whether there is ADPCM memory to load.
bool load_devices() {
    return stateload_emu() && stateload_sound() && stateload_memory() && stateload_main() &&
           stateload_crtc() && stateload_pio() && stateload_scrn() && stateload_intr() &&
           stateload_keyboard() && stateload_sub() && stateload_fdc();
}

bool has_name() {
    if (file_state.empty()) std::printf("state-file name not defined\n");
    return !file_state.empty();
}

}  // namespace

void stateload_init() {
    // An existing name is kept when there is no resume, or when the user chose it. Otherwise the
    // standard name is set, and if that fails the resume is called off.
    if (!file_state.empty() && (!resume_flag || resume_file_given)) return;
    if (filename_set_state(true)) return;
    std::printf("stateload: Intarnal err...\n");
    resume_flag = 0;
}

bool statesave_file() {
    if (!has_name()) return false;
    if (verbose_suspend) std::printf("statesave : %s\n", file_state.c_str());
    return statesave_to(file_state, save_devices);
}

bool stateload_file() {
    if (!has_name()) return false;
    if (verbose_suspend) std::printf("stateload: %s\n", file_state.c_str());
    return stateload_from(file_state, load_devices, resume_force);
}

bool stateload_check_file() {
    // With no blocks to load, only the header is read and no device is touched.
    const auto no_blocks = [] { return true; };
    const bool valid = stateload_from(file_state, no_blocks, resume_force);
    if (verbose_suspend) std::printf("stateload: file check ... %s\n", valid ? "OK" : "FAILED");
    return valid;
}
