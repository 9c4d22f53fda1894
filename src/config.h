// The settings at start-up: the command line first, then velmora.ini, then the disk's own file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline int use_config = 1;

/// `arguments` begins with the program's name. False when the command line is too wrong to go on.
[[nodiscard]] bool config_init(const std::vector<std::string>& arguments);

/// Takes the next word off `text`, without its quotes and escapes. Empty at a comment and at the line's end.
std::string config_get_word(std::string_view& text);
