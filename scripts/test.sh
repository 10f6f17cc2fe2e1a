#!/usr/bin/env bash
# Sets up the machine, builds everything with the sanitizers and runs every test.
# In CI (CI=true) warnings are errors, and a Release build of the benchmarks must compile too.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON \
  -DTALLYQUEST_WERROR=$werror -DTALLYQUEST_TESTS=ON -DTALLYQUEST_BENCH=OFF
cmake --build build/test -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$jobs"

if [ "${CI:-}" = "true" ]; then
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSANITIZE=OFF \
    -DTALLYQUEST_WERROR=ON -DTALLYQUEST_TESTS=OFF -DTALLYQUEST_BENCH=ON
  cmake --build build/bench -j "$jobs"
fi
