// State files, and the files behind the tape, the printer and the serial line.
#include <cinttypes>
#include <cstdio>

#include "emu.h"
#include "file.h"
#include "filename.h"
#include "machine/sio.h"
#include "media.h"
#include "monitor/argument.h"
#include "monitor/commands.h"
#include "run.h"
#include "state_file.h"
#include "text.h"

namespace {

// One entry per device that works through a file, which lets assign() serve all five commands
// without knowing which device it has. `file` points at the live setting and is read at print
// time, so the name shown is the current one.
struct medium {
    const std::string* file;
    bool (*set)(const std::string& name);
    void (*unset)();
    const char* title;
    const char* confirmation;
    const char* title_on_failure;
    std::string (*progress)();
};

// How far the serial input has been read: position 50 of size 200 gives " ( 25%)". A size of 0 is
// answered first, because the division below would otherwise fail. Without a result from
// sio_tell() the text is empty.
std::string serial_progress() {
    const auto progress = sio_tell();
    if (!progress) return "";
    if (progress->size == 0) return " (END)";
    return text_format(" (%3" PRId64 "%%)", progress->position * 100 / progress->size);
}

// `progress` is left out here and is therefore null, which print_assignment() tests for. SERIAL_IN
// is the one entry that fills it.
constexpr medium TAPE_LOAD{&file_tapeload,    media_set_tapeload, media_unset_tapeload,
                           "Tape load image", "Tape set as load", "Tape"};
constexpr medium TAPE_SAVE{&file_tapesave,    media_set_tapesave, media_unset_tapesave,
                           "Tape save image", "Tape set as save", "Tape"};
constexpr medium PRINTER{&file_printer,    media_set_printer,    media_unset_printer,
                         "Printout image", "Printout image set", "Printout image"};
constexpr medium SERIAL_IN{&file_serialin,        media_set_serialin, media_unset_serialin, "Serial-In image",
                           "Serial-In image set", "Serial-In image",  serial_progress};
constexpr medium SERIAL_OUT{&file_serialout,    media_set_serialout,    media_unset_serialout,
                            "Serial-Out image", "Serial-Out image set", "Serial-Out image"};

void print_assignment(const medium& device) {
    if (device.file->empty()) {
        std::printf("  %s is NOT set\n", device.title);
    } else {
        const std::string progress = device.progress ? device.progress() : "";
        std::printf("  %s is -> %s%s\n", device.title, device.file->c_str(), progress.c_str());
    }
}

// With no word it prints the current file, with "-" it detaches the file and prints the result,
// and with any other word it attaches that file. The whole line is parsed before anything changes,
// so an argument_error leaves the medium as it was.
void assign(const medium& device) {
    const auto name = monitor_take_optional_word();
    monitor_end_args();

    if (!name) {
        print_assignment(device);
    } else if (*name == "-") {
        device.unset();
        print_assignment(device);
    } else if (device.set(*name)) {
        std::printf("-- %s --\n   file ->[%s] \n", device.confirmation, name->c_str());
    } else {
        std::printf("** %s %s can't set **\n", device.title_on_failure, name->c_str());
    }
}

/// A name on the line becomes `file_state`.
[[nodiscard]] bool take_state_name() {
    // Without a word the stored name goes through the same test and is stored again, so it is the
    // default for both commands.
    const std::string name = monitor_take_optional_word().value_or(file_state);
    monitor_end_args();
    // The limit itself is excluded: a name of FILE_NAME_LIMIT - 1 bytes passes. A refused name
    // leaves `file_state` untouched.
    if (name.size() >= FILE_NAME_LIMIT) {
        std::printf("filename too long\n");
        return false;
    }
    // The name is kept even if the save or load that follows fails.
    file_state = name;
    return true;
}

}  // namespace

void monitor_cmd_statesave() {
    if (!take_state_name()) return;

    if (statesave_file()) {
        std::printf("statesave succsess\n  state-file = %s\n", file_state.c_str());
    } else {
        std::printf("statesave failed\n");
    }
}

void monitor_cmd_stateload() {
    if (!take_state_name()) return;

    // The check comes first, so a file that fails it never reaches run_stateload().
    if (!stateload_check_file()) {
        std::printf("state-file \"%s\" not exist or broken\n", file_state.c_str());
    } else if (run_stateload()) {
        std::printf("stateload succsess\n  state-file = %s\n", file_state.c_str());
        // Reached after a successful load alone; neither failure branch requests a mode.
        emu_request_mode(EXEC_GO);
    } else {
        std::printf("stateload failed\n");
    }
}

void monitor_cmd_tapeload() { assign(TAPE_LOAD); }
void monitor_cmd_tapesave() { assign(TAPE_SAVE); }
void monitor_cmd_printer() { assign(PRINTER); }
void monitor_cmd_serialin() { assign(SERIAL_IN); }
void monitor_cmd_serialout() { assign(SERIAL_OUT); }
