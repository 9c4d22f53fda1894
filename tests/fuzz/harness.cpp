/*
 * Runs each libFuzzer input on one long-lived thread that is confined to a temporary home
 * directory. LLVMFuzzerInitialize makes that directory, tries the confinement out, lets the target
 * prepare its files, keeps copies of them, starts the thread and extends libFuzzer's arguments.
 * For each input, LLVMFuzzerTestOneInput restores the files and the clock, then hands the bytes
 * over and waits. The two threads share a view of the input and one atomic phase, which says whose
 * turn it is.
 */
#include "fuzz/harness.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "dir.h"
#include "fuzz/host.h"
#include "support/confinement.h"
#include "support/files.h"
#include "support/process.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_SKIPPED = 3;

/// The date of a file that no input has written to.
const auto UNTOUCHED = std::chrono::file_clock::from_sys(std::chrono::sys_seconds());

class workplace {
public:
    workplace() {
        fs::create_directory(home);
        fs::current_path(home);
    }

    void keep_files() {
        for (const fs::path& path : fs::directory_iterator(home)) kept[path] = read_file(path);
    }

    void restore_files() const {
        for (const fs::path& path : fs::directory_iterator(home)) {
            if (!kept.contains(path)) fs::remove(path);
        }
        // A kept file that was changed has another date, and a deleted one gives an error value
        // instead, so both are written again.
        for (const auto& [path, contents] : kept) {
            if (std::error_code missing; fs::last_write_time(path, missing) == UNTOUCHED) continue;
            fs::last_write_time(write_file(path, contents), UNTOUCHED);
        }
    }

    const temp_dir root;
    const std::string home = root / "home";

private:
    std::map<fs::path, byte_vector> kept;
};

/// Only the inputs are confined: libFuzzer's own thread has a corpus to write.
class confined_runner {
public:
    explicit confined_runner(const std::string& directory)
        : thread([this, directory] { fuzz_require(run_confined(directory, [this] { serve(); })); }) {}

    // CLOSING is neither IDLE nor BUSY, so it ends the loop in `serve`, and the join can return.
    ~confined_runner() {
        hand_over(CLOSING);
        thread.join();
    }

    void run(byte_view bytes) {
        // Set before the phase, whose atomic store makes the new view visible to the serving
        // thread.
        input = bytes;
        hand_over(BUSY);
        await_other_than(BUSY);
    }

private:
    enum phase { IDLE, BUSY, CLOSING };

    void serve() {
        while (await_other_than(IDLE) == BUSY) {
            fuzz_run(fuzz_input(input));
            hand_over(IDLE);
        }
    }

    void hand_over(phase next) {
        now = next;
        now.notify_all();
    }

    phase await_other_than(phase present) {
        now.wait(present);
        return now;
    }

    std::atomic<phase> now = IDLE;
    byte_view input;
    // Declared last, so that `now` and `input` exist before the thread starts to read them.
    std::thread thread;
};

// `runner` comes after `place`, so at exit it is destroyed first and its thread is joined while
// the workplace still stands.
std::optional<workplace> place;
std::optional<confined_runner> runner;
std::vector<std::string> command;
std::vector<char*> command_argv;

/// Named one by one, the seeds run in the same order on every file system.
std::string write_seeds(const std::vector<byte_vector>& seeds) {
    std::string list;
    for (size_t i = 0; i < seeds.size(); ++i) {
        list += (i == 0 ? "" : ",") + write_file(place->root / text_format("seed%zu", i), seeds[i]);
    }
    return write_file(place->root / "seeds", list);
}

std::string write_dictionary(std::vector<std::string> words) {
    words.emplace_back(fuzz_input::PART_END);
    std::string lines;
    for (const std::string& word : words) {
        lines += '"';
        // Escaping every byte spares special cases for quotes and control characters: "0x" becomes
        // "\x30\x78".
        for (const uint8_t byte : word) lines += text_format("\\x%02X", byte);
        lines += "\"\n";
    }
    return write_file(place->root / "words", lines);
}

}  // namespace

// Memory that is used again sooner spares most of the page faults.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16:malloc_context_size=12"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    command.assign(*argv, *argv + *argc);
    // Relative paths must be resolved before the workplace changes the current directory.
    for (std::string& word : std::span(command).subspan(1)) {
        if (!word.starts_with('-')) word = fs::absolute(word);
    }

    place.emplace();
    if (!run_confined(place->home, [] {})) {
        std::fprintf(stderr, "This kernel has no Landlock, and the inputs could harm any file.\n");
        std::exit(EXIT_SKIPPED);
    }
    forget_velmora_variables();
    fuzz_require(dir_init());
    fuzz_host_init();
    const fuzz_corpus corpus = fuzz_prepare();
    // Only now are the target's files complete, and no input has run yet.
    place->keep_files();
    runner.emplace(place->home);

    // A crash is written down by the confined thread. The directory is then left behind.
    command.insert(command.begin() + 1,
                   {"-artifact_prefix=" + place->home + "/", "-seed_inputs=@" + write_seeds(corpus.seeds),
                    "-dict=" + write_dictionary(corpus.words), "-close_fd_mask=3", "-timeout=60",
                    "-len_control=0", "-print_funcs=0"});
    // A global, as libFuzzer goes on using argv after this function returns.
    command_argv = argv_of(command);
    *argc = static_cast<int>(command.size());
    *argv = command_argv.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    place->restore_files();
    fuzz_host_reset_clock();
    runner->run({data, size});
    return 0;
}
