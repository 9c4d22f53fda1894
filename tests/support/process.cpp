/*
 * Runs programs as children that read from a pipe and print into files, so a child cannot block on
 * output that the test has not read yet. The constructor forks, and become turns the child into
 * the command. After that, send feeds the pipe, wait_for searches what has been printed so far,
 * and wait or finish collects the status and both texts. Waiting is done by polling in eventually,
 * for about a minute at most.
 */
#include "support/process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "support/paths.h"

using namespace std::chrono_literals;

namespace {

// The shell's convention: a child ended by SIGKILL, which is 9, reports 137.
constexpr int SIGNAL_STATUS_BASE = 128;
constexpr int CANNOT_EXECUTE = 127;

void redirect(int descriptor, const std::string& path) {
    // The opened descriptor closes at exec; the copy made by dup2 does not inherit that flag and
    // stays.
    dup2(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), descriptor);
}

[[noreturn]] void become(std::vector<std::string> command, const std::string& directory,
                         const environment& variables) {
    // The kernel kills the child when the thread that forked it ends, even if no destructor gets
    // to run.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Ignored signals stay ignored across exec, and the constructor has the test ignore SIGPIPE.
    for (const int number : {SIGINT, SIGPIPE}) std::signal(number, SIG_DFL);
    forget_velmora_variables();
    // After the forgetting, so that a caller can still set one of the VELMORA_ names.
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);

    std::vector<char*> argv = argv_of(command);
    if (chdir(directory.c_str()) == 0) execvp(argv[0], argv.data());
    // Unlike exit, this neither runs the test's exit handlers nor flushes its copied stream
    // buffers a second time.
    _exit(CANNOT_EXECUTE);
}

}  // namespace

// The pointers hold only as long as the words live and are not changed.
std::vector<char*> argv_of(std::vector<std::string>& words) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

void forget_velmora_variables() {
    for (const char* name : {"HOME", "INI_DIR", "ROM_DIR", "DISK_DIR", "TAPE_DIR", "SNAP_DIR", "STATE_DIR"}) {
        unsetenv((std::string("VELMORA_") + name).c_str());
    }
}

child_process::child_process(const std::vector<std::string>& command, const std::string& directory,
                             const environment& variables) {
    int ends[2];
    // Closing at exec matters for the writing end: a child that kept a copy would not see the end
    // of its input when finish closes ours.
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    // Makes a write to a child that has ended fail instead of ending the test.
    std::signal(SIGPIPE, SIG_IGN);

    pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start " + command[0]);
    if (pid == 0) {
        dup2(ends[0], STDIN_FILENO);
        redirect(STDOUT_FILENO, logs / "out");
        redirect(STDERR_FILENO, logs / "err");
        become(command, directory, variables);
    }
    close(ends[0]);
    input_fd = ends[1];
}

child_process::~child_process() {
    if (input_fd >= 0) close(input_fd);
    // wait sets this to -1, as the system may give a collected child's number to another process.
    if (pid < 0) return;
    kill(pid, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    waitpid(pid, nullptr, 0);
}

void child_process::send(const std::string& input) {
    // A child that has already ended is no error here: the test will see how it ended.
    std::ignore = write(input_fd, input.data(), input.size());
}

void child_process::signal(int number) {
    if (pid > 0) kill(pid, number);
}

std::string child_process::output() const { return read_text(logs / "out"); }

bool child_process::wait_for(const std::string& text) {
    return eventually([&] {
        // Starts behind the previous match, so waiting twice for the same text needs it to be
        // printed twice.
        const size_t place = output().find(text, matched);
        if (place != std::string::npos) matched = place + text.size();
        return place != std::string::npos;
    });
}

process_result child_process::wait() {
    int status = 0;
    // waitpid gives 0 while the child runs; its pid, or an error, ends the polling.
    if (!eventually([&] { return waitpid(pid, &status, WNOHANG) != 0; })) {
        signal(SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : SIGNAL_STATUS_BASE + WTERMSIG(status), output(),
            read_text(logs / "err")};
}

process_result child_process::finish() {
    close(input_fd);
    // Keeps the destructor from closing a number that may by then belong to another file.
    input_fd = -1;
    return wait();
}

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

child_process start_velmora(const temp_dir& home, const std::vector<std::string>& arguments,
                            environment variables) {
    // insert leaves existing entries alone, so the caller's choice of drivers wins.
    variables.insert({{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    std::vector<std::string> command{build_path("velmora")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Built directly in the caller's object, since the temp_dir inside makes a child_process
    // impossible to copy.
    return {command, home.path(), variables};
}

process_result run_velmora(const temp_dir& home, const std::vector<std::string>& arguments,
                           const std::string& input) {
    child_process program = start_velmora(home, arguments);
    program.send(input);
    return program.finish();
}
