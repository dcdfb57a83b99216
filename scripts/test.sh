#!/usr/bin/env bash
# Sets up, builds and runs every test (offscreen Qt platform, no display needed): the fuzz
# targets briefly under libFuzzer where clang has it, then the whole CTest suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer in its own folder (build-asan), where any
# sanitizer report fails the run. The start command's runnable tree (build/) stays an optimised
# build and is not touched here.
set -euo pipefail
cd "$(dirname "$0")/.."
here="$(pwd)"
./scripts/setup.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLANE_SANITIZE=ON \
  -DVORLANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
./scripts/fuzz.sh 10
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# Every report stops the test program with an error. Leaks are checked, except those that the
# Qt, fontconfig and GLib libraries keep for the life of the process (scripts/lsan.supp).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
cd build-asan
ctest --output-on-failure -j"$(nproc)" --timeout 300
