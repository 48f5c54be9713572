# Shared by the scripts beside it, and the one list of the Debian packages that the project needs.

BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libeigen3-dev nlohmann-json3-dev libtclap-dev zlib1g-dev libzip-dev)
TEST_PACKAGES=(ccache libgtest-dev libgmock-dev libbenchmark-dev python3-pytest python3-numpy gnugo)
FORMAT_PACKAGES=(clang-format)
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

# Builds a preset with its tests and benchmarks.
build_all() {
  install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  [[ $1 != clang ]] || install_packages "${CLANG_PACKAGES[@]}"
  cd "$ROOT"
  cmake --preset "$1" -DQUORIN_BUILD_TESTS=ON
  cmake --build --preset "$1"
}
