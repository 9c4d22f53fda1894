// Asking the user for a host file. The window has closed by the time that a handler runs, and CANCEL runs
// none. Paths are in the host's own bytes.
#pragma once

#include <functional>
#include <string>

#include "zeph/coded_text.h"

using menu_path_handler = std::function<void(const std::string& path)>;

/// `start` is a file or a directory; empty is the current one.
void menu_file_select(const zeph_text& title, const std::string& start, const menu_path_handler& chosen);

/// With a "Read only" box.
void menu_file_select(const zeph_text& title, const std::string& start, bool readonly,
                      const std::function<void(const std::string& path, bool readonly)>& chosen);

/// Asks `question` about a file that is there already, and runs `append` on a yes.
void menu_confirm_append(const zeph_text& question, const zeph_text& yes,
                         const std::function<void()>& append);
