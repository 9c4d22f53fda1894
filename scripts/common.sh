# What the scripts share: the project's root, installing packages, and building. To be sourced.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian's packages, by what they are needed for.
build_packages=(g++ cmake ninja-build pkg-config libsdl1.2-dev pasmo)
test_packages=(libgtest-dev libgmock-dev libsdl1.2-compat imagemagick xvfb xdotool libx11-dev)
bench_packages=(libbenchmark-dev valgrind)
clang_packages=(clang libclang-rt-dev llvm clang-format clang-tidy)

is_installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs those of the named packages that are missing. Without apt it only names them.
install_packages() {
    if ! command -v apt-get >/dev/null; then
        echo "There is no apt here. If the build fails, install your system's versions of: $*" >&2
        return
    fi
    local package missing=()
    for package in "$@"; do
        is_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} != 0 ] || return 0

    echo "Installing ${missing[*]}" >&2
    as_root apt-get update -qq </dev/null >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "${missing[@]}" \
        </dev/null >&2
}

# configure PRESET [CMAKE OPTION...]
configure() {
    cmake -S "$root" --preset "$@" --log-level=WARNING >/dev/null
}

# build DIRECTORY [TARGET...]
build() {
    cmake --build "$root/$1" -- "${@:2}" >&2
}

# run_tests DIRECTORY
run_tests() {
    ctest --test-dir "$root/$1" --output-on-failure --no-tests=error --parallel "$(nproc)"
}

fuzz_targets() {
    basename -s _fuzz.cpp "$root"/tests/fuzz/*_fuzz.cpp
}

# run_fuzzer DIRECTORY TARGET [LIBFUZZER ARGUMENT...]
# Its log, and any input that fails, are left in DIRECTORY/fuzz-runs/TARGET.
run_fuzzer() {
    local run=$root/$1/fuzz-runs/$2 scratch status=0
    rm -rf "$run" && mkdir -p "$run"
    scratch=$(mktemp -d)
    TMPDIR=$scratch LLVM_PROFILE_FILE=$run/counts.profraw UBSAN_OPTIONS=print_stacktrace=1 \
        "$root/$1/tests/fuzz/$2_fuzz" "${@:3}" </dev/null >"$run/log" 2>&1 || status=$?
    find "$scratch" -regextype posix-extended -regex '.*/(crash|leak|oom|timeout)-[0-9a-f]+' -exec mv -t "$run" {} +
    rm -rf "$scratch"

    if [ "$status" = 0 ]; then
        echo "$2: $(grep '^Done' "$run/log"), $(grep -o 'cov: [0-9]*' "$run/log" | tail -n 1)"
    elif [ "$status" = 3 ]; then
        echo "$2: SKIPPED. $(tail -n 1 "$run/log")"
    else
        tail -n 60 "$run/log"
        echo "$2: FAILED, see $run"
        return 1
    fi
}

# in_parallel JOBS FUNCTION WORD...
# Calls the function for each word, and fails when any of the calls does.
in_parallel() {
    export root
    export -f run_fuzzer "$2"
    printf '%s\n' "${@:3}" | xargs -P "$1" -n 1 bash -euo pipefail -c "$2"' "$0"'
}
