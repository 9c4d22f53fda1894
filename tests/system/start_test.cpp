/*
 * Runs the emulator as a child process with various command lines and checks its exit status and
 * what it writes to standard output and standard error. The runs that get as far as the monitor
 * are fed "quit", so they end by themselves.
 */
#include <gmock/gmock.h>

#include "support/process.h"

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

TEST(Start, HelpShowsBothUsageTextsAndSucceeds) {
    const process_result result = run_velmora(temp_dir(), {"-help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, AllOf(StartsWith("VELMORA ver 0.6.3 (SDL version)   ---  PC-8801 emulator\n"),
                                  HasSubstr("  ** DEBUG **\n"), HasSubstr("${VELMORA_HOME}/velmora.ini"),
                                  HasSubstr("-fmvol")));
}

TEST(Start, ANormalRunTellsItsProgressOnlyWhenAsked) {
    const temp_dir home;
    const process_result quiet = run_velmora(home, {"-monitor"}, "quit\n");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_THAT(quiet.out, testing::Not(HasSubstr("Running")));

    // The same home and the same monitor session as above, so only the verbose option can account
    // for the extra lines.
    EXPECT_THAT(run_velmora(home, {"-verbose", "1", "-monitor"}, "quit\n").out,
                AllOf(HasSubstr("rom  directory = " + home.path() + "\n"), HasSubstr("DRIVE 2: <= (empty)\n"),
                      HasSubstr("Running VELMORA...\n"), HasSubstr("Shutting down.....\n")));
}

TEST(Start, AFailureHasItsMessageAndItsExitStatus) {
    const temp_dir home;
    EXPECT_EQ(run_velmora(home, {"-fmvol", "loud"}).status, 1);

    // SDL has no video driver called "none", so the display cannot open although the command line
    // is empty and the home is usable.
    const process_result no_display = start_velmora(home, {}, {{"SDL_VIDEODRIVER", "none"}}).finish();
    EXPECT_EQ(no_display.status, 1);
    EXPECT_THAT(no_display.out, EndsWith("graphic system initialize failed!\n"));

    const process_result no_state = run_velmora(home, {"-resumefile", "missing.sta"});
    // A state file that cannot be loaded ends with 255, unlike the two failures above, which end
    // with 1.
    EXPECT_EQ(no_state.status, 255);
    EXPECT_EQ(no_state.err, "stateload: Failed ! (filename = missing.sta)\n");
}

}  // namespace
