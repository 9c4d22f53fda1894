// Catching the host's signals, and waiting for console input in a way that they can end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

using signal_handler = void (*)(int number);

/// Reads and writes that the signal interrupts carry on afterwards.
void signal_catch(int number, signal_handler handler);

/// The same, but a second signal of that kind has its default effect.
void signal_catch_once(int number, signal_handler handler);

/// Makes a write beyond the process's file-size limit fail, where it would end the process.
void signal_ignore_file_size_limit();

/// The next line of standard input with its line feed, in pieces of at most `limit` characters. Nothing at
/// the end of the input, or as soon as a signal handler has made `give_up` true.
[[nodiscard]] std::optional<std::string> signal_aware_read_line(size_t limit, bool (*give_up)());
