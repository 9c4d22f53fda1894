// An X server of the test's own (Xvfb, without a window manager), for the built program in a real window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/process.h"

/// SDL 1.2 itself, or its compatibility layer over SDL 2.
enum sdl_library { SDL_CLASSIC, SDL_COMPAT };

struct x_window {
    unsigned long id = 0;  ///< 0 when there is none
    std::string title;
    int width = 0;
    int height = 0;
};

class x_display {
public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 1024;

    x_display();
    ~x_display();

    /// For `start_velmora`. Throws when the library is not installed.
    [[nodiscard]] environment variables(sdl_library library) const;

    /// The topmost window that shows.
    [[nodiscard]] x_window window() const;

    /// Waits for a window of that size, moves it into the corner and gives it the keyboard.
    [[nodiscard]] bool focus_window(int width, int height) const;

    /// 0xRRGGBB at a place in the window.
    [[nodiscard]] uint32_t pixel(int x, int y) const;

    /// Runs xdotool to its end, as in `xdotool({"key", "F12"})`. Throws when it fails.
    void xdotool(const std::vector<std::string>& arguments) const;

    // What a window manager would do.
    void maximize() const;
    void request_close() const;

private:
    struct connection;

    child_process server;
    std::string name;
    std::unique_ptr<connection> client;
};
