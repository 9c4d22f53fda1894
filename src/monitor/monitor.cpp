/*
 * Reads command lines, looks up the first word in a table and calls the function found there,
 * which takes the remaining words itself. A bad argument travels back as an argument_error, which
 * becomes a message, so the prompt survives it. The monitor is left by requesting another mode;
 * the loop looks for such a request before each prompt and hands the same test to the line reader.
 * On every entry the remembered dump and disassembly positions are dropped and the status line and
 * screen are renewed.
 */
#include "monitor/monitor.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "emu.h"
#include "file.h"
#include "hotkey.h"
#include "machine/d88.h"
#include "monitor/argument.h"
#include "monitor/commands.h"
#include "monitor/usage.h"
#include "platform/signals.h"
#include "screen/screen.h"
#include "screen/status.h"

namespace {

constexpr size_t LINE_LIMIT = 255;

constexpr const char* BANNER = R"(
*******************************************************************************
* VELMORA   - monitor mode -                                                  *
*                                                                             *
*    Enter  go   or g  : Return to emulator                                   *
*    Enter  menu or m  : Enter menu mode                                      *
*    Enter  quit or q  : Quit VELMORA                                         *
*                                                                             *
*    Enter  help or ?  : Display help                                         *
*******************************************************************************

)";

// Cleared on the first entry, so later stays in the monitor start without the banner.
bool monitor_banner_pending = true;

// Declared ahead because the table needs its address, while its body searches that table.
void monitor_cmd_help();
void monitor_cmd_menu() { emu_request_mode(MODE_MENU); }
void monitor_cmd_quit() { emu_request_mode(MODE_QUIT); }
void monitor_cmd_misc() { hotkey_status(); }

struct monitor_command {
    const char* name;
    void (*run)();
    const char* usage;
    const char* summary;
};

// The order is that of the "help" listing. An alias is a row of its own right after the full name,
// where its '' marks read as "the same". Case counts: "s" and "S" are different commands.
constexpr monitor_command MONITOR_CMD_TABLE[] = {
    {"help", monitor_cmd_help, USAGE_HELP, "print help"},
    {"?", monitor_cmd_help, USAGE_HELP, "     ''   "},
    {"menu", monitor_cmd_menu, USAGE_MENU, "enter menu-mode"},
    {"m", monitor_cmd_menu, USAGE_MENU, "     ''        "},
    {"quit", monitor_cmd_quit, USAGE_QUIT, "quit velmora"},
    {"q", monitor_cmd_quit, USAGE_QUIT, "     ''     "},
    {"go", monitor_cmd_go, USAGE_GO, "exec emu"},
    {"g", monitor_cmd_go, USAGE_GO, "    ''  "},
    {"trace", monitor_cmd_trace, USAGE_TRACE, "trace emu"},
    {"t", monitor_cmd_trace, USAGE_TRACE, "    ''   "},
    {"step", monitor_cmd_step, USAGE_STEP, "step emu"},
    {"s", monitor_cmd_step, USAGE_STEP, "    ''   "},
    {"S", monitor_cmd_S, USAGE_STEP_ALL, "    ''   "},
    {"break", monitor_cmd_break, USAGE_BREAK, "set break point"},
    {"read", monitor_cmd_read, USAGE_READ, "read memory"},
    {"write", monitor_cmd_write, USAGE_WRITE, "write memory "},
    {"dump", monitor_cmd_dump, USAGE_DUMP, "dump memory"},
    {"dumpext", monitor_cmd_dumpext, USAGE_DUMPEXT, "dump external ram memory"},
    {"fill", monitor_cmd_fill, USAGE_FILL, "fill memory"},
    {"move", monitor_cmd_move, USAGE_MOVE, "move memory"},
    {"search", monitor_cmd_search, USAGE_SEARCH, "search memory"},
    {"in", monitor_cmd_in, USAGE_IN, "input port"},
    {"out", monitor_cmd_out, USAGE_OUT, "output port"},
    {"loadmem", monitor_cmd_loadmem, USAGE_LOADMEM, "load memory from file"},
    {"savemem", monitor_cmd_savemem, USAGE_SAVEMEM, "save memory to file"},
    {"reset", monitor_cmd_reset, USAGE_RESET, "reset PC8800 system"},
    {"reg", monitor_cmd_reg, USAGE_REG, "show/set CPU register"},
    {"disasm", monitor_cmd_disasm, USAGE_DISASM, "disassemble"},
    {"set", monitor_cmd_set, USAGE_SET, "show variable"},
    {"show", monitor_cmd_show, USAGE_SHOW, "show/set variable"},
    {"redraw", monitor_cmd_redraw, USAGE_REDRAW, "redraw screen"},
    {"resize", monitor_cmd_resize, USAGE_RESIZE, "resize screen"},
    {"drive", monitor_cmd_drive, USAGE_DRIVE, "operate disk drive"},
    {"file", monitor_cmd_file, USAGE_FILE, "disk image file utility"},
    {"statesave", monitor_cmd_statesave, USAGE_STATESAVE, "state-save VELMORA"},
    {"stateload", monitor_cmd_stateload, USAGE_STATELOAD, "state-load VELMORA"},
    {"snapshot", monitor_cmd_snapshot, USAGE_SNAPSHOT, "save screen snapshot"},
    {"loadfont", monitor_cmd_loadfont, USAGE_LOADFONT, "load text-font file"},
    {"savefont", monitor_cmd_savefont, USAGE_SAVEFONT, "save text-font file"},
    {"misc", monitor_cmd_misc, USAGE_MISC, "for debug"},
    {"fbreak", monitor_cmd_fbreak, USAGE_FBREAK, "set fdc break point"},
    {"textscr", monitor_cmd_textscr, USAGE_TEXTSCR, "print text screen"},
    {"loadbas", monitor_cmd_loadbas, USAGE_LOADBAS, "load basic list"},
    {"savebas", monitor_cmd_savebas, USAGE_SAVEBAS, "save basic list"},
    {"tapeload", monitor_cmd_tapeload, USAGE_TAPELOAD, "set tape-image as load"},
    {"tapesave", monitor_cmd_tapesave, USAGE_TAPESAVE, "set tape-image as save"},
    {"printer", monitor_cmd_printer, USAGE_PRINTER, "set printout-image-file"},
    {"serialin", monitor_cmd_serialin, USAGE_SERIALIN, "set serial-in-image-file"},
    {"serialout", monitor_cmd_serialout, USAGE_SERIALOUT, "set serial-out-image-file"},
};

// Compares whole names by content, so an abbreviation works only if it has its own row. Null means
// that there is no such command.
const monitor_command* find_command(std::string_view name) {
    const auto* command = std::ranges::find(MONITOR_CMD_TABLE, name, &monitor_command::name);
    return command == std::end(MONITOR_CMD_TABLE) ? nullptr : command;
}

// The usage text is itself the format string. Texts without a "%d" ignore the argument, which
// printf allows, but a literal percent sign in one of them has to be written as "%%".
void print_usage(const monitor_command& command) { std::printf(command.usage, D88_MAX_IMAGES); }

void print_summaries() {
    std::printf("help\n");
    for (const monitor_command& command : MONITOR_CMD_TABLE) {
        std::printf("  %-10s %s\n", command.name, command.summary);
    }
    std::printf("     Note: type \"help <command-name>\" for more details.\n");
}

void monitor_cmd_help() {
    const auto name = monitor_take_optional_word();
    monitor_end_args();
    if (!name) return print_summaries();

    const monitor_command* command = find_command(*name);
    // An unknown name is treated as a bad argument of "help", so run_command() prints the message.
    // The next line relies on this call not returning.
    if (!command) monitor_refuse_arg();
    print_usage(*command);
}

void run_command(const monitor_command& command) {
    // Steps past the command's own name, so that the function finds its first argument as the
    // current word.
    monitor_next_arg();
    file_flush();
    // Nothing but argument_error is caught; any other exception passes through monitor_run_line()
    // to its caller.
    try {
        command.run();
    } catch (const argument_error& error) {
        std::printf("Invalid argument (arg %d)\n", error.position);
    }
}

void monitor_enter() {
    monitor_forget_dump_positions();
    monitor_forget_disasm_positions();
    // Reads and clears the flag in one step.
    if (std::exchange(monitor_banner_pending, false)) std::fputs(BANNER, stdout);
    file_flush();

    status_set_message(STATUS_LEFT, STATUS_KEEP, " MONITOR ");
    status_set_message(STATUS_CENTER, STATUS_KEEP);
    status_set_message(STATUS_RIGHT, STATUS_KEEP);
    screen_force_redraw();
}

// Used by the loop and by the line reader, so a mode requested during the wait for input, as by
// the handler for SIGTERM, can be noticed there too.
bool stay_is_over() { return emu_get_request() != MODE_MONITOR; }

}  // namespace

void monitor_run_line(std::string_view line) {
    const std::vector<std::string>& words = monitor_tokenize(line);
    // A line without words does nothing, not even an error message.
    if (words.empty()) return;

    const monitor_command* command = find_command(words[0]);
    if (!command) {
        std::printf("Invalid command : %s\n", words[0].c_str());
    } else if (words.size() == 2 && words[1] == "?") {
        // Taken for exactly two words. With more words the "?" goes to the command as an ordinary
        // argument.
        print_usage(*command);
    } else {
        run_command(*command);
    }
}

void monitor_main() {
    monitor_enter();
    while (!stay_is_over()) {
        std::printf("VELMORA> ");
        // The prompt has no newline, so a line-buffered console would hold it back without the
        // flush.
        std::fflush(stdout);
        if (const auto line = signal_aware_read_line(LINE_LIMIT, stay_is_over)) {
            monitor_run_line(*line);
        } else {
            // No line came, as at the end of input. Without this request the loop would print
            // prompts for ever.
            emu_request_mode(MODE_QUIT);
        }
    }
    std::fflush(stdout);
}
