#include "platform/signals.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

/// A handler may run on another thread, which does not wake this one.
constexpr timeval RECHECK_INTERVAL{0, 100'000};

void install(int number, signal_handler handler, int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART | flags;
    sigfillset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

/// Also true at the end of the input and on an error, which the read then reports.
bool input_is_ready() {
    fd_set descriptors;
    FD_ZERO(&descriptors);
    FD_SET(STDIN_FILENO, &descriptors);
    timeval timeout = RECHECK_INTERVAL;
    const int ready = select(STDIN_FILENO + 1, &descriptors, nullptr, nullptr, &timeout);
    return ready > 0 || (ready < 0 && errno != EINTR);
}

}  // namespace

void signal_catch(int number, signal_handler handler) { install(number, handler, 0); }
void signal_catch_once(int number, signal_handler handler) { install(number, handler, SA_RESETHAND); }

void signal_ignore_file_size_limit() { install(SIGXFSZ, SIG_IGN, 0); }

std::optional<std::string> signal_aware_read_line(size_t limit, bool (*give_up)()) {
    std::string line;
    while (line.size() < limit && !line.ends_with('\n')) {
        if (give_up()) return std::nullopt;
        if (!input_is_ready()) continue;

        // Unbuffered: select cannot see what waits in a stream's buffer.
        char c = 0;
        const ssize_t count = read(STDIN_FILENO, &c, 1);
        if (count > 0) {
            line += c;
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            break;
        }
    }
    return line.empty() ? std::nullopt : std::optional(line);
}
