// The sound options, which the main option table hands on when it does not know a name.
#pragma once

#include <string>

/// `name` has its dash, and `argument` is null when no word follows. Returns the number of words used: 0 for
/// a name that is no sound option, and -1 after an error message.
[[nodiscard]] int sound_option_parse(const std::string& name, const char* argument, int priority);

void sound_option_help();
