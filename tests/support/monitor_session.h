// The built program, driven line by line through its monitor.
#pragma once

#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"

constexpr const char* MONITOR_PROMPT = "VELMORA> ";

struct monitor_exchange {
    std::string line;
    std::string reply;
};

/// What the monitor says to a line whose word at `position` does not fit.
std::string monitor_refusal(int position);

class monitor_session {
public:
    /// Waits for the first prompt. "-monitor -nowait -nosound" come before `arguments`. A CPU for which
    /// `home` has no ROM idles in a loop.
    explicit monitor_session(const temp_dir& home, const std::vector<std::string>& arguments = {});

    /// All that is printed up to the next prompt. Throws when none comes.
    std::string ask(const std::string& line);

    /// Fails the test for each reply that is another.
    void expect(const std::vector<monitor_exchange>& dialogue);

    child_process program;

private:
    std::string next_reply();

    size_t seen = 0;
};
