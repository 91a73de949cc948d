#!/usr/bin/env bash
# Configures build-app/ without tests and benchmark and builds only the window
# program and what it links. A later call with nothing changed is a quick no-op.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-app/build.ninja ] || ! ninja -C build-app -n brigades | grep -q "no work to do"; then
  echo "Сборка программы в build-app/ (только окно, без тестов) …"
fi
if [ ! -f build-app/build.ninja ]; then
  cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRIGADES_WITH_TESTS=OFF -DBRIGADES_WITH_BENCHMARKS=OFF >/dev/null
fi
cmake --build build-app --target brigades
