#!/usr/bin/env bash
# Sets up, builds and runs every test (offscreen Qt platform, no display needed): the fuzz
# targets briefly under libFuzzer where clang has it, then the whole CTest suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
./scripts/fuzz.sh 10
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 300
