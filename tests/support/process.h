// Other programs, the built emulator among them, as child processes of a test.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/files.h"

struct process_result {
    int status;  ///< the exit status, or 128 and the signal that ended it
    std::string out;
    std::string err;
};

using environment = std::map<std::string, std::string>;

/// Pointers into `words`, and a null pointer, as `main` gets them.
std::vector<char*> argv_of(std::vector<std::string>& words);

/// Keeps the user's own directories out of a test.
void forget_velmora_variables();

/// Reads its input from a pipe. Killed at the latest when the object goes.
class child_process {
public:
    child_process(const std::vector<std::string>& command, const std::string& directory,
                  const environment& variables = {});
    ~child_process();

    void send(const std::string& input);
    void signal(int number);

    /// Waits until its standard output holds `text`, after what earlier calls have matched.
    [[nodiscard]] bool wait_for(const std::string& text);
    [[nodiscard]] std::string output() const;
    [[nodiscard]] pid_t id() const { return pid; }

    /// Waits for its end; one that takes too long is killed. `finish` ends its input first.
    process_result wait();
    process_result finish();

private:
    temp_dir logs;
    pid_t pid = -1;
    int input_fd = -1;
    size_t matched = 0;
};

/// Polls until `condition` holds. False after a time that even a busy machine does not need.
[[nodiscard]] bool eventually(const std::function<bool()>& condition);

/// The built program with `home` as its only directory, on SDL's dummy drivers unless `variables` say
/// otherwise.
child_process start_velmora(const temp_dir& home, const std::vector<std::string>& arguments,
                            environment variables = {});

/// The same, fed with `input` and run to its end.
process_result run_velmora(const temp_dir& home, const std::vector<std::string>& arguments,
                           const std::string& input = "");
