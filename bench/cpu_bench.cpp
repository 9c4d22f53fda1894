// The cost of an emulated instruction in the whole program, counted by callgrind.
#include <stdexcept>

#include "figure.h"
#include "support/assembler.h"
#include "support/paths.h"
#include "support/process.h"

namespace {

constexpr int ROUNDS = 100;
constexpr double INSTRUCTIONS_A_ROUND = 69'632;

// Puts the round count in front of the workload as an `equ`, assembles the two into N88.ROM, and
// runs the whole program on it under callgrind. The count is read from the "Collected" line of
// standard error.
double host_instructions(int rounds) {
    const temp_dir home;
    const std::string workload = read_text(source_path("bench/cpu-mix.asm"));
    write_file(home / "N88.ROM", assemble("ROUNDS equ " + std::to_string(rounds) + "\n" + workload));

    child_process run(
        {"valgrind", "--tool=callgrind", build_path("velmora"), "-nowait", "-nosound", "-monitor"},
        home.path(), {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    run.send("break out 0x0c\ngo\nquit\n");
    const process_result result = run.finish();

    const std::string label = "Collected : ";
    const size_t count = result.err.find(label);
    // The break message proves that `go` ended at the workload's write to port 0x0c. A count
    // without it would belong to a run cut short.
    if (count == std::string::npos || result.out.find("*** Break at") == std::string::npos) {
        throw std::runtime_error("the workload did not end:\n" + result.out + result.err);
    }
    return std::stod(result.err.substr(count + label.size()));
}

// The difference of two runs leaves start-up and shut-down out.
void cpu_mix(benchmark::State& state) {
    double difference = 0;
    // 200 rounds less 100 leave 100, hence the single ROUNDS in the divisor: 100 * 69,632 =
    // 6,963,200 emulated instructions.
    for (auto _ : state) difference = host_instructions(2 * ROUNDS) - host_instructions(ROUNDS);
    report_figure(state, "An emulated instruction, whole program",
                  difference / (ROUNDS * INSTRUCTIONS_A_ROUND), AT_MOST, 60, "host instructions");
}
BENCHMARK(cpu_mix)->Iterations(1);

}  // namespace
