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

# An offline start (nothing listens at the game server's address) says so in one warning that
# names the address, and logs no error. The consent manager's notes that consent let the ads start
# are warnings of their own, and not counted.
out=$(TALLYQUEST_SERVER_PORT=9 "$bin" --headless --data-dir "$dir/data" 2>&1) || fail "the offline start failed: $out"
warnings=$(echo "$out" | grep ' warning ' | grep -v ' Consent Check\( 2\)\?$')
[ "$(echo "$warnings" | grep -c .)" = 1 ] || fail "the offline start did not log exactly one warning: $out"
echo "$warnings" | grep -q 'http://127.0.0.1:9 .*plays offline' || fail "the warning does not name the server: $out"
echo "$out" | grep -q ' error ' && fail "the offline start logged an error: $out"

"$bin" --headless --data-dir "$dir/data" --now 2026-99-01T00:00:00 2>/dev/null && fail "a bad --now was accepted"

# The UI commands on the real game: a dump of the main menu's scene, the back key, and taps that
# cannot reach their node, each failing with the reason.
printf 'until Main 10000\nrun 500\ndump %s\nback\nrun 100\n' "$dir/tree.json" > "$dir/ui.script"
out=$("$bin" --headless --data-dir "$dir/data" --script "$dir/ui.script" 2>&1) || fail "the UI script failed: $out"
[ -s "$dir/tree.json" ] || fail "dump wrote no file"
grep -q '"path": "GameManager"' "$dir/tree.json" || fail "the dump lacks the game manager"
grep -A1 '"path": "Canvas/SplashCanvas"' "$dir/tree.json" | grep -q '"active": false' \
  || fail "the dump does not show the hidden splash canvas as inactive"

expect_failure() {  # script text, then the text the failure must contain
  printf 'until Main 10000\n%s\n' "$1" > "$dir/fail.script"
  out=$("$bin" --headless --data-dir "$dir/data" --script "$dir/fail.script" 2>&1) && fail "\"$1\" succeeded"
  echo "$out" | grep -qF "$2" || fail "\"$1\" did not say \"$2\": $out"
}
expect_failure $'run 500\ntap Canvas/SplashCanvas' 'line 3: tap: "Canvas/SplashCanvas" is inactive'
expect_failure 'tap Canvas/NoSuchNode' 'line 2: tap: no node at "Canvas/NoSuchNode"'
expect_failure 'tap-text No such label' 'line 2: tap-text: no active node shows the text "No such label"'
expect_failure "dump $dir/missing/tree.json" "line 2: dump: cannot write \"$dir/missing/tree.json\""
# The first two arrivals on the main menu greet the player with a tutorial step each, which holds
# the back key off; from the third on, an arrival ends with the daily gift, which a first back
# closes.
greet() {  # data directory, then more arguments for the game
  printf 'until Main 10000\nrun 500\n' > "$dir/greet.script"
  for _ in 1 2; do
    "$bin" --headless --data-dir "$@" --script "$dir/greet.script" > /dev/null 2>&1 || fail "the greeting runs failed"
  done
}
greet "$dir/menu"
greet "$dir/data_tr" --language 37
# The back key on the main menu opens the quit prompt; its buttons answer taps by their labels.
printf 'until-menu 10000\nback\nrun 500\nback\nrun 500\ndump %s\ntap-text Cancel\nrun 500\ndump %s\n' \
  "$dir/prompt.json" "$dir/closed.json" > "$dir/prompt.script"
out=$("$bin" --headless --data-dir "$dir/menu" --script "$dir/prompt.script" 2>&1) || fail "the quit prompt script failed: $out"
grep -A1 '"path": "QuitGameCanvas/Popup"' "$dir/prompt.json" | grep -q '"active": true' || fail "back did not open the quit prompt"
grep -A1 '"path": "QuitGameCanvas/Popup"' "$dir/closed.json" | grep -q '"active": false' || fail "Cancel did not close the quit prompt"
# The prompt speaks the player's language: a Turkish player sees its buttons in Turkish.
printf 'until-menu 10000\nback\nrun 500\nback\nrun 500\ntap-text İptal\nrun 500\nexpect-state Main\n' > "$dir/prompt_tr.script"
out=$("$bin" --headless --language 37 --data-dir "$dir/data_tr" --script "$dir/prompt_tr.script" 2>&1) \
  || fail "the quit prompt did not show its Turkish cancel button: $out"
# Quit ends the game, and with it the script: the line after it, which would fail, never runs.
printf 'until-menu 10000\nback\nrun 500\nback\nrun 500\ntap-text Quit\nrun 100\nexpect-state Initial\n' > "$dir/quit.script"
out=$("$bin" --headless --data-dir "$dir/menu" --script "$dir/quit.script" 2>&1) || fail "Quit did not end the run: $out"
echo "$out" | grep -q "the game quit" || fail "the run did not say the game quit: $out"

# SIGTERM and SIGINT end a run as the quit button does: the game saves, closes its store (no
# journal left behind) and exits 0. The script would run for hours of game time without them.
printf 'until Main 10000\nrun 100000000\nexpect-state Initial\n' > "$dir/long.script"
for sig in TERM INT; do
  data="$dir/signal_$sig"
  log="$dir/signal_$sig.log"
  "$bin" --headless --data-dir "$data" --script "$dir/long.script" > "$log" 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    grep -q 'game state Initial -> Main' "$log" && break
    sleep 0.1
  done
  if ! grep -q 'game state Initial -> Main' "$log"; then
    kill -9 "$pid"
    fail "the run for SIG$sig did not reach the main menu: $(cat "$log")"
  fi
  sleep 0.5
  kill -s "$sig" "$pid"
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    fail "SIG$sig did not end the run within 30 s"
  fi
  wait "$pid"
  code=$?
  [ "$code" = 0 ] || fail "SIG$sig ended the run with $code: $(tail -5 "$log")"
  grep -q "SIG$sig received: the game quits" "$log" || fail "the run did not say SIG$sig made it quit: $(tail -5 "$log")"
  [ ! -e "$data/prefs.sqlite-wal" ] || fail "after SIG$sig the preference store was not closed: its journal is left"
  played=$(sqlite3 "$data/prefs.sqlite" "select value from prefs where key = 'PlayTime'")
  [ "${played:-0}" -gt 0 ] || fail "after SIG$sig the play time was not saved: '$played'"
  sqlite3 "$data/prefs.sqlite" "select value from prefs where key = 'Wallet'" | grep -qF '{"type":0,"value":100,' \
    || fail "after SIG$sig the wallet was not saved"
done

# The first Main level played through its tutorial and claimed: its record is Completed with the
# grade B, four perfect picks and the tutorial's 125 points, the next level waits Closed, and the
# wallet holds the claimed coins and the level's popularity.
here=$(cd "$(dirname "$0")" && pwd)
out=$("$bin" --headless --data-dir "$dir/main" --script "$here/main_tutorial_level.script" 2>&1) \
  || fail "the tutorial level script failed: $out"
progress=$(sqlite3 "$dir/main/prefs.sqlite" "select value from prefs where key = '_Main_'")
echo "$progress" | grep -qF '{"levelID":"0","levelIndex":0,"levelMode":"","status":2,"completeStats":[{"statName":"Condition","count":1},{"statName":"Perfect","count":4},{"statName":"Point","count":125}],"rewards":[]}' \
  || fail "the tutorial level was not stored Completed with its stats: $progress"
echo "$progress" | grep -qF '{"levelID":"1","levelIndex":1,"levelMode":"","status":1,' || fail "the next level is not Closed: $progress"
wallet=$(sqlite3 "$dir/main/prefs.sqlite" "select value from prefs where key = 'Wallet'")
echo "$wallet" | grep -qF '{"type":0,"value":105,"cacheValue":0,' || fail "the claimed coins are not in the wallet: $wallet"
echo "$wallet" | grep -qF '{"type":10,"value":125,"cacheValue":0,' || fail "the level's popularity is not in the wallet: $wallet"

echo "headless run checks passed"
