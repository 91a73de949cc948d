#!/usr/bin/env bash
# Configures and builds the whole tree (program, tests, benchmark) in build/.
# Line tables only (-g1), enough for a backtrace, the gold linker, and the
# files of each library and program compiled as one (unity build): a build
# from nothing takes half the time it takes without them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold \
  -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build
