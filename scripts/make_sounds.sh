#!/usr/bin/env bash
# (Re)creates every clip named in assets/audio/sounds.json from synthesised tones, chords, noise
# bursts, envelopes and pitch slides: the effects as short mono 16-bit 22050 Hz WAVs under
# assets/audio/sfx/, and the music loop as Ogg Vorbis under assets/audio/music/.
# The output is the same on every run: sox runs in repeatable mode (fixed seed for noise and for
# the Ogg stream number) and without dither.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v sox >/dev/null 2>&1 || need+=(sox)
dpkg-query -W -f='${Status}' libsox-fmt-base 2>/dev/null | grep -q "install ok installed" || need+=(libsox-fmt-base)
if [ ${#need[@]} -gt 0 ]; then
  echo "make_sounds: installing ${need[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi

ASSETS=assets/audio
SFX=$ASSETS/sfx
MUSIC=$ASSETS/music
RATE=22050
# The music is rendered at the rate sox's plucked strings need, and stored at RATE.
MRATE=44100
SOX=(sox -R -D -V2)
mkdir -p "$SFX" "$MUSIC"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ---------------------------------------------------------------------------------------------
# A clip is a mix of parts. Each part is one synth voice starting some time into the clip:
#   part VOLUME DELAY DURATION SYNTH-ARGS... [-- EFFECTS...]
# then `render NAME PEAK_DB [EFFECTS...]` mixes the parts, applies the effects to the mix,
# normalises the peak to PEAK_DB and writes assets/audio/sfx/NAME.wav.
parts=()
made=()

part() {
  local vol=$1 delay=$2 dur=$3
  shift 3
  local synth=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do synth+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  local f="$tmp/part${#parts[@]}.wav"
  "${SOX[@]}" -r $RATE -c 1 -n -b 16 "$f" synth "$dur" "${synth[@]}" gain -6 "$@" pad "$delay" 0
  parts+=(-v "$vol" "$f")
}

render() {
  local name=$1 peak=$2
  shift 2
  local out="$SFX/$name.wav"
  if [ ${#parts[@]} -eq 3 ]; then
    "${SOX[@]}" "${parts[@]}" -r $RATE -c 1 -b 16 "$out" "$@" gain -n "$peak"
  else
    "${SOX[@]}" -m "${parts[@]}" -r $RATE -c 1 -b 16 "$out" "$@" gain -n "$peak"
  fi
  parts=()
  rm -f "$tmp"/part*.wav
  made+=("audio/sfx/$name.wav")
}

# Envelopes (effects for a part of length D): a struck bell that dies away, and a
# soft swell that rises and falls.
bell() { echo fade l 0.004 "$1" "$(awk -v d="$1" 'BEGIN{print d-0.004}')"; }
swell() { echo fade q "$(awk -v d="$1" 'BEGIN{print d*0.4}')" "$1" "$(awk -v d="$1" 'BEGIN{print d*0.6}')"; }
# A chime note: the tone and a quieter octave above, both ringing out.
chime() {  # VOLUME DELAY DURATION NOTE
  local vol=$1 delay=$2 dur=$3 note=$4
  part "$vol" "$delay" "$dur" sine "$note" -- $(bell "$dur")
  part "$(awk -v v="$vol" 'BEGIN{print v*0.35}')" "$delay" "$(awk -v d="$dur" 'BEGIN{print d*0.6}')" \
    sine "$(awk -v n="$note" 'BEGIN{print n*2}')" -- $(bell "$(awk -v d="$dur" 'BEGIN{print d*0.6}')")
}
# A soft brass-like note: a sawtooth darkened by a low-pass filter, quick attack, gentle release.
horn() {  # VOLUME DELAY DURATION NOTE
  local vol=$1 delay=$2 dur=$3 note=$4
  part "$vol" "$delay" "$dur" sawtooth "$note" synth "$dur" sine mix "$note" -- \
    lowpass 1800 fade t 0.02 "$dur" "$(awk -v d="$dur" 'BEGIN{print d*0.45}')"
}
# A short filtered noise burst (clicks, ticks, knocks).
tick() {  # VOLUME DELAY DURATION CENTRE_HZ
  part "$1" "$2" "$3" pinknoise -- bandpass "$4" 1.2q fade l 0.001 "$3" "$3"
}
# A soft whoosh: pink noise swelling in and out through a band-pass.
whoosh() {  # VOLUME DELAY DURATION CENTRE_HZ
  part "$1" "$2" "$3" pinknoise -- bandpass "$4" 0.7q $(swell "$3")
}

# A silent voice as long as a loop, so the loop is exactly that long.
loop_length() { part 0 0 "$1" sine 100; }

# Note frequencies (Hz).
C3=130.81 G3=196.00 A3=220.00 B3=246.94
C4=261.63 D4=293.66 E4=329.63 F4=349.23 G4=392.00 A4=440.00 B4=493.88
C5=523.25 D5=587.33 E5=659.26 F5=698.46 G5=783.99 A5=880.00 B5=987.77
C6=1046.50 D6=1174.66 E6=1318.51 G6=1567.98 A6=1760.00 B6=1975.53 C7=2093.00 E7=2637.02
Eb4=311.13 Ab3=207.65

# ----- Clicks: short and soft --------------------------------------------------------------------
tick 1.0 0 0.03 3200
part 0.5 0 0.08 sine 1900 -- $(bell 0.08)
render sfx_ui_click_generic -14

tick 1.0 0 0.03 2400
part 0.6 0 0.09 sine 1400:1100 -- $(bell 0.09)
render sfx_ui_click_level -13

tick 1.0 0 0.025 4000
part 0.5 0 0.06 sine 2400 -- $(bell 0.06)
tick 0.8 0.045 0.025 4500
part 0.4 0.045 0.06 sine 2800 -- $(bell 0.06)
render sfx_ui_click_fast_fame -13

part 0.8 0 0.1 triangle 640:560 -- $(bell 0.1)
tick 0.6 0 0.02 1800
render sfx_ui_click_zaziravezi -12

# ----- Answers -------------------------------------------------------------------------------------
# Right: bright rising chimes.
chime 0.5 0 0.5 $C6
chime 0.5 0.08 0.5 $E6
chime 0.55 0.16 0.6 $G6
render sfx_correct_answer -3 pad 0 0.1 reverb 30 50 40

chime 0.45 0 0.45 $G5
chime 0.5 0.09 0.55 $C6
chime 0.5 0.18 0.6 $E6
render sfx_ui_appear_good_answer -3 pad 0 0.1 reverb 30 50 40

# Perfect: a longer run up two octaves, ending on a held chord with a shimmer.
chime 0.4 0 0.4 $C5
chime 0.4 0.07 0.4 $E5
chime 0.4 0.14 0.4 $G5
chime 0.45 0.21 0.5 $C6
chime 0.45 0.28 0.5 $E6
chime 0.5 0.35 1.0 $G6
chime 0.4 0.35 1.0 $C6
part 0.15 0.35 1.0 sine $C7 synth 1.0 sine amod 7 -- $(bell 1.0)
render sfx_ui_appear_perfect_answer -2 pad 0 0.2 reverb 40 50 60

# The correct answer shown after a wrong one: a gentle, lower reveal.
chime 0.5 0 0.5 $E5
chime 0.5 0.12 0.7 $A5
render sfx_after_wrong_appear_correct_answer -6 pad 0 0.1 reverb 30 50 40

# Wrong: a soft low buzz.
part 0.5 0 0.35 sawtooth 110 synth 0.35 sawtooth mix 116 -- lowpass 700 fade q 0.02 0.35 0.2
render sfx_wrong_answer -8

part 0.5 0 0.22 square 98 -- lowpass 600 fade q 0.01 0.22 0.12
part 0.5 0.25 0.3 square 92 -- lowpass 600 fade q 0.01 0.3 0.18
render sfx_ui_appear_wrong_answer -9

# ----- Appear / disappear ------------------------------------------------------------------------
part 0.8 0 0.14 sine 320/900 -- fade q 0.01 0.14 0.1
render sfx_ui_appear_generic -8

chime 0.5 0 0.3 $B5
chime 0.5 0.06 0.4 $E6
render sfx_ui_appear_points -6

part 0.6 0 0.12 sine 500/1000 -- fade q 0.01 0.12 0.08
part 0.6 0.13 0.14 sine 700/1400 -- fade q 0.01 0.14 0.1
render sfx_ui_appear_double_hint -7

part 0.7 0 0.25 sine 1000/280 -- fade q 0.01 0.25 0.2
whoosh 0.5 0 0.25 1500
render sfx_ui_disappear_delete_hint -8

part 0.6 0 0.14 triangle 900/450 -- fade q 0.005 0.14 0.1
part 0.6 0.15 0.16 triangle 700/350 -- fade q 0.005 0.16 0.12
whoosh 0.3 0 0.32 2000
render sfx_ui_disappear_fifty_fifty -8

# ----- Boards and boosters -----------------------------------------------------------------------
whoosh 0.8 0 0.16 2500
tick 0.6 0.12 0.02 3000
render sfx_ui_answer_flip -9

whoosh 0.9 0 0.3 1200
render sfx_ui_questions_answers_sliding -10

part 0.5 0 0.25 sawtooth 180/1600 synth 0.25 sine amod 30 -- lowpass 3000 fade q 0.005 0.25 0.05
chime 0.5 0.22 0.5 $E6
chime 0.4 0.22 0.5 $B6
render sfx_ui_bolt_double_points -4

part 0.6 0 0.1 sine 900/600 -- fade q 0.005 0.1 0.05
part 0.6 0.11 0.14 sine 600/1100 -- fade q 0.005 0.14 0.1
render sfx_ui_replace_extra_move_hint -7

part 0.6 0 0.5 sine 420/1250 -- $(swell 0.5)
whoosh 0.3 0 0.5 3000
render sfx_ui_fillup_appear -8

# A soft rising pad chord while the main page loads.
part 0.4 0 0.9 sine $C5 synth 0.9 sine mix $E5 synth 0.9 sine mix $G5 -- $(swell 0.9)
part 0.3 0.2 0.7 sine $C6 -- $(swell 0.7)
render sfx_ui_mainpage_loading -9 reverb 30 50 40

# Spinning selection: ticks that slow down and land on a chime.
t=0
step=0.05
while awk -v t="$t" 'BEGIN{exit !(t < 1.1)}'; do
  tick 0.7 "$t" 0.02 2800
  t=$(awk -v t="$t" -v s="$step" 'BEGIN{print t+s}')
  step=$(awk -v s="$step" 'BEGIN{print s*1.12}')
done
chime 0.6 "$t" 0.5 $A5
render sfx_ui_daily_reward_selection_spin -6

# ----- Loops (whole number of beats; every voice dies away inside the loop, so it repeats seamlessly)
# Coins pouring in: alternating metallic pings.
for i in 0 1 2 3 4 5 6 7; do
  if [ $((i % 2)) -eq 0 ]; then n=$E6; else n=$B6; fi
  part 0.5 "$(awk -v i=$i 'BEGIN{print i*0.08}')" 0.07 sine "$n" synth 0.07 sine mix "$(awk -v n=$n 'BEGIN{print n*2.7}')" -- $(bell 0.07)
done
loop_length 0.64
render sfx_ui_fillup_coin_loop -9 trim 0 0.64

# The ranking bar filling: quick soft ticks over a faint tone pulse.
for i in 0 1 2 3 4 5 6 7; do
  part 0.5 "$(awk -v i=$i 'BEGIN{print i*0.0625}')" 0.05 triangle $((1200 + (i % 4) * 150)) -- $(bell 0.05)
done
loop_length 0.5
render sfx_ui_ranking_fill_up_loop -11 trim 0 0.5

# The avatar travelling along the ladder: soft whoosh pulses.
whoosh 0.8 0 0.25 1400
whoosh 0.8 0.25 0.25 1700
loop_length 0.5
render sfx_ui_levelend_avatar_move_loop -12 trim 0 0.5

# The wheel spinning: a ratchet.
for i in 0 1 2 3 4 5 6 7; do
  tick 0.9 "$(awk -v i=$i 'BEGIN{print i*0.06}')" 0.018 2200
  part 0.3 "$(awk -v i=$i 'BEGIN{print i*0.06}')" 0.03 triangle 700 -- $(bell 0.03)
done
loop_length 0.48
render sfx_ui_zaziravezi_spin_loop -10 trim 0 0.48

# ----- The wheel ---------------------------------------------------------------------------------
tick 1.0 0 0.04 1500
part 0.7 0 0.2 triangle 300/180 -- $(bell 0.2)
chime 0.4 0.05 0.4 $G5
render sfx_ui_zaziravezi_stop -6

chime 0.4 0 0.25 $C6
chime 0.4 0.08 0.25 $E6
chime 0.4 0.16 0.25 $G6
chime 0.4 0.24 0.25 $C7
chime 0.3 0.32 0.6 $E7
part 0.15 0.32 0.6 sine $G6 synth 0.6 sine amod 9 -- $(bell 0.6)
render sfx_ui_zaziravezi_stop_lights -4 pad 0 0.1 reverb 30 50 40

# ----- The character's reactions -----------------------------------------------------------------
part 0.6 0 0.45 sawtooth 220/110 synth 0.45 sine mix 218/109 -- lowpass 500 fade q 0.02 0.45 0.25
render sfx_ui_character_wrong -9

chime 0.5 0 0.4 $G5
chime 0.5 0.1 0.6 $D6
render sfx_ui_character_good -4 pad 0 0.1 reverb 30 50 40

chime 0.45 0 0.35 $G5
chime 0.45 0.08 0.35 $B5
chime 0.45 0.16 0.35 $D6
chime 0.5 0.24 0.9 $G6
chime 0.4 0.24 0.9 $D6
part 0.12 0.24 0.9 sine $B6 synth 0.9 sine amod 6 -- $(bell 0.9)
render sfx_ui_character_perfect -2 pad 0 0.15 reverb 40 50 60

part 0.6 0 0.16 sine 250/700 -- fade q 0.005 0.16 0.1
chime 0.4 0.12 0.4 $E6
render sfx_ui_levelend_character_appear -7

# ----- Level end ---------------------------------------------------------------------------------
tick 0.8 0 0.04 900
part 0.7 0 0.2 sine 160/90 -- $(bell 0.2)
chime 0.4 0.04 0.35 $C6
render sfx_ui_levelend_avatar_stop -6

chime 0.45 0 0.35 $G5
chime 0.5 0.1 0.7 $D6
part 0.15 0.1 0.6 sine $A6 synth 0.6 sine amod 8 -- $(bell 0.6)
render sfx_ui_levelend_avatar_rank_change -4 pad 0 0.1 reverb 30 50 40

chime 0.5 0 0.3 $A5
chime 0.5 0.06 0.3 $E6
chime 0.5 0.12 0.45 $A6
render sfx_ui_win_level_end_points_appear -5

for i in 0 1 2 3 4 5; do
  notes=($C5 $D5 $E5 $G5 $A5 $C6)
  chime 0.4 "$(awk -v i=$i 'BEGIN{print i*0.07}')" 0.35 "${notes[$i]}"
done
render sfx_ui_win_level_end_popularity_increase -5 pad 0 0.1 reverb 30 50 40

# Progress bars: a tone sliding up (win) or down (lose) over a run of ticks.
part 0.5 0 0.9 triangle 300/1200 -- fade q 0.02 0.9 0.15
for i in 0 1 2 3 4 5 6 7 8 9 10; do tick 0.5 "$(awk -v i=$i 'BEGIN{print i*0.08}')" 0.02 3000; done
render sfx_ui_fast_fame_win_level_end_fill_progressbar -9

part 0.5 0 0.8 triangle 900/220 -- fade q 0.02 0.8 0.2
for i in 0 1 2 3 4 5 6 7 8 9; do tick 0.4 "$(awk -v i=$i 'BEGIN{print i*0.08}')" 0.02 2000; done
render sfx_ui_fast_fame_lose_level_end_progress_bar_unfill -10

# Losing: a gentle falling minor phrase.
horn 0.5 0 0.35 $G4
horn 0.5 0.3 0.35 $Eb4
horn 0.5 0.6 0.9 $C4
horn 0.3 0.6 0.9 $G3
render sfx_ui_fast_fame_lose_level_end_panel -6 reverb 30 50 50

# Fanfares: short brass calls ending on a held major chord.
horn 0.45 0 0.16 $C5
horn 0.45 0.17 0.16 $C5
horn 0.45 0.34 0.16 $C5
horn 0.4 0.51 1.0 $G5
horn 0.35 0.51 1.0 $E5
horn 0.35 0.51 1.0 $C5
chime 0.2 0.51 1.0 $C6
render sfx_ui_rfp_win -3 pad 0 0.15 reverb 40 50 60

horn 0.45 0 0.22 $C5
horn 0.45 0.22 0.22 $F5
horn 0.45 0.44 0.22 $A5
horn 0.4 0.66 0.9 $C6
horn 0.35 0.66 0.9 $G5
horn 0.35 0.66 0.9 $E5
chime 0.25 0.66 0.9 $C7
render sfx_ui_unlock_game_mode -3 pad 0 0.15 reverb 40 50 60

chime 0.5 0 0.3 $E6
chime 0.5 0.08 0.3 $A6
chime 0.4 0.16 0.5 $E7
horn 0.35 0.16 0.6 $A4
horn 0.35 0.16 0.6 $E5
render sfx_ui_ranking_rewards_activated -4 pad 0 0.1 reverb 30 50 40

# ----- The race ----------------------------------------------------------------------------------
whoosh 0.8 0 0.3 1600
part 0.3 0 0.3 sine 500/800 -- $(swell 0.3)
render sfx_ui_rfp_avatar_move -10

part 0.5 0 0.12 sine 300/800 -- fade q 0.005 0.12 0.08
chime 0.45 0.08 0.3 $C6
chime 0.45 0.14 0.3 $G6
chime 0.3 0.2 0.5 $C7
render sfx_ui_rfp_reward_appear -5 pad 0 0.1 reverb 30 50 40

# ---------------------------------------------------------------------------------------------
# Music: 16 bars of 2 s (120 beats a minute) of a I-vi-IV-V song, 32 s long. It is rendered with
# 2 s of tail, and the tail is folded back onto the start, so the ringing of the last bar sounds
# over the first one and the loop point is seamless.
BAR=2
BARS=16
LOOP=$((BAR * BARS))
# Chords of each bar: root, third, fifth.
progression=(
  "$C4 $E4 $G4" "$A3 $C4 $E4" "$F4 $A4 $C5" "$G3 $B3 $D4"
  "$C4 $E4 $G4" "$A3 $C4 $E4" "$F4 $A4 $C5" "$G3 $B3 $D4"
  "$A3 $C4 $E4" "$F4 $A4 $C5" "$C4 $E4 $G4" "$G3 $B3 $D4"
  "$F4 $A4 $C5" "$G3 $B3 $D4" "$C4 $E4 $G4" "$G3 $B3 $D4"
)
# The arpeggio's chord-tone pattern of each phrase (indices into the chord, 3 = root an octave up).
patterns=("0 1 2 1 3 2 1 2" "0 2 1 2 3 1 2 1" "3 2 1 2 0 1 2 3" "0 1 2 3 2 1 2 1")

music_layer() {  # OUT FILES...: mixes equally weighted voices into one layer
  local out=$1
  shift
  local args=()
  for f in "$@"; do args+=(-v 0.3 "$f"); done
  "${SOX[@]}" -m "${args[@]}" -r $MRATE -c 1 -b 16 "$out"
}

pads=()
bass=()
melody=()
for ((b = 0; b < BARS; b++)); do
  read -r r t f <<<"${progression[$b]}"
  start=$((b * BAR))
  p="$tmp/pad$b.wav"
  "${SOX[@]}" -r $MRATE -c 1 -n -b 16 "$p" synth 2.6 sine "$r" synth 2.6 triangle mix "$t" synth 2.6 sine mix "$f" \
    lowpass 1200 fade q 0.5 2.6 1.2 pad "$start" 0
  pads+=("$p")
  for beat in 0 1 2 3; do
    q="$tmp/bass${b}_$beat.wav"
    root=$(awk -v r="$r" 'BEGIN{while (r > 140) r /= 2; print r}')
    "${SOX[@]}" -r $MRATE -c 1 -n -b 16 "$q" synth 0.5 pluck "$root" lowpass 900 fade l 0.005 0.5 0.45 \
      pad "$(awk -v s=$start -v k=$beat 'BEGIN{print s + k*0.5}')" 0
    bass+=("$q")
  done
  chord=("$r" "$t" "$f" "$(awk -v r="$r" 'BEGIN{print r*2}')")
  read -r -a pattern <<<"${patterns[$((b / 4))]}"
  for step in 0 1 2 3 4 5 6 7; do
    m="$tmp/mel${b}_$step.wav"
    note=$(awk -v n="${chord[${pattern[$step]}]}" 'BEGIN{print n*2}')
    "${SOX[@]}" -r $MRATE -c 1 -n -b 16 "$m" synth 0.7 pluck "$note" lowpass 3000 fade l 0.003 0.7 0.65 \
      pad "$(awk -v s=$start -v k=$step 'BEGIN{print s + k*0.25}')" 0
    melody+=("$m")
  done
done
music_layer "$tmp/pads.wav" "${pads[@]}"
music_layer "$tmp/bass.wav" "${bass[@]}"
music_layer "$tmp/melody.wav" "${melody[@]}"
"${SOX[@]}" -m -v 0.8 "$tmp/pads.wav" -v 0.9 "$tmp/bass.wav" -v 0.7 "$tmp/melody.wav" "$tmp/full.wav" \
  pad 0 2 reverb 30 50 60
"${SOX[@]}" "$tmp/full.wav" "$tmp/body.wav" trim 0 "$LOOP"
"${SOX[@]}" "$tmp/full.wav" "$tmp/tail.wav" trim "$LOOP"
"${SOX[@]}" -m -v 1 "$tmp/body.wav" -v 1 "$tmp/tail.wav" "$tmp/loop.wav" trim 0 "$LOOP" gain -n -3
"${SOX[@]}" "$tmp/loop.wav" -r $RATE -C 1 "$MUSIC/main_theme.ogg"
made+=("audio/music/main_theme.ogg")

# ---------------------------------------------------------------------------------------------
# Every clip sounds.json names was made, and nothing else.
mapfile -t named < <(grep -o '"audio/[^"]*"' "$ASSETS/sounds.json" | tr -d '"' | sort -u)
mapfile -t built < <(printf '%s\n' "${made[@]}" | sort -u)
if [ "${named[*]}" != "${built[*]}" ]; then
  echo "make_sounds: the clips made differ from sounds.json:" >&2
  diff <(printf '%s\n' "${named[@]}") <(printf '%s\n' "${built[@]}") >&2 || true
  exit 1
fi
echo "make_sounds: ${#built[@]} clips, $(du -sh "$ASSETS" | cut -f1) in $ASSETS"
