// The monitor's prompt, its reading of lines, and the signals that lead to it or past it.
#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "support/monitor_session.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Drives the monitor through its prompt: how it greets and quits, how a line becomes words and
// numbers, and what SIGINT and SIGTERM do at the prompt, in the running machine and in the menu.
// Tests that start inside the monitor send whole lines with ask or expect, and use the session's
// program for unfinished input, signals and the exit status. The signal table starts the program
// outside the monitor instead, and waits for a file as the sign that it may send its signal. This
// shared reply shows one byte four ways: 18H is 24, +24 and 00011000B.
constexpr const char* READ_AT_ZERO = "READ memory MAIN[ 0000H ] -> 18  (= 24 | +24 | 00011000B )\n";

TEST(MonitorConsole, GreetsOnceAndQuitsOnRequestOrAtTheEndOfInput) {
    const temp_dir home;
    // In the first two endings the bogus line must stay unread, or the reply would name it. The
    // last two end the input with nothing sent and in the middle of a line.
    for (const char* ending : {"quit\nbogus\n", "q now\nbogus\n", "", "redraw"}) {
        monitor_session monitor(home);
        EXPECT_THAT(monitor.program.output(),
                    HasSubstr("\n" + std::string(79, '*') + "\n* VELMORA   - monitor mode -   "));
        EXPECT_THAT(monitor.ask("step"), StartsWith("[MAIN CPU]\n"));
        monitor.program.send(ending);
        const process_result result = monitor.program.finish();
        EXPECT_EQ(result.status, 0) << ending;
        // The first and last match coincide only if the greeting came once; that it came at all
        // was checked before the first command.
        EXPECT_EQ(result.out.find("monitor mode"), result.out.rfind("monitor mode"));
        EXPECT_THAT(result.out, Not(HasSubstr("bogus")));
    }
}

TEST(MonitorConsole, SplitsAndClassifiesWords) {
    const temp_dir home;
    monitor_session monitor(home);
    // In the read rows the refusal number is the position of the refused word, counting the
    // command as 1, or of the last word when one is missing. -0x10000 wraps to address 0 while
    // 0x10000 is refused, and 010 is octal 8. The order of the last two rows matters: the second
    // collects the reply to the 256th character.
    monitor.expect({
        {"", ""},
        {" \t ", ""},
        {"HELP", "Invalid command : HELP\n"},
        {"%s%n", "Invalid command : %s%n\n"},
        {"\tread  MAIN\t0 ", READ_AT_ZERO},
        {"read main -0x10000", READ_AT_ZERO},
        {"read Main 0", monitor_refusal(2)},
        {"read 12abc", monitor_refusal(2)},
        {"read 0x10000", monitor_refusal(2)},
        {"read 0x100000000", monitor_refusal(2)},
        {"read rom", monitor_refusal(2)},
        {"read", monitor_refusal(1)},
        {"read 0 0", monitor_refusal(3)},
        {"dump 0 #0", monitor_refusal(3)},
        {"dump 0 #-3", monitor_refusal(3)},
        {"reg bc 010", "[MAIN] reg BC <- 0008\n"},
        {"step jp jp jp jp jp jp jp jp jp", monitor_refusal(9)},
        {"misc a b c d e f g h i j", ""},
        // Two pieces, each a line of its own.
        {std::string(255, 'x') + "y", "Invalid command : " + std::string(255, 'x') + "\n"},
        {"", "Invalid command : y\n"},
    });
}

TEST(MonitorConsole, EveryListedCommandHasItsUsage) {
    const temp_dir home;
    monitor_session monitor(home);
    const std::string summaries = monitor.ask("help");
    EXPECT_THAT(summaries, StartsWith("help\n  help       print help\n  ?               ''   \n"));
    EXPECT_THAT(summaries, EndsWith("\n     Note: type \"help <command-name>\" for more details.\n"));

    std::istringstream lines(summaries);
    std::string command;
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        // Command rows are indented by exactly two spaces, so three or more mark the closing note,
        // and the name starts at column 2.
        if (line == "help" || line.starts_with("   ")) continue;
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        // A one-letter row is an alias that shares the usage of the long name above it, so command
        // keeps its value there; S is a command of its own.
        if (name.size() > 1 || name == "S") command = name;
        EXPECT_THAT(monitor.ask(name + " ?"), StartsWith("  " + command));
        ++rows;
    }
    // Also guards the loop against skipping rows; change it when a command is added or removed.
    EXPECT_EQ(rows, 49);

    EXPECT_THAT(monitor.ask("? drive"), HasSubstr("image number (1..32 max)\n"));
    monitor.expect({
        {"help q", "  quit\n    quit VELMORA.\n"},
        {"help nothing", monitor_refusal(2)},
        {"help go go", monitor_refusal(3)},
        {"dump ? 1", monitor_refusal(2)},
    });
}

TEST(MonitorConsole, InterruptAtThePromptIsIgnored) {
    const temp_dir home;
    monitor_session monitor(home);
    // The half line must outlive the interrupts: only "re" joined to "ad 0" gives the read reply.
    monitor.program.send("re");
    for (int i = 0; i < 3; ++i) monitor.program.signal(SIGINT);
    EXPECT_EQ(monitor.ask("ad 0"), READ_AT_ZERO);
    EXPECT_EQ(monitor.program.finish().status, 0);
}

TEST(MonitorConsole, TerminationAtThePromptShutsDownInOrder) {
    const temp_dir home;
    monitor_session monitor(home);
    monitor.program.signal(SIGTERM);
    EXPECT_EQ(monitor.program.wait().status, 0);
}

/// The printer's file appears once the handlers are installed.
child_process start_outside_monitor(const temp_dir& home, std::vector<std::string> arguments) {
    // The parameter is a copy, so the caller's table of cases stays unchanged.
    arguments.insert(arguments.end(), {"-nosound", "-printer", home / "printed"});
    return start_velmora(home, arguments);
}

TEST(MonitorConsole, SignalsEndTheRunningMachineAndTheMenu) {
    const struct {
        std::vector<std::string> arguments;
        int signal;
        bool prompts;
    } cases[] = {
        {{"-debug"}, SIGINT, true},          {{"-debug", "-cpu", "2"}, SIGINT, true},
        {{"-debug", "-menu"}, SIGINT, true}, {{"-debug"}, SIGTERM, false},
        {{"-menu"}, SIGTERM, false},         {{}, SIGINT, false},
    };
    for (const auto& [arguments, signal, prompts] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments) + " signal " + std::to_string(signal));
        const temp_dir home;
        child_process program = start_outside_monitor(home, arguments);
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(home / "printed"); }));

        program.signal(signal);
        // At the prompt the program waits for input, so without quit the wait below would not see
        // it end.
        if (prompts) {
            ASSERT_TRUE(program.wait_for(MONITOR_PROMPT));
            program.send("quit\n");
        }
        const process_result result = program.wait();
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out.find(MONITOR_PROMPT) != std::string::npos, prompts);
    }
}

TEST(MonitorConsole, InterruptComesBackFromEveryWayOut) {
    const temp_dir home;
    monitor_session monitor(home);
    for (const char* line : {"go", "menu", "trace 0", "g"}) {
        // Earlier prompts are still in the output, so the search starts past them.
        const size_t before = monitor.program.output().size();
        monitor.program.send(std::string(line) + "\n");
        // Those that come before the line has been read are ignored.
        ASSERT_TRUE(eventually([&] {
            monitor.program.signal(SIGINT);
            return monitor.program.output().find(MONITOR_PROMPT, before) != std::string::npos;
        })) << line;
    }
    EXPECT_EQ(monitor.program.finish().status, 0);
}

}  // namespace
