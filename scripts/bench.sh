#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYQUEST_TESTS=OFF -DTALLYQUEST_BENCH=ON
cmake --build build/bench -j "$(nproc)"
for b in build/bench/bench/bench_*; do
  # The window's benchmark needs a display; a virtual one serves where there is none.
  if [ "$(basename "$b")" = bench_window ] && [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$b" "$@"
  else
    "$b" "$@"
  fi
done
