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
