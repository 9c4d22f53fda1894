#include "host/event.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "emu.h"
#include "host/graph.h"
#include "hotkey.h"
#include "machine/keyboard.h"
#include "verbose.h"

namespace {

constexpr int MOUSE_BUTTONS = 5;
constexpr int JOY_BUTTONS = 8;
constexpr int JOY_THRESHOLD = 0x4000;

/// Keys give the characters that they type, not their places on the emulated keyboard.
bool unicode_on = false;

/// The codes with which keys went down on the machine. A key comes up with the same one, although the pause
/// or the software NumLock may have changed its meaning since.
std::map<SDLKey, int> machine_keys_down;

/// Whether the stick is up, down, left and right.
std::array<bool, 4> joy_axis_state{};

/// From a pixel of the display to one of the 640x400 screen.
int screen_position(int position, int offset) { return (position - offset) * 2 / (1 << screen_size_now); }

int key_code(const SDL_keysym& key) {
    if (!unicode_on) return keymap_key(key.sym, key.scancode);
    if (key88_is_printable(key.unicode)) return key.unicode;
    return key88_is_printable(key.sym) ? key.sym : keymap_symbol(key.sym);
}

void on_key_down(const SDL_keysym& key) {
    const int code = key_code(key);
    if (unicode_on) return keyboard_key_event(code, true);
    machine_keys_down[key.sym] = code;
    // Romaji input sees only presses. The character that it spells with may share its place on the emulated
    // keyboard with another host key, which the release of this one must leave held.
    keyboard_key_event(romaji_active ? keymap_spelling(code, (key.mod & KMOD_SHIFT) != 0) : code, true);
}

void on_key_up(const SDL_keysym& key) {
    const auto down = machine_keys_down.extract(key.sym);
    keyboard_key_event(down ? down.mapped() : key_code(key), false);
}

bool takes_focus(const SDL_Event& event) {
    return event.type == SDL_ACTIVEEVENT && (event.active.state & SDL_APPINPUTFOCUS);
}

void on_focus(bool gained) {
    if (gained) {
        keyboard_focus_in_event();
    } else {
        keyboard_focus_out_event();
    }
}

void on_mouse_motion(const SDL_MouseMotionEvent& event) {
    if (mouse_relative) {
        keyboard_mouse_motion(event.xrel, event.yrel, false);
    } else {
        keyboard_mouse_motion(screen_position(event.x, screen_offset_x),
                              screen_position(event.y, screen_offset_y), true);
    }
}

void on_mouse_button(const SDL_MouseButtonEvent& event) {
    if (event.button < 1 || event.button > MOUSE_BUTTONS) return;
    keyboard_button_event(KEY88_PTR_BUTTON1 + event.button - 1, event.type == SDL_MOUSEBUTTONDOWN);
}

void set_stick_direction(int code, bool held) {
    if (std::exchange(joy_axis_state[code - KEY88_STICK_UP], held) != held) {
        keyboard_joystick_event(code, held);
    }
}

void on_joy_axis(const SDL_JoyAxisEvent& event) {
    if (event.which != 0) return;
    const bool horizontal = event.axis == 0;
    set_stick_direction(horizontal ? KEY88_STICK_LEFT : KEY88_STICK_UP, event.value < -JOY_THRESHOLD);
    set_stick_direction(horizontal ? KEY88_STICK_RIGHT : KEY88_STICK_DOWN, event.value > JOY_THRESHOLD);
}

void on_joy_button(const SDL_JoyButtonEvent& event) {
    if (event.which != 0 || event.button >= JOY_BUTTONS) return;
    keyboard_joystick_event(KEY88_STICK_BUTTON1 + event.button, event.type == SDL_JOYBUTTONDOWN);
}

void on_quit() {
    if (verbose_proc) std::printf("Window Closed.....\n");
    keyboard_quit_event();
}

void handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: return on_key_down(event.key.keysym);
        case SDL_KEYUP: return on_key_up(event.key.keysym);
        case SDL_MOUSEMOTION: return on_mouse_motion(event.motion);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return on_mouse_button(event.button);
        case SDL_JOYAXISMOTION: return on_joy_axis(event.jaxis);
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: return on_joy_button(event.jbutton);
        case SDL_QUIT: return on_quit();
        case SDL_VIDEOEXPOSE: return graph_update_all();
    }
}

}  // namespace

void event_init_key_tables() {
    function_f[11] = FKEY_STATUS;
    function_f[12] = FKEY_MENU;
    keymap_init(graph_driver_name());
}

void event_update() {
    SDL_PumpEvents();
    // Events of no use to us are taken too, or they would fill SDL's queue and keep all others out.
    SDL_Event event;
    // The mode changes only after the batch, so it would take a loss and a regain of the focus in one batch
    // for a loss alone. Only the focus that the window has in the end counts, and a mode that an event after
    // it asked for, such as the menu key's, has the last word.
    std::optional<bool> focus;
    emu_mode request_at_focus = MODE_EXEC;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
        if (takes_focus(event)) {
            focus = event.active.gain != 0;
            request_at_focus = emu_get_request();
        } else {
            handle(event);
        }
    }
    if (focus && emu_get_request() == request_at_focus) on_focus(*focus);
}

void event_switch_mode() {
    unicode_on = emu_get_mode() != MODE_EXEC;
    SDL_EnableUNICODE(unicode_on);
    graph_set_mouse_mode();
}

bool event_joystick_init() {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    if (SDL_NumJoysticks() <= 0 || !SDL_JoystickOpen(0)) return false;
    SDL_JoystickEventState(SDL_ENABLE);
    return true;
}

void event_get_mouse_pos(int& x, int& y) {
    SDL_PumpEvents();
    SDL_GetMouseState(&x, &y);
    x = screen_position(x, screen_offset_x);
    y = screen_position(y, screen_offset_y);
}

const char* event_menu_key_name() { return "F12"; }
