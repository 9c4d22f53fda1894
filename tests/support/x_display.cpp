/*
 * Runs a private Xvfb and holds one Xlib connection to it, through which a test finds, focuses,
 * reads and closes the program's window. The constructor must learn the display number from the
 * server before it can connect. No window is remembered: each operation asks window() for the
 * topmost one again, so it follows a window that is replaced.
 */
#include "support/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "text.h"

namespace {

// With -displayfd 1 the server writes its display number to standard output, where the constructor
// reads it. With -noreset it does not reset when its last client leaves.
std::vector<std::string> server_command() {
    const std::string screen = text_format("%dx%dx24", x_display::WIDTH, x_display::HEIGHT);
    return {"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", screen};
}

std::string title_of(Display* display, Window window) {
    // A window without a name gives an empty title. Otherwise Xlib has allocated the value, and it
    // is copied before XFree.
    XTextProperty text{};
    if (!XGetWMName(display, window, &text) || !text.value) return "";
    std::string title(text.value, text.value + text.nitems);
    XFree(text.value);
    return title;
}

}  // namespace

struct x_display::connection {
    Display* display;
};

x_display::x_display() : server(server_command(), "/") {
    // The server picks a free number, and prints it once it takes clients.
    if (!server.wait_for("\n")) throw std::runtime_error("Xvfb did not start");
    // The conversion stops at the newline, so an output of "99\n" becomes ":99".
    name = ":" + std::to_string(std::stoi(server.output()));
    client = std::make_unique<connection>(connection{XOpenDisplay(name.c_str())});
    if (!client->display) throw std::runtime_error("cannot open display " + name);

    // A busy machine must not turn one stroke into several.
    XAutoRepeatOff(client->display);
    // Xlib only queues the request above; this sends it and waits until the server has handled it.
    XSync(client->display, False);

    // A window may go at any moment, also between two questions about it.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

x_display::~x_display() {
    // The connection closes while the server still runs, as Xlib ends the whole process when it
    // finds its server gone.
    XCloseDisplay(client->display);
    // Killed outright, the server would leave its socket behind.
    server.signal(SIGTERM);
    server.wait();
}

environment x_display::variables(sdl_library library) const {
    // Xlib, D-Bus and SDL 2 leak on their own; ours are looked for on the dummy driver.
    environment result{{"DISPLAY", name}, {"SDL_VIDEODRIVER", "x11"}, {"LSAN_OPTIONS", "detect_leaks=0"}};
    if (library == SDL_COMPAT) {
        if (!std::filesystem::is_directory(SDL_COMPAT_DIR)) throw std::runtime_error("no " SDL_COMPAT_DIR);
        // OpenGL in software would take longer to start than a test takes to run.
        result.insert({{"LD_LIBRARY_PATH", SDL_COMPAT_DIR},
                       {"SDL_RENDER_DRIVER", "software"},
                       {"SDL_FRAMEBUFFER_ACCELERATION", "0"}});
    }
    return result;
}

x_window x_display::window() const {
    Display* const display = client->display;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, XDefaultRootWindow(display), &root, &parent, &children, &count);

    // XQueryTree lists the children from bottom to top, so the last viewable one to overwrite this
    // is the topmost. With none, the id stays 0.
    x_window top;
    for (const Window child : std::span(children, count)) {
        XWindowAttributes attributes;
        // A window that has gone since the query makes this call return 0 and is passed over.
        if (XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable) {
            top = {child, title_of(display, child), attributes.width, attributes.height};
        }
    }
    XFree(children);
    return top;
}

bool x_display::focus_window(int width, int height) const {
    // All steps are repeated until the server itself names the window as focused. A window that is
    // not yet viewable cannot take the focus; that error is swallowed and the next round tries
    // again.
    return eventually([&] {
        const x_window top = window();
        if (top.width != width || top.height != height) return false;
        XMoveWindow(client->display, top.id, 0, 0);
        XSetInputFocus(client->display, top.id, RevertToPointerRoot, CurrentTime);
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(client->display, &focused, &revert);
        return focused == top.id;
    });
}

uint32_t x_display::pixel(int x, int y) const {
    // Without a window the call fails and the result is 0, the same as black.
    XImage* const image = XGetImage(client->display, window().id, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const uint32_t color = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return color;
}

void x_display::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const process_result result = child_process(command, "/", {{"DISPLAY", name}}).finish();
    if (result.status != 0) throw std::runtime_error("xdotool failed: " + result.err);
}

void x_display::maximize() const {
    // No window manager is there to answer a request to maximize, so the window is simply given
    // the size of the screen.
    XMoveResizeWindow(client->display, window().id, 0, 0, WIDTH, HEIGHT);
    XSync(client->display, False);
}

void x_display::request_close() const {
    Display* const display = client->display;
    XEvent event{};
    // This is the message by which a window manager asks a program to close its window: type
    // WM_PROTOCOLS, with WM_DELETE_WINDOW as the first of its 32-bit items. The program decides
    // what to do with it, so the window may still be there on return.
    event.xclient.type = ClientMessage;
    event.xclient.window = window().id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
}
