// The monitor: a line debugger on the console, for both CPUs and everything around them.
#pragma once

#include <string_view>

/// Whether Ctrl+C and the menu lead into the monitor.
inline int monitor_enabled = 0;

/// The body of MODE_MONITOR: runs commands from standard input until another mode is requested.
void monitor_main();

/// Runs one line as if it had been typed at the prompt.
void monitor_run_line(std::string_view line);
