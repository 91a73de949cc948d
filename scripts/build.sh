#!/usr/bin/env bash
# Configures and builds the whole tree (program, tests, benchmark) in build/.
# Line tables only (-g1), enough for a backtrace, and the gold linker: with
# the test programs compiled in groups (tests/CMakeLists.txt), a build from
# nothing takes about two thirds of the time it took without them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold >/dev/null
cmake --build build
