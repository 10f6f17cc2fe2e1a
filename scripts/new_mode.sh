#!/usr/bin/env bash
# Writes a new game mode's skeleton from the templates in assets/templates/:
#   scripts/new_mode.sh NAME [TARGET_ROOT]
# NAME is the mode's enumeration member (letters and digits, starting with a capital letter, e.g.
# Quiz); the files go under TARGET_ROOT (this repository by default): game/modes/<name>/,
# tests/game/modes/<name>/ and assets/levels/<name>/, <name> in lower case. It refuses a mode the
# game or the tree already has and writes nothing outside TARGET_ROOT. Then it prints the lines to
# add to game/scenes/scenes.cpp and the mode enumeration with the new mode.
set -euo pipefail
if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 NAME [TARGET_ROOT]" >&2
  exit 2
fi
repo="$(cd "$(dirname "$0")/.." && pwd)"
target="${2:-$repo}"
if [[ ! -d "$target" ]]; then
  echo "new_mode: the tree $target is not a folder" >&2
  exit 1
fi
target="$(cd "$target" && pwd)"

cd "$repo"
bash scripts/setup.sh >/dev/null
cmake -S . -B build/tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYQUEST_TESTS=OFF >/dev/null
cmake --build build/tools -j "$(nproc)" --target new_mode >/dev/null
TALLYQUEST_ASSETS_DIR="$repo/assets" exec build/tools/tools/new_mode "$1" "$target"
