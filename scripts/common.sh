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

# What to run in a terminal when packages are missing and sudo cannot ask for its password; a script may name another.
RUN_FIRST="$0"

# Installs those of the given packages that are missing. It says what before sudo asks for a password, and keeps the
# package manager's output in a log file, which it shows the end of only if that fails.
install_packages() {
  find_missing_packages "$@"
  check_missing_packages_can_be_installed || return 1
  install_missing_packages
}

# Sets MISSING_PACKAGES to those of the given packages that are not installed. Where this is not Debian, it says so and
# takes none to be missing.
find_missing_packages() {
  MISSING_PACKAGES=()
  if ! command -v apt-get >/dev/null; then
    echo "This is not Debian. Going on in the hope that it has the equivalents of: $*" >&2
    return
  fi
  local package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) || true
    [[ $status == installed ]] || MISSING_PACKAGES+=("$package")
  done
}

# Fails, and says what to do instead, when the missing packages cannot be installed here and now.
check_missing_packages_can_be_installed() {
  ((${#MISSING_PACKAGES[@]} && EUID != 0)) || return 0
  if ! command -v sudo >/dev/null; then
    echo "Installing ${MISSING_PACKAGES[*]} needs root, or sudo: as root, install sudo and add yourself to the group" \
      "sudo." >&2
    return 1
  fi
  # sudo asks on the terminal, and a GUI that starts us gives none.
  if ! sudo -n true 2>/dev/null && ! (: </dev/tty) 2>/dev/null; then
    echo "Installing ${MISSING_PACKAGES[*]} needs the password for sudo, and there is no terminal to ask for it on:" \
      "run $RUN_FIRST in a terminal first." >&2
    return 1
  fi
}

install_missing_packages() {
  ((${#MISSING_PACKAGES[@]})) || return 0
  local as_root=() log
  ((EUID == 0)) || as_root=(sudo)
  log="$(build_dir release)/install-packages.log"
  mkdir -p "$(dirname "$log")"
  echo "Installing from the Debian archive${as_root:+ with sudo}: ${MISSING_PACKAGES[*]}" >&2
  if ! { "${as_root[@]}" apt-get update -qq &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${MISSING_PACKAGES[@]}"
  } >"$log" 2>&1 </dev/null; then
    tail -n 20 "$log" >&2
    echo "Could not install the packages. The whole output is in $log" >&2
    return 1
  fi
}

# Installs what a preset needs, and before its first build says how long that takes. When the packages cannot be
# installed it says only what to do instead, as the build is then not going to start.
prepare_build() {
  local preset=$1 minutes=$2
  shift 2
  find_missing_packages "$@"
  check_missing_packages_can_be_installed || return 1
  announce_first_build "$preset" "$minutes"
  install_missing_packages
}

# Processor time of a first build without ccache's help, measured on x86-64: the executable alone, and with the tests.
EXECUTABLE_BUILD_MINUTES=9
FULL_BUILD_MINUTES=15

# Says how long the first build of a preset takes.
announce_first_build() {
  [[ ! -f $(build_dir "$1")/build.ninja ]] || return 0
  echo "The first build takes about $2 minutes of processor time, shared among the cores; later ones are quick." >&2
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
  local packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
  [[ $1 != clang ]] || packages+=("${CLANG_PACKAGES[@]}")
  prepare_build "$1" "$FULL_BUILD_MINUTES" "${packages[@]}"
  cd "$ROOT"
  with_build_lock "$(build_dir "$1")" configure_and_build "$1"
}

configure_and_build() {
  cmake --preset "$1" -DQUORIN_BUILD_TESTS=ON
  cmake --build --preset "$1"
}
