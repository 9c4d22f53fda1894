/*
 * Starts the emulator inside the fuzzer's process, bounds how long it runs, and puts its settings
 * and devices back. fuzz_machine_prepare notes the settings and saves the state of a fresh
 * emulator; the destructor of each fuzz_machine loads that state and runs the restorers. During a
 * run the callbacks of both CPUs are wrapped, so that each slice is charged to a shared budget,
 * and MODE_MONITOR is requested once that is spent.
 */
#include "fuzz/machine.h"

#include <SDL.h>

#include <csignal>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

#include "config.h"
#include "cpu_driver.h"
#include "dir.h"
#include "emu.h"
#include "filename.h"
#include "fuzz/host.h"
#include "host/graph.h"
#include "machine/intr.h"
#include "machine/keyboard.h"
#include "machine/main_board.h"
#include "machine/sub_board.h"
#include "media.h"
#include "monitor/breakpoints.h"
#include "monitor/variable_table.h"
#include "option_table.h"
#include "run.h"
#include "sound/sdl_audio.h"
#include "sound/sound.h"
#include "state_file.h"
#include "support/disk_image.h"
#include "support/files.h"
#include "support/paths.h"
#include "zeph/event.h"

namespace {

/// A larger window is only more border, and slow to clear.
constexpr int WINDOW_LIMIT = 1400;

// The work that is allowed for each frame.
constexpr int FRAME_STATES = 160'000;
// Charged on top of a slice's own states, so that very short slices use the budget up too: 320,000
// is gone after at most 10,000 slices.
constexpr int SLICE_COST = 32;
constexpr int LONGEST_SLICE = 20'000;

constexpr int EVENT_LIMIT = 32;
constexpr int MENU_PAGES = 10;
constexpr int NEXT_PAGE_KEY = KEY88_HELP;

std::optional<temp_dir> fresh_state_dir;
std::vector<std::function<void()>> restorers;

std::string fresh_state() { return *fresh_state_dir / "fresh.sta"; }

// The closure holds a reference to the variable and a copy of its present value, so it can run
// after every input. Pass only variables that live as long as `restorers`, not locals.
template <class... Value>
void keep(Value&... variables) {
    (restorers.emplace_back([&variables, value = variables] { variables = value; }), ...);
}

template <class Table>
void keep_targets(const Table& table) {
    // Keeps only targets that are pointers to objects. Function pointers and alternatives that are
    // no pointers have no value to put back.
    const auto keep_variable = []<class Target>(Target target) {
        if constexpr (std::is_object_v<std::remove_pointer_t<Target>> && std::is_pointer_v<Target>) {
            keep(*target);
        }
    };
    for (const auto& row : table) std::visit(keep_variable, row.target);
}

void keep_settings() {
    keep_targets(option_table());
    keep_targets(monitor_var_table());
    keep(file_state, file_snap, resume_flag, resume_force, resume_file_given);
    keep(file_disk, file_tapeload, file_tapesave, file_serialin, file_serialout, file_printer);
    keep(use_sound, use_kelda, sound_close_in_menu, sound_sample_rate, sdl_buffer_size, sdl_buffer_num);
    keep(sound_fm_volume, sound_psg_volume, sound_beep_volume, sound_rhythm_volume, sound_adpcm_volume);
    keep(trace_count);
}

/// A resume that fails ends the process.
bool can_resume() { return resume_file_given && stateload_file(); }

/// The fuzzer must still be able to be interrupted.
bool set_up_without_signals() {
    struct sigaction interrupt {
    }, terminate{};
    sigaction(SIGINT, nullptr, &interrupt);
    sigaction(SIGTERM, nullptr, &terminate);
    const bool ready = run_set_up();
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGTERM, &terminate, nullptr);
    return ready;
}

// The budget of the present run, filled by fuzz_run_request and charged by `spend` for both CPUs.
// The run is stopped when either the frames or the work reaches zero.
int frames_left = 0;
int64_t work_left = 0;
int64_t sub_states = 0;
void (*sub_update)() = nullptr;

void watch_slices();

void spend(const z80_cpu& cpu, bool frame_ended) {
    work_left -= int64_t{cpu.state_count} + SLICE_COST;
    frames_left -= frame_ended;
    if (frames_left <= 0 || work_left <= 0) emu_request_mode(MODE_MONITOR);
    watch_slices();
}

void watch_main_slice() {
    // Where the frame's count would stand if the frame went on, worked out before intr_update
    // changes it. From 50,000 and a slice of 1,000, a count of 51,000 means the same frame, and
    // 200 means that a new one has begun.
    const int64_t position = int64_t{frame_state_count} + main_cpu.state_count;
    intr_update();
    spend(main_cpu, frame_state_count < position);
}

// With short frames, the disk unit has the screen drawn all the time.
void watch_sub_slice() {
    sub_states += sub_cpu.state_count;
    // A rate of zero would put the bound at zero and end a frame with every slice, so it is ruled
    // out first. A rate of 2 counts a frame after two vsyncs' worth of the sub CPU's states.
    const bool drawn = sub_load_rate != 0 && sub_states >= int64_t{sub_load_rate} * states_per_vsync;
    if (drawn) sub_states = 0;
    sub_update();
    spend(sub_cpu, drawn);
}

// Again after every slice, since a reset installs the boards' own callbacks.
void watch_slices() {
    main_cpu.intr_update = watch_main_slice;
    sub_cpu.intr_update = watch_sub_slice;
    for (z80_cpu* cpu : {&main_cpu, &sub_cpu}) cpu->slice_length = std::min(cpu->slice_length, LONGEST_SLICE);
}

void drop_events() {
    for (SDL_Event event; SDL_PollEvent(&event);) continue;
}

// Takes three bytes: one picks the type, modulo the length of TYPES, and two make a little-endian
// value that is cut down to the fields of that type. So 0, 0x1A, 1 is a key press with scan code
// 0x1A and symbol 0x11A.
SDL_Event take_event(fuzz_input& input) {
    constexpr uint8_t TYPES[] = {SDL_KEYDOWN,       SDL_KEYDOWN,       SDL_KEYUP,
                                 SDL_MOUSEMOTION,   SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONDOWN,
                                 SDL_JOYAXISMOTION, SDL_JOYBUTTONUP,   SDL_JOYBUTTONDOWN};
    const uint8_t type = input.pick(TYPES);
    const auto value = static_cast<int16_t>(input.number(2));
    const uint8_t small = value & 7;
    const uint16_t position = value;
    const auto symbol = static_cast<SDLKey>(position % SDLK_LAST);
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return {.key = {type, 0, 0, {static_cast<uint8_t>(value), symbol}}};
        case SDL_MOUSEMOTION: return {.motion = {type, 0, 0, position, position, value, value}};
        case SDL_JOYAXISMOTION: return {.jaxis = {type, 0, small, value}};
        case SDL_JOYBUTTONUP:
        case SDL_JOYBUTTONDOWN: return {.jbutton = {type, 0, small}};
        default: return {.button = {type, 0, small}};
    }
}

}  // namespace

void fuzz_machine_prepare() {
    for (const std::string rom : {"N88.ROM", "N88SUB.ROM"}) {
        write_file(rom, read_file(build_path("firmware/" + rom)));
    }
    write_disks("game.d88", {standard_disk("ONE", 2), standard_disk("TWO", 1)});
    write_file("tape.cmt", disk_pattern(200, 1));

    // Must come before the first fuzz_machine, whose command line already changes settings.
    keep_settings();
    fresh_state_dir.emplace();
    const fuzz_machine machine({});
    file_state = fresh_state();
    // Saved while the machine still stands; its destructor, at the end of this function, is the
    // first to load the file.
    fuzz_require(statesave_file());
}

void fuzz_machine_restore() {
    file_state = fresh_state();
    fuzz_require(stateload_file());
    // After the load, so that the restorers have the last word. They also put back file_state,
    // which was set above for the load.
    for (const auto& restore : restorers) restore();
    breakpoints_clear_all();
    drop_events();
}

fuzz_machine::fuzz_machine(const fuzz_words& arguments) {
    fuzz_words command{"velmora", "-nowait"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Refused options leave `set_up` false, so nothing is torn down, but the destructor still
    // restores the settings that were read before the refusal.
    if (!dir_init() || !config_init(command)) return;

    resume_flag = resume_flag && can_resume();
    window_width = std::min(window_width, WINDOW_LIMIT);
    window_height = std::min(window_height, WINDOW_LIMIT);
    // Set before the set-up itself, so that one which fails halfway is torn down as well.
    set_up = true;
    SDL_InitSubSystem(SDL_INIT_VIDEO);  // the last stop closed it, and keyconf.ini asks for its driver
    ready = set_up_without_signals();
}

fuzz_machine::~fuzz_machine() {
    if (set_up) run_tear_down();
    fuzz_machine_restore();
}

// Returns at once unless a run has been requested. Two frames allow 320,000 states of work, shared
// by both CPUs.
void fuzz_run_request(int frames) {
    if (emu_get_request() != MODE_EXEC) return;
    frames_left = frames;
    work_left = int64_t{frames} * FRAME_STATES;
    sub_states = 0;
    // Must be read before watch_slices replaces it, or watch_sub_slice would call itself without
    // end.
    sub_update = sub_cpu.intr_update;
    watch_slices();
    emu_run_mode();
    main_cpu.intr_update = intr_update;
    sub_cpu.intr_update = sub_update;
}

void fuzz_run_frames(int frames) {
    emu_request_mode(EXEC_GO);
    fuzz_run_request(frames);
}

void fuzz_queue_events(fuzz_input input) {
    for (int count = 0; count < EVENT_LIMIT && !input.empty(); ++count) {
        SDL_Event event = take_event(input);
        SDL_PushEvent(&event);
    }
}

void fuzz_visit_menu() {
    drop_events();
    fuzz_host_on_delay = [pages_left = MENU_PAGES]() mutable {
        // The first ten pauses each press and release the key for the next page, and the eleventh
        // asks to quit.
        if (pages_left-- == 0) return zeph_request_quit();
        for (const bool pressed : {true, false}) keyboard_key_event(NEXT_PAGE_KEY, pressed);
    };
    emu_request_mode(MODE_MENU);
    emu_run_mode();
    // Cleared, or pauses outside the menu would press keys too.
    fuzz_host_on_delay = {};
}

void fuzz_reload_state() {
    file_state = "reloaded.sta";
    // A save may fail, but a state that was saved and does not load aborts.
    if (statesave_file()) fuzz_require(run_stateload());
}
