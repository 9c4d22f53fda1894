// Loading, saving and listing BASIC programs.
#include <cstdio>

#include "monitor/argument.h"
#include "monitor/basic.h"
#include "monitor/commands.h"
#include "monitor/stream.h"

namespace {

/// Ends the line.
bool take_is_binary() {
    // A missing argument compares unequal to any keyword, so text is the default.
    const bool binary = monitor_take_optional_arg(ARG_BASIC) == KEYWORD_BINARY;
    monitor_end_args();
    return binary;
}

}  // namespace

void monitor_cmd_loadbas() {
    const std::string name = monitor_take_word();
    const bool binary = take_is_binary();
    const monitor_stream stream = monitor_open(name, "r");
    if (!stream) return;

    const int size = binary ? basic_load_binary(stream.get()) : basic_encode(stream.get());
    // A size of 0 means that the conversion has printed its own error.
    if (size > 0) std::printf("Load [%s] (size %d)\n", name.c_str(), size);
}

void monitor_cmd_savebas() {
    // Without a file name the listing goes to the console, always as text.
    if (!monitor_has_arg()) return static_cast<void>(basic_decode(stdout));

    const std::string name = monitor_take_word();
    const bool binary = take_is_binary();
    file_handle file = monitor_create(name, "w");
    if (!file) return;

    const int size = binary ? basic_save_binary(file_stream(file)) : basic_decode(file_stream(file));
    // The stream's error state has to be read before `file_close`. Binary saving checks its own
    // write count.
    const bool text_lost = !binary && std::ferror(file_stream(file));
    // The close comes first in the condition, so it also runs when text was lost.
    if (!file_close(file) || text_lost) {
        monitor_report_write_error(name);
    } else if (size > 0) {
        std::printf("Save [%s] (size %d)\n", name.c_str(), size);
    }
}
