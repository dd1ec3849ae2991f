#!/usr/bin/env bash
# Set-up and entry point for a fresh Debian 12 machine.
#   ./run.sh game [quizshow flags]   build (Release) and start the game
#   ./run.sh test                    build and run every test through ctest
set -euo pipefail
cd "$(dirname "$0")"

# What building and playing the game needs.
GAME_PACKAGES=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev nlohmann-json3-dev libsndfile1-dev libutf8proc-dev
  libcli11-dev libkissfft-dev libreaderwriterqueue-dev fonts-dejavu-core)
# What the tests, benchmarks and CI add: the test and benchmark libraries,
# sox to read recordings back, a virtual display for the windowed tests, and
# clang for the fuzz targets.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev sox xvfb xauth clang-14 libclang-rt-14-dev)

install_packages() {  # install_packages <package>...
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 4; }

build() {  # build <dir> <type> [cmake args...]
  local dir=$1 type=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs)"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  game)
    install_packages "${GAME_PACKAGES[@]}"
    build build/release Release -DQS_TESTS=OFF -DQS_BENCH=OFF
    exec build/release/app/quizshow "$@"
    ;;
  test)
    install_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build build/debug Debug
    ctest --test-dir build/debug --output-on-failure -j "$(jobs)"
    ;;
  *)
    echo "usage: ./run.sh game [flags] | ./run.sh test" >&2
    exit 2
    ;;
esac
