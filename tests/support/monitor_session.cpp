/*
 * Starts the built emulator in its monitor and talks to it over the child's standard input and
 * output. A line goes out, next_reply waits for the following prompt, and what was printed in
 * between is the reply. A line that brings no prompt back therefore ends in an exception.
 */
#include "support/monitor_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

child_process start_in_monitor(const temp_dir& home, const std::vector<std::string>& arguments) {
    const byte_vector idle_loop{0x18, 0xFE};
    for (const char* rom : {"N88.ROM", "N88SUB.ROM"}) {
        // ROMs that the test wrote before the session stay as they are.
        if (!std::filesystem::exists(home / rom)) write_file(home / rom, idle_loop);
    }
    std::vector<std::string> all{"-monitor", "-nowait", "-nosound"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return start_velmora(home, all);
}

}  // namespace

std::string monitor_refusal(int position) {
    return "Invalid argument (arg " + std::to_string(position) + ")\n";
}

monitor_session::monitor_session(const temp_dir& home, const std::vector<std::string>& arguments)
    : program(start_in_monitor(home, arguments)) {
    // Consumes the greeting and the first prompt, so that the first ask returns just its own
    // reply.
    next_reply();
}

std::string monitor_session::ask(const std::string& line) {
    program.send(line + "\n");
    return next_reply();
}

void monitor_session::expect(const std::vector<monitor_exchange>& dialogue) {
    for (const auto& [line, reply] : dialogue) EXPECT_EQ(ask(line), reply) << MONITOR_PROMPT << line;
}

std::string monitor_session::next_reply() {
    const bool prompted = program.wait_for(MONITOR_PROMPT);
    std::string reply = program.output().substr(seen);
    if (!prompted) throw std::runtime_error("no prompt after: " + reply);
    reply.resize(reply.find(MONITOR_PROMPT));
    // Skips the prompt too: a reply of 20 characters and the prompt's 9 move it by 29. That is
    // where wait_for has put its own mark, so both search on from the same place.
    seen += reply.size() + std::string_view(MONITOR_PROMPT).size();
    return reply;
}
