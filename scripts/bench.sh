#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYQUEST_TESTS=OFF -DTALLYQUEST_BENCH=ON
cmake --build build/bench -j "$(nproc)"
for b in build/bench/bench/bench_*; do "$b" "$@"; done
