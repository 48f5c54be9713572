# Shared by the scripts beside it, and the one list of the Debian packages that the project needs.

# ccache is taken as the compiler launcher when the build is first configured, so it must be there from the start: a
# launcher that appears later changes every compile command, and everything is compiled again.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config ccache libeigen3-dev nlohmann-json3-dev libtclap-dev zlib1g-dev libzip-dev)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev python3-pytest python3-numpy gnugo goban-original-games)
FORMAT_PACKAGES=(clang-format)
LINT_PACKAGES=(clang-tidy)
# For the presets clang and fuzz; the second needs the fuzzer runtime too.
CLANG_PACKAGES=(clang-14 libclang-rt-14-dev)

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs those of the given packages that are missing.
install_packages() {
  if ! command -v apt-get >/dev/null; then
    echo "This is not Debian. Going on in the hope that it has the equivalents of: $*" >&2
    return
  fi
  local package missing=() as_root=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  echo "Installing: ${missing[*]}" >&2
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The directory that a preset builds into, as CMakePresets.json has it.
build_dir() {
  if [[ $1 == release ]]; then echo "$ROOT/build"; else echo "$ROOT/build-$1"; fi
}

# Runs a command while holding the lock of a build directory, so that two scripts never build in it at once.
with_build_lock() {
  local dir=$1
  shift
  mkdir -p "$dir"
  (
    exec 9>"$dir/.lock"
    flock 9
    "$@"
  )
}

# Builds a preset with its tests and benchmarks.
build_all() {
  install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  [[ $1 != clang ]] || install_packages "${CLANG_PACKAGES[@]}"
  cd "$ROOT"
  with_build_lock "$(build_dir "$1")" configure_and_build "$1"
}

configure_and_build() {
  cmake --preset "$1" -DQUORIN_BUILD_TESTS=ON
  cmake --build --preset "$1"
}
