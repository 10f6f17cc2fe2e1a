#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it in its window. Extra arguments go to the game,
# for example: scripts/run.sh --headless --script my.script
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYQUEST_TESTS=OFF
cmake --build build/release -j "$(nproc)" --target tallyquest

exec build/release/app/tallyquest "$@"
