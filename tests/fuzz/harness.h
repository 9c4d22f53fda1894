// What a fuzz target is made of. The harness gives it an empty current directory, which its inputs cannot
// leave, and hands its seeds to libFuzzer.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "bytes.h"

/// Reads an input from the front. Beyond its end there are only zeros.
class fuzz_input {
public:
    explicit fuzz_input(byte_view bytes) : left(bytes) {}

    [[nodiscard]] bool empty() const { return left.empty(); }

    byte_view take(size_t size) {
        const byte_view taken = left.first(std::min(size, left.size()));
        left = left.subspan(taken.size());
        return taken;
    }

    byte_view rest() { return take(left.size()); }
    uint32_t number(size_t size) { return read_le(take(size)); }
    uint8_t byte() { return number(1); }
    int below(int limit) { return byte() % limit; }
    bool flag() { return below(2); }

    template <class Choices>
    const auto& pick(const Choices& choices) {
        return choices[below(std::size(choices))];
    }

    /// Up to the next PART_END, which a mutation can move about more freely than a length.
    byte_view part() {
        const byte_view end = bytes_of(PART_END);
        const byte_view taken =
            take(std::search(left.begin(), left.end(), end.begin(), end.end()) - left.begin());
        take(PART_END.size());
        return taken;
    }

    static constexpr std::string_view PART_END = "\f--\f";

private:
    byte_view left;
};

inline byte_vector fuzz_join(std::initializer_list<byte_vector> pieces) {
    byte_vector all;
    for (const byte_vector& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

inline byte_vector fuzz_bytes(std::string_view text) { return {text.begin(), text.end()}; }
inline std::string fuzz_text(byte_view bytes) { return {bytes.begin(), bytes.end()}; }

/// What `fuzz_input::part` reads as `bytes`.
inline byte_vector fuzz_part(const byte_vector& bytes) {
    return fuzz_join({bytes, fuzz_bytes(fuzz_input::PART_END)});
}

/// A broken promise is a finding, like a crash.
inline void fuzz_require(bool holds) {
    if (!holds) std::abort();
}

struct fuzz_corpus {
    std::vector<byte_vector> seeds;
    std::vector<std::string> words;  ///< for the mutations to insert
};

// Each target defines these two. Every input finds the files as `fuzz_prepare` left them.
fuzz_corpus fuzz_prepare();
void fuzz_run(fuzz_input input);
