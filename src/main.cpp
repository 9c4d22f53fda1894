/*
 * Prepares the host, runs the emulation once dir_init and config_init have succeeded, and turns
 * the outcome into the exit status.
 */
#include <cstdlib>

#include "config.h"
#include "dir.h"
#include "host/graph.h"
#include "platform/signals.h"
#include "run.h"
#include "sound/sound.h"

namespace {

void host_exit() { graph_sdl_quit(); }

}  // namespace

int main(int argc, char* argv[]) {
    signal_ignore_file_size_limit();
    graph_sdl_init();
    sound_set_default_rate();
    run_set_exit_hook(host_exit);

    // A step that fails keeps the later ones from running.
    const bool ran = dir_init() && config_init({argv, argv + argc}) && run_emulation();

    graph_sdl_quit();
    return ran ? EXIT_SUCCESS : EXIT_FAILURE;
}
