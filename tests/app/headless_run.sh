#!/usr/bin/env bash
# The game binary runs headless, follows a script and reports a failing command with a non-zero exit.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --headless --data-dir "$dir/data" --frames 30 || fail "plain headless run exited non-zero"
[ -f "$dir/data/prefs.sqlite" ] || fail "no preference store was created"
mode=$(stat -c %a "$dir/data/prefs.sqlite")
[ "$mode" = "600" ] || fail "preference store has mode $mode"

printf 'run 100\nexpect-state Initial\nuntil Main 10000\nexpect-state Main\nrun 500\nfocus off\nrun 100\nfocus on\nquit\nrun nonsense\n' > "$dir/ok.script"
"$bin" --headless --data-dir "$dir/data" --script "$dir/ok.script" || fail "a good script failed"

printf 'run 100\nrun lots\n' > "$dir/bad.script"
out=$("$bin" --headless --data-dir "$dir/data" --script "$dir/bad.script" 2>&1) && fail "a bad script succeeded"
echo "$out" | grep -q 'line 2: run' || fail "the failure did not name the line: $out"

printf 'until GameMode 10000\n' > "$dir/never.script"
out=$("$bin" --headless --data-dir "$dir/data" --script "$dir/never.script" 2>&1) && fail "an unreachable state was reached"
echo "$out" | grep -q 'the state was still Main after 10000 ms' || fail "the until failure did not say why: $out"

out=$("$bin" --headless --data-dir "$dir/data" 2>&1) || fail "the default run did not reach the main menu: $out"
echo "$out" | grep -q 'reached the main menu' || fail "the default run did not report the main menu: $out"

"$bin" --headless --data-dir "$dir/data" --now 2026-99-01T00:00:00 2>/dev/null && fail "a bad --now was accepted"
echo "headless run checks passed"
