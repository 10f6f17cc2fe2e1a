#!/usr/bin/env bash
# Draws every sprite under assets/sprites/ with ImageMagick. The output is deterministic: no random
# input, and the PNG writer leaves out its time stamps, so running it again reproduces the same files.
#
# One flat, friendly look: rounded shapes, soft shadows, a small palette (deep blues, warm orange and
# gold, green for good, red for wrong, gold for perfect). Sprites that the screens tint by colour
# modulation (word buttons, frames, rounded buttons, marks) are drawn in white and greys so that the
# tint gives their colour; everything else is drawn in full colour.
#
# Usage: scripts/make_art.sh [sprites folder]   (default: assets/sprites of this repository)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SPR="${1:-$here/../assets/sprites}"
TABLES="$here/../assets/tables"

if ! command -v convert >/dev/null 2>&1; then
  echo "make_art: installing imagemagick"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends imagemagick
fi

BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
if [ ! -f "$BOLD" ]; then
  echo "make_art: $BOLD is missing (Debian package fonts-dejavu-core)" >&2
  exit 1
fi

mkdir -p "$SPR"
SPR="$(cd "$SPR" && pwd)"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# ---------------------------------------------------------------------------------------------------
# Palette
INK='#29293d'
GOLD='#ffc93c'; GOLD_D='#e09b12'; GOLD_L='#ffe58a'
ORANGE='#ff8c2a'; ORANGE_D='#d96a12'
GREEN='#4cc764'; GREEN_D='#2f9e48'; GREEN_L='#bdeec6'
RED='#e8483f'; RED_D='#b83028'
BLUE='#4f8cf0'; BLUE_D='#2f5fc4'
PINK='#ff6fa8'; PURPLE='#8a5cf0'; TEAL='#35c2b8'

# ---------------------------------------------------------------------------------------------------
# Helpers

# save PATH CONVERT_ARGS...: writes PATH (relative to the sprites folder unless absolute) without
# metadata or time stamps.
save() {
  local out="$1"
  [[ "$out" == /* ]] || out="$SPR/$out"
  shift
  mkdir -p "$(dirname "$out")"
  # Flat art fits a 256-entry palette with alpha at a fraction of the size; the gradient
  # backgrounds and the intermediate masters keep full colour.
  local palette=(-dither None -colors 256)
  case "$out" in
    "$TMP"/* | "$SPR"/backgrounds/*) palette=() ;;
  esac
  convert "$@" "${palette[@]}" -strip -depth 8 -define png:exclude-chunks=date,time -define png:compression-level=9 "$out"
}

# resize_to SRC REL_PATH SIZE: a square copy of SRC at SIZE pixels.
resize_to() {
  save "$2" "$1" -filter Lanczos -resize "${3}x${3}" -background none -gravity center -extent "${3}x${3}"
}

# star CX CY OUTER INNER [POINTS] [ROTATION]: the point list of a star polygon.
star() {
  awk -v cx="$1" -v cy="$2" -v R="$3" -v r="$4" -v n="${5:-5}" -v rot="${6:--90}" 'BEGIN {
    pi = atan2(0, -1)
    for (i = 0; i < 2 * n; i++) {
      a = (rot + i * 180 / n) * pi / 180
      rr = (i % 2 == 0) ? R : r
      printf "%.1f,%.1f ", cx + rr * cos(a), cy + rr * sin(a)
    }
  }'
}

# rays CX CY RADIUS COUNT HALF_WIDTH_DEG: one MVG polygon per light ray around a centre.
rays() {
  awk -v cx="$1" -v cy="$2" -v R="$3" -v n="$4" -v w="$5" 'BEGIN {
    pi = atan2(0, -1)
    for (i = 0; i < n; i++) {
      a = (i * 360 / n - 90) * pi / 180; d = w * pi / 180
      printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f ", cx, cy, cx + R * cos(a - d), cy + R * sin(a - d), \
        cx + R * cos(a + d), cy + R * sin(a + d)
    }
  }'
}

# ring_of CX CY RADIUS COUNT SIZE: MVG circles of one size spaced evenly on a circle.
ring_of() {
  awk -v cx="$1" -v cy="$2" -v R="$3" -v n="$4" -v s="$5" 'BEGIN {
    pi = atan2(0, -1)
    for (i = 0; i < n; i++) {
      a = (i * 360 / n) * pi / 180
      x = cx + R * cos(a); y = cy + R * sin(a)
      printf "circle %.1f,%.1f %.1f,%.1f ", x, y, x + s, y
    }
  }'
}

# laurel CX CY RADIUS: two branches of leaves around the lower part of a circle.
laurel() {
  awk -v cx="$1" -v cy="$2" -v R="$3" 'BEGIN {
    pi = atan2(0, -1)
    for (side = -1; side <= 1; side += 2) {
      for (i = 0; i < 6; i++) {
        a = (90 + side * (30 + i * 22)) * pi / 180
        x = cx + R * cos(a); y = cy + R * sin(a)
        rot = (90 + side * (30 + i * 22)) + 90 - side * 20
        printf "push graphic-context translate %.1f,%.1f rotate %.1f ellipse 0,0 %.1f,%.1f 0,360 pop graphic-context ", \
          x, y, rot, R * 0.16, R * 0.07
      }
    }
  }'
}

# curve X0 Y0 CX CY X1 Y1: a quadratic curve as short MVG lines, for stroking an open curve (this
# ImageMagick closes stroked paths).
curve() {
  awk -v x0="$1" -v y0="$2" -v cx="$3" -v cy="$4" -v x1="$5" -v y1="$6" 'BEGIN {
    px = x0; py = y0
    for (i = 1; i <= 16; i++) {
      t = i / 16; u = 1 - t
      x = u * u * x0 + 2 * u * t * cx + t * t * x1; y = u * u * y0 + 2 * u * t * cy + t * t * y1
      printf "line %.1f,%.1f %.1f,%.1f ", px, py, x, y
      px = x; py = y
    }
  }'
}

# shadow W H SHAPE [BLUR] [ALPHA] [DY]: sets SH to the arguments that composite a soft shadow of
# the MVG SHAPE (geometry only) onto the current image.
shadow() {
  SH=( \( -size "${1}x${2}" xc:none -fill "rgba(0,0,0,${5:-0.35})" -draw "translate 0,${6:-6} $3" -blur "0x${4:-6}" \) -composite )
}

# ---------------------------------------------------------------------------------------------------
# Tinted UI pieces: white and greys, the screens give the colour.

ui_pieces() {
  # The rounded button (claim buttons, back button).
  shadow 320 120 "roundrectangle 8,6 312,104 40,40" 5 0.35 6
  save ui/button_rounded.png -size 320x120 xc:none "${SH[@]}" \
    -fill '#c8c8c8' -draw "roundrectangle 8,12 312,106 40,40" \
    -fill white -draw "roundrectangle 8,6 312,96 40,40" \
    -fill 'rgba(255,255,255,0.0)' -stroke '#e4e4e4' -strokewidth 3 -draw "roundrectangle 18,14 302,88 32,32"

  # Word buttons: one look per state; each state's mark sits in the top right corner.
  local body="roundrectangle 8,6 312,112 44,44"
  shadow 320 130 "$body" 5 0.35 7
  local base=(-size 320x130 xc:none "${SH[@]}" -fill '#c4c4c4' -draw "roundrectangle 8,14 312,122 44,44"
    -fill white -draw "$body")
  save main/word_button.png "${base[@]}"
  save main/word_button_good.png "${base[@]}" -fill none -stroke '#9a9a9a' -strokewidth 7 \
    -draw "stroke-linecap round stroke-linejoin round polyline 270,30 281,41 299,21"
  save main/word_button_perfect.png "${base[@]}" -fill '#9a9a9a' -draw "polygon $(star 285 31 17 8)"
  save main/word_button_wrong.png "${base[@]}" -fill none -stroke '#9a9a9a' -strokewidth 7 \
    -draw "stroke-linecap round line 274,20 296,42 line 296,20 274,42"
  shadow 320 130 "$body" 4 0.2 4
  save main/word_button_passive.png -size 320x130 xc:none "${SH[@]}" -fill '#e6e6e6' -draw "$body" \
    -fill none -stroke '#d2d2d2' -strokewidth 4 -draw "roundrectangle 10,8 310,110 42,42"

  # The answer card's hidden face (tinted blue): a number disc on the left, three dots on the right.
  shadow 880 120 "roundrectangle 6,4 874,104 34,34" 5 0.35 6
  save main/card_hidden.png -size 880x120 xc:none "${SH[@]}" \
    -fill '#c6c6c6' -draw "roundrectangle 6,12 874,114 34,34" \
    -fill white -draw "roundrectangle 6,4 874,106 34,34" \
    -fill '#c9c9c9' -draw "circle 69,55 69,15" \
    -fill '#dadada' -draw "circle 790,55 790,45 circle 818,55 818,45 circle 846,55 846,45"

  # The glow behind a selected card (tinted gold).
  save main/card_highlight.png -size 904x144 xc:none -fill white -draw "roundrectangle 8,8 896,136 40,40" -blur 0x5 \
    -fill white -draw "roundrectangle 12,12 892,132 36,36"

  # The result slots and marks (76 px).
  save main/result_slot.png -size 76x76 xc:none -fill white -draw "circle 38,38 38,3" \
    -fill none -stroke '#bdbdbd' -strokewidth 4 -draw "circle 38,38 38,10"
  local disc=(-size 76x76 xc:none -fill white -draw "circle 38,38 38,2" -fill '#a3a3a3' -draw "circle 38,38 38,7")
  save main/result_good.png "${disc[@]}" -fill none -stroke white -strokewidth 8 \
    -draw "stroke-linecap round stroke-linejoin round polyline 22,39 33,50 54,27"
  save main/result_perfect.png "${disc[@]}" -fill white -draw "polygon $(star 38 40 24 11)"
  save main/result_wrong.png "${disc[@]}" -fill none -stroke white -strokewidth 8 \
    -draw "stroke-linecap round line 26,26 50,50 line 50,26 26,50"

  # The double-points counter panel, its bolt and its marks (tinted dark blue and gold).
  save main/double_counter.png -size 360x80 xc:none -fill white -draw "roundrectangle 2,2 358,78 38,38" \
    -fill none -stroke '#d6d6d6' -strokewidth 3 -draw "roundrectangle 8,8 352,72 32,32"
  local bolt="polygon 70,4 20,68 54,68 40,116 100,44 64,44 84,4"
  save main/bolt.png -size 120x120 xc:none -fill '#bdbdbd' -draw "translate 0,3 $bolt" -fill white -draw "$bolt" \
    -resize 60x60
  save main/double_mark.png -size 96x96 xc:none -fill white -draw "circle 48,48 48,4" \
    -fill '#9d9d9d' -draw "translate 18,18 scale 0.5,0.5 $bolt" -resize 48x48

  # The extra-move bubble (tinted light blue).
  save main/extra_move_bubble.png -size 220x220 xc:none -fill '#e3e3e3' -draw "circle 110,110 110,8" \
    -fill none -stroke '#c8c8c8' -strokewidth 6 -draw "circle 110,110 110,12" \
    -fill white -stroke none -draw "ellipse 78,62 34,18 0,360" \
    -font "$BOLD" -pointsize 96 -fill '#5a5a5a' -gravity center -annotate +0+8 '+1' -resize 110x110

  # Booster frame and its pieces (tinted cream, red and green).
  shadow 220 220 "roundrectangle 8,6 212,202 46,46" 5 0.35 6
  save boosters/frame.png -size 220x220 xc:none "${SH[@]}" \
    -fill '#cbcbcb' -draw "roundrectangle 8,14 212,212 46,46" \
    -fill white -draw "roundrectangle 8,6 212,202 46,46" \
    -fill none -stroke '#e2e2e2' -strokewidth 3 -draw "roundrectangle 20,18 200,190 36,36"
  save boosters/badge.png -size 76x76 xc:none -fill '#c9c9c9' -draw "circle 38,40 38,3" \
    -fill white -draw "circle 38,37 38,3"
  save boosters/price_tag.png -size 170x64 xc:none -fill '#c4c4c4' -draw "roundrectangle 2,8 168,62 28,28" \
    -fill white -draw "roundrectangle 2,2 168,56 28,28"

  # The coin the screens tint gold.
  save items/coin.png -size 128x128 xc:none -fill '#8f8f8f' -draw "circle 64,64 64,2" \
    -fill '#d2d2d2' -draw "circle 64,64 64,6" -fill white -draw "circle 64,62 64,16" \
    -fill '#dcdcdc' -draw "polygon $(star 64 63 30 13)" -fill none -stroke '#e6e6e6' -strokewidth 4 \
    -draw "circle 64,62 64,24"

  # Level end: ribbon banner, score ring, like and dislike.
  shadow 940 300 "roundrectangle 110,46 830,236 40,40" 8 0.35 10
  save levelend/banner.png -size 940x300 xc:none \
    -fill '#b3b3b3' -draw "polygon 20,110 170,110 170,280 20,280 80,195" \
    -draw "polygon 920,110 770,110 770,280 920,280 860,195" \
    -fill '#7d7d7d' -draw "polygon 110,236 170,236 170,280" -draw "polygon 830,236 770,236 770,280" \
    "${SH[@]}" -fill '#d0d0d0' -draw "roundrectangle 110,56 830,246 40,40" \
    -fill white -draw "roundrectangle 110,40 830,236 40,40" \
    -fill none -stroke '#e5e5e5' -strokewidth 4 -draw "roundrectangle 126,56 814,220 30,30"
  save levelend/ring_back.png -size 620x620 xc:none -fill none -stroke white -strokewidth 52 -draw "circle 310,310 310,34"
  save levelend/ring_fill.png -size 620x620 xc:none -fill none -stroke white -strokewidth 52 -draw "circle 310,310 310,34" \
    -stroke '#e0e0e0' -strokewidth 4 -draw "circle 310,310 310,10 circle 310,310 310,58"
  local thumb="roundrectangle 16,44 44,102 8,8 roundrectangle 48,42 122,102 16,16"
  save "$TMP/like.png" -size 140x110 xc:none -fill white -draw "$thumb" \
    -stroke white -strokewidth 24 -draw "stroke-linecap round line 64,52 80,16" \
    -stroke none -fill '#c6c6c6' -draw "roundrectangle 16,44 44,102 8,8" \
    -fill none -stroke '#d2d2d2' -strokewidth 4 -draw "stroke-linecap round line 96,62 118,62 line 96,78 118,78"
  save levelend/like.png "$TMP/like.png"
  save levelend/dislike.png "$TMP/like.png" -flip

  # The reaction's speech bubble, tail up to the character.
  shadow 880 230 "roundrectangle 10,36 870,222 70,70 polygon 400,40 440,4 480,40" 6 0.3 5
  save reactions/speech_bubble.png -size 880x230 xc:none "${SH[@]}" \
    -fill '#cfcfcf' -draw "roundrectangle 8,34 872,224 72,72 polygon 396,40 440,0 484,40" \
    -fill white -draw "roundrectangle 12,38 868,220 68,68 polygon 402,42 440,6 478,42"

  # Confetti pieces (the emitter scatters the sprite).
  save levelend/confetti.png -size 64x64 xc:none \
    -fill "$ORANGE" -draw "push graphic-context translate 16,18 rotate 25 roundrectangle -9,-4 9,4 2,2 pop graphic-context" \
    -fill "$GOLD" -draw "circle 46,14 46,8" \
    -fill "$GREEN" -draw "push graphic-context translate 44,44 rotate -35 roundrectangle -10,-4 10,4 2,2 pop graphic-context" \
    -fill "$PINK" -draw "polygon $(star 18 46 9 4)" \
    -fill "$BLUE" -draw "circle 32,31 32,27"
}

# ---------------------------------------------------------------------------------------------------
# Full-colour icons, each drawn once at 320 px into $TMP/icon_<name>.png and scaled from there.

# disc_icon NAME FILL RIM TEXT [POINTSIZE]: a rimmed disc with a bold symbol (boosters, "2x", "+1").
disc_icon() {
  save "$TMP/icon_$1.png" -size 320x320 xc:none \
    -fill 'rgba(0,0,0,0.25)' -draw "circle 160,172 160,26" -blur 0x4 \
    -fill "$3" -draw "circle 160,164 160,24" -fill "$2" -draw "circle 160,156 160,24" \
    -fill 'rgba(255,255,255,0.28)' -draw "ellipse 118,92 52,26 0,360" \
    -font "$BOLD" -pointsize "${5:-150}" -gravity center \
    -fill 'rgba(0,0,0,0.28)' -annotate +0+8 "$4" -fill white -annotate +0-2 "$4"
}

icons() {
  disc_icon double_points "$GOLD" "$GOLD_D" '2x'
  disc_icon extra_move "$GREEN" "$GREEN_D" '+1'
  # Fifty-fifty: a disc split in two colours.
  save "$TMP/icon_fifty_fifty.png" -size 320x320 xc:none \
    -fill 'rgba(0,0,0,0.25)' -draw "circle 160,172 160,26" -blur 0x4 \
    -fill "$BLUE_D" -draw "circle 160,164 160,24" -fill "$BLUE" -draw "circle 160,156 160,24" \
    -fill "$ORANGE" -draw "path 'M 259,57 A 132,132 0 0 1 61,255 Z'" \
    -fill none -stroke white -strokewidth 8 -draw "line 259,57 61,255" -stroke none \
    -fill 'rgba(255,255,255,0.28)' -draw "ellipse 118,92 52,26 0,360" \
    -font "$BOLD" -pointsize 140 -gravity center \
    -fill 'rgba(0,0,0,0.28)' -annotate +0+8 '50' -fill white -annotate +0-2 '50'
  # Remove: a waste bin with its lid lifted.
  save "$TMP/icon_remove.png" -size 320x320 xc:none \
    -fill 'rgba(0,0,0,0.25)' -draw "ellipse 160,296 100,16 0,360" -blur 0x4 \
    -fill "$RED_D" -draw "polygon 78,110 242,110 226,292 94,292" \
    -fill "$RED" -draw "polygon 78,110 242,110 228,282 92,282" \
    -fill none -stroke "$RED_D" -strokewidth 14 -draw "stroke-linecap round line 124,140 130,252 line 160,140 160,252 line 196,140 190,252" \
    -stroke none -fill "$INK" -draw "push graphic-context translate 160,84 rotate -12 roundrectangle -104,-16 104,16 12,12 roundrectangle -30,-40 30,-10 10,10 pop graphic-context" \
    -fill '#4a4a66' -draw "push graphic-context translate 160,80 rotate -12 roundrectangle -104,-16 104,10 12,12 pop graphic-context"
  # Coin.
  save "$TMP/icon_coin.png" -size 320x320 xc:none \
    -fill 'rgba(0,0,0,0.25)' -draw "circle 160,172 160,22" -blur 0x4 \
    -fill "$GOLD_D" -draw "circle 160,164 160,20" -fill "$GOLD" -draw "circle 160,156 160,22" \
    -fill none -stroke "$GOLD_D" -strokewidth 10 -draw "circle 160,156 160,50" -stroke none \
    -fill "$GOLD_D" -draw "polygon $(star 160 160 70 30)" -fill "$GOLD_L" -draw "polygon $(star 160 152 70 30)" \
    -fill 'rgba(255,255,255,0.35)' -draw "ellipse 112,86 44,22 0,360"
  # Star.
  save "$TMP/icon_star.png" -size 320x320 xc:none \
    -fill 'rgba(0,0,0,0.25)' -draw "polygon $(star 160 182 150 66)" -blur 0x4 \
    -fill "$GOLD_D" -draw "polygon $(star 160 176 150 66)" -fill "$GOLD" -draw "polygon $(star 160 168 146 64)" \
    -fill "$GOLD_L" -draw "polygon $(star 160 172 80 36)" \
    -fill 'rgba(255,255,255,0.45)' -draw "ellipse 130,120 22,12 0,360"
  # Ticket: a notched stub with a dashed tear line and a star.
  save "$TMP/icon_ticket.png" -size 320x320 xc:none \
    -draw "push graphic-context translate 160,166 rotate -14 fill rgba(0,0,0,0.25) roundrectangle -140,-78 140,90 24,24 pop graphic-context" -blur 0x4 \
    -draw "push graphic-context translate 160,160 rotate -14 \
      fill $ORANGE_D roundrectangle -140,-80 140,86 24,24 fill $ORANGE roundrectangle -140,-86 140,78 24,24 \
      fill none stroke #ffd7a8 stroke-width 8 stroke-dasharray 14,12 line 60,-70 60,64 \
      stroke none fill $GOLD_L polygon $(star -40 -4 58 25) pop graphic-context" \
    -fill none -stroke none \
    -draw "push graphic-context translate 160,160 rotate -14 fill black circle -140,-4 -112,-4 circle 140,-4 168,-4 pop graphic-context" \
    -channel A -fx 'p.r==0 && p.g==0 && p.b==0 ? 0 : a' +channel
  # VIP: a crown with three gems.
  save "$TMP/icon_vip.png" -size 320x320 xc:none \
    -fill 'rgba(0,0,0,0.25)' -draw "polygon 44,104 110,170 160,72 210,170 276,104 254,262 66,262" -blur 0x4 \
    -fill "$GOLD_D" -draw "polygon 44,96 110,162 160,64 210,162 276,96 254,258 66,258" \
    -fill "$GOLD" -draw "polygon 44,90 110,156 160,58 210,156 276,90 252,244 68,244" \
    -fill "$GOLD_D" -draw "roundrectangle 62,222 258,268 14,14" -fill "$GOLD" -draw "roundrectangle 62,216 258,256 14,14" \
    -fill "$RED" -draw "circle 160,236 160,222" -fill "$BLUE" -draw "circle 104,236 104,226" \
    -fill "$GREEN" -draw "circle 216,236 216,226" \
    -fill white -draw "circle 44,88 44,72 circle 160,56 160,40 circle 276,88 276,72" \
    -fill 'rgba(255,255,255,0.45)' -draw "polygon 100,170 112,182 150,110 146,100"
  # Remove ads: a screen crossed by a no-entry ring.
  save "$TMP/icon_remove_ads.png" -size 320x320 xc:none \
    -fill 'rgba(0,0,0,0.25)' -draw "roundrectangle 36,70 284,250 26,26" -blur 0x4 \
    -fill '#3b4668' -draw "roundrectangle 36,62 284,244 26,26" -fill '#8fd0ff' -draw "roundrectangle 56,80 264,224 14,14" \
    -fill '#c8ecff' -draw "polygon 120,112 120,192 184,152" -fill '#3b4668' -draw "roundrectangle 120,248 200,266 8,8" \
    -fill none -stroke "$RED" -strokewidth 26 -draw "circle 160,156 160,44 line 82,78 238,234"
  # Popularity point: a heart with a sparkle.
  local heart="path 'M 160,286 C 40,200 20,140 40,100 C 64,52 134,50 160,108 C 186,50 256,52 280,100 C 300,140 280,200 160,286 Z'"
  save "$TMP/icon_popularity.png" -size 320x320 xc:none \
    -fill 'rgba(0,0,0,0.25)' -draw "translate 0,10 $heart" -blur 0x4 \
    -fill '#d9407a' -draw "translate 0,6 $heart" -fill "$PINK" -draw "$heart" \
    -fill 'rgba(255,255,255,0.45)' -draw "ellipse 90,110 24,14 0,360" \
    -fill "$GOLD_L" -draw "polygon $(star 262 62 38 10 4)"
  # Perfect answer: a gold rosette with a check.
  save "$TMP/icon_perfect.png" -size 320x320 xc:none \
    -fill 'rgba(0,0,0,0.25)' -draw "polygon $(star 160 170 146 122 14)" -blur 0x4 \
    -fill "$GOLD_D" -draw "polygon $(star 160 164 146 122 14)" -fill "$GOLD" -draw "polygon $(star 160 158 142 118 14)" \
    -fill "$GOLD_D" -draw "circle 160,160 160,62" -fill "$GREEN" -draw "circle 160,156 160,62" \
    -fill none -stroke white -strokewidth 26 -draw "stroke-linecap round stroke-linejoin round polyline 112,158 148,194 210,124"
  # Remaining double points: the "2x" coin with a small bolt medallion.
  save "$TMP/icon_double_left.png" "$TMP/icon_double_points.png" \
    -fill "$BLUE_D" -draw "circle 252,250 252,194" -fill "$BLUE" -draw "circle 252,246 252,196" \
    -fill white -draw "translate 222,214 scale 0.5,0.5 polygon 70,4 20,68 54,68 40,116 100,44 64,44 84,4"

  # The boosters' own icons at the size their buttons show them.
  resize_to "$TMP/icon_remove.png" boosters/remove.png 150
  resize_to "$TMP/icon_double_points.png" boosters/double_points.png 150
  resize_to "$TMP/icon_fifty_fifty.png" boosters/fifty_fifty.png 150
  resize_to "$TMP/icon_extra_move.png" boosters/extra_move.png 150
}

# Item sprites: Items/<ItemType>_<size>; the shop's Buy_ sizes sit on a soft burst of light.
items() {
  local -A icon=(
    [Coin]=coin [RemoveAds]=remove_ads [Vip]=vip [Star]=star [Hint_Remove]=remove
    [Hint_Double_Point]=double_points [Hint_Double_Point_Remaining_Usage]=double_left
    [Hint_Extra_Move]=extra_move [Ticket]=ticket [Hint_Fifty_Fifty]=fifty_fifty
    [PopularityPoint]=popularity [PerfectAnswer]=perfect
  )
  save "$TMP/burst.png" -size 400x400 xc:none -fill 'rgba(255,236,170,0.3)' -draw "$(rays 200 200 196 12 7)" \
    -fill 'rgba(255,214,120,0.25)' -draw "circle 200,200 200,30" -draw "circle 200,200 200,60" -draw "circle 200,200 200,90"
  local type
  for type in "${!icon[@]}"; do
    local src="$TMP/icon_${icon[$type]}.png"
    resize_to "$src" "Items/${type}_Small.png" 96
    resize_to "$src" "Items/${type}_Big.png" 192
    convert "$TMP/burst.png" \( "$src" -resize 290x290 \) -gravity center -composite "$TMP/buy_$type.png"
    resize_to "$TMP/buy_$type.png" "Items/${type}_Buy_Small.png" 160
    resize_to "$TMP/buy_$type.png" "Items/${type}_Buy_Big.png" 320
  done
}

# Answer card faces shown after a pick (drawn in full colour, dark text goes on them).
cards() {
  local kind body rim lip disc
  local mark=()
  for kind in good perfect; do
    if [ "$kind" = good ]; then
      body='#e6f8ea'; rim="$GREEN"; lip="$GREEN_D"; disc="$GREEN_L"
      mark=(-fill none -stroke "$GREEN" -strokewidth 10
        -draw "stroke-linecap round stroke-linejoin round polyline 800,56 818,74 846,40")
    else
      body='#fff4d2'; rim="$GOLD"; lip="$GOLD_D"; disc="$GOLD_L"
      mark=(-fill "$GOLD_D" -draw "polygon $(star 824 57 30 13)")
    fi
    shadow 880 120 "roundrectangle 6,4 874,104 34,34" 5 0.35 6
    local face=(-size 880x120 xc:none "${SH[@]}" -fill "$lip" -draw "roundrectangle 6,12 874,114 34,34"
      -fill "$rim" -draw "roundrectangle 6,4 874,106 34,34" -fill "$body" -draw "roundrectangle 12,10 868,100 28,28"
      -fill "$disc" -draw "circle 69,55 69,19")
    save "main/card_${kind}.png" "${face[@]}" "${mark[@]}"
    save "main/card_${kind}_rate.png" "${face[@]}" -fill "$disc" -draw "roundrectangle 712,20 862,90 30,30"
  done
}

# ---------------------------------------------------------------------------------------------------
# Rank badges: Badges/<Micro|Mini|Small|Big>/<rankID>; bronze, silver, gold, then gems, more splendid
# with every rank.

badges() {
  local ids
  ids=$(awk -F: '/"rankID"/ { gsub(/[ ,]/, "", $2); print $2 }' "$TABLES/ranks.json")
  local id
  for id in $ids; do
    local metal metal_d metal_l ribbon ribbon_d
    case $(( id < 2 ? 0 : id < 4 ? 1 : id < 7 ? 2 : 3 )) in
      0) metal='#d98a4e'; metal_d='#a45e2c'; metal_l='#f2b485'; ribbon="$BLUE"; ribbon_d="$BLUE_D" ;;
      1) metal='#c9d3df'; metal_d='#8e9aab'; metal_l='#eef3f8'; ribbon="$TEAL"; ribbon_d='#23918a' ;;
      2) metal="$GOLD"; metal_d="$GOLD_D"; metal_l="$GOLD_L"; ribbon="$RED"; ribbon_d="$RED_D" ;;
      *) metal="$GOLD"; metal_d="$GOLD_D"; metal_l="$GOLD_L"; ribbon="$PURPLE"; ribbon_d='#6538c4' ;;
    esac
    local a=(-size 320x320 xc:none)
    # Light rays for the top ranks.
    if [ "$id" -ge 6 ]; then a+=(-fill '#ffe08a' -draw "$(rays 160 140 150 12 7)"); fi
    # Ribbon tails.
    a+=(-fill "$ribbon_d" -draw "polygon 112,180 70,306 98,290 118,314 150,200"
      -draw "polygon 208,180 250,306 222,290 202,314 170,200"
      -fill "$ribbon" -draw "polygon 118,180 80,296 102,284 120,304 150,196"
      -draw "polygon 202,180 240,296 218,284 200,304 170,196")
    # Laurel from Celebrity on.
    if [ "$id" -ge 5 ]; then a+=(-fill "$GREEN_D" -draw "$(laurel 160 140 124)"); fi
    # Medal.
    local edge="circle 160,140 160,42"
    [ "$id" -ge 3 ] && edge="polygon $(star 160 140 102 90 16)"
    a+=(-fill 'rgba(0,0,0,0.3)' -draw "translate 0,6 $edge" -fill "$metal_d" -draw "translate 0,3 $edge"
      -fill "$metal" -draw "$edge" -fill "$metal_d" -draw "circle 160,140 160,64"
      -fill "$metal" -draw "circle 160,143 160,68"
      -fill 'rgba(255,255,255,0.35)' -draw "ellipse 126,96 26,12 0,360")
    # Emblem: a star, more of them, then a gem.
    case $id in
      0) a+=(-fill none -stroke "$metal_d" -strokewidth 8 -draw "stroke-linejoin round polygon $(star 160 146 46 20)" -stroke none) ;;
      1|2|4) a+=(-fill "$metal_d" -draw "polygon $(star 160 148 50 22)" -fill "$metal_l" -draw "polygon $(star 160 144 48 21)") ;;
      3|5|6) a+=(-fill "$metal_d" -draw "polygon $(star 160 148 50 22)" -fill "$metal_l" -draw "polygon $(star 160 144 48 21)"
        -fill "$metal_l" -draw "polygon $(star 110 100 16 7) polygon $(star 210 100 16 7)") ;;
      *)
        local gem gem_d
        if [ "$id" -eq 7 ]; then gem='#ff4d6d'; gem_d='#b0203f'; else gem='#5fe0ff'; gem_d='#1e8fc4'; fi
        a+=(-fill "$gem_d" -draw "polygon 160,92 204,122 190,184 130,184 116,122"
          -fill "$gem" -draw "polygon 160,100 196,124 184,176 136,176 124,124"
          -fill 'rgba(255,255,255,0.55)' -draw "polygon 160,100 176,124 144,124")
        ;;
    esac
    # A crown on the last rank.
    if [ "$id" -ge 8 ]; then
      a+=(-fill "$GOLD_D" -draw "polygon 112,46 130,6 148,34 160,0 172,34 190,6 208,46"
        -fill "$GOLD" -draw "polygon 116,42 132,12 148,38 160,6 172,38 188,12 204,42"
        -fill "$RED" -draw "circle 160,30 160,24")
    fi
    save "$TMP/badge_$id.png" "${a[@]}"
    resize_to "$TMP/badge_$id.png" "Badges/Big/$id.png" 320
    resize_to "$TMP/badge_$id.png" "Badges/Small/$id.png" 160
    resize_to "$TMP/badge_$id.png" "Badges/Mini/$id.png" 96
    resize_to "$TMP/badge_$id.png" "Badges/Micro/$id.png" 48
  done
}

# ---------------------------------------------------------------------------------------------------
# Avatars: Avatars/Selection/<id> (256 px) and Avatars/Mini/<id> (128 px), one character per id.

# avatar ID BG SKIN HAIR_COLOUR HAIR_STYLE SHIRT ACCESSORY
avatar() {
  local id=$1 bg=$2 skin=$3 hair=$4 style=$5 shirt=$6 acc=$7
  local back="" front=""
  case $style in
    short) front="ellipse 128,78 60,30 0,360 ellipse 100,86 30,20 0,360" ;;
    long) back="roundrectangle 64,76 192,222 44,44"; front="ellipse 128,78 60,30 0,360 ellipse 156,86 30,20 0,360" ;;
    bun) front="ellipse 128,78 60,30 0,360 circle 128,40 128,18" ;;
    spiky) front="ellipse 128,82 58,26 0,360 polygon 70,96 76,56 94,74 104,40 120,66 134,32 146,64 164,42 170,74 184,58 186,96" ;;
    curly) back="$(ring_of 128 100 56 12 17)"; front="ellipse 128,80 56,28 0,360 circle 96,70 96,52 circle 128,62 128,44 circle 160,70 160,52" ;;
    ponytail) back="ellipse 194,140 22,52 0,360"; front="ellipse 128,78 60,30 0,360 ellipse 152,86 32,20 0,360" ;;
    afro) back="circle 128,96 128,16"; front="ellipse 128,74 62,28 0,360" ;;
    bald) front="" ;;
    cap) front="" ;;
    beanie) front="" ;;
  esac
  local a=(-size 256x256 xc:none -fill "$bg" -draw "circle 128,128 128,0"
    -fill 'rgba(255,255,255,0.14)' -draw "circle 60,60 60,10 circle 206,196 206,160")
  [ -n "$back" ] && a+=(-fill "$hair" -draw "$back")
  a+=(-fill "$shirt" -draw "ellipse 128,266 94,76 0,360"
    -fill 'rgba(0,0,0,0.12)' -draw "ellipse 128,196 24,12 0,360"
    -fill "$skin" -draw "roundrectangle 112,160 144,204 12,12 circle 72,124 72,110 circle 184,124 184,110 ellipse 128,118 56,62 0,360"
    -fill 'rgba(0,0,0,0.08)' -draw "ellipse 128,174 30,8 0,360")
  [ -n "$front" ] && a+=(-fill "$hair" -draw "$front")
  case $style in
    cap) a+=(-fill "$hair" -draw "ellipse 128,80 62,34 0,360" -fill 'rgba(0,0,0,0.18)' -draw "ellipse 150,96 58,10 0,360"
      -fill "$hair" -draw "ellipse 152,92 60,10 0,360" -fill white -draw "circle 128,48 128,42") ;;
    beanie) a+=(-fill "$hair" -draw "roundrectangle 70,48 186,100 30,30" -fill 'rgba(255,255,255,0.35)'
      -draw "roundrectangle 66,88 190,108 10,10" -fill "$hair" -draw "circle 128,44 128,30") ;;
  esac
  # Face.
  a+=(-fill "$INK" -draw "ellipse 106,124 7,9 0,360 ellipse 150,124 7,9 0,360"
    -fill white -draw "circle 108,121 108,118 circle 152,121 152,118"
    -fill 'rgba(255,110,120,0.35)' -draw "ellipse 92,146 12,7 0,360 ellipse 164,146 12,7 0,360"
    -fill none -stroke "$INK" -strokewidth 4 -draw "stroke-linecap round $(curve 94 106 106 100 116 105) $(curve 140 105 150 100 162 106)"
    -fill '#b5404f' -stroke none -draw "path 'M 112,148 Q 128,170 144,148 Z'")
  case $acc in
    glasses) a+=(-fill 'rgba(255,255,255,0.2)' -stroke "$INK" -strokewidth 4 -draw "circle 106,124 106,106 circle 150,124 150,106 line 124,122 132,122" -stroke none) ;;
    earrings) a+=(-fill "$GOLD" -draw "circle 72,142 72,136 circle 184,142 184,136") ;;
    bow) a+=(-fill "$PINK" -draw "polygon 150,62 178,48 178,80 polygon 206,62 178,48 178,80" -fill '#e04d8c' -draw "circle 178,64 178,56") ;;
    headband) a+=(-fill none -stroke "$RED" -strokewidth 10 -draw "$(curve 74 104 128 60 182 104)" -stroke none) ;;
    freckles) a+=(-fill 'rgba(150,80,40,0.6)' -draw "circle 96,140 96,138 circle 102,146 102,144 circle 90,146 90,144 circle 160,140 160,138 circle 154,146 154,144 circle 166,146 166,144") ;;
    headphones) a+=(-fill none -stroke '#3b4252' -strokewidth 10 -draw "$(curve 66 124 64 32 128 32) $(curve 128 32 192 32 190 124)" -stroke none
      -fill "$RED" -draw "roundrectangle 54,104 80,150 10,10 roundrectangle 176,104 202,150 10,10") ;;
    beard) a+=(-fill "$hair" -draw "path 'M 76,128 Q 80,190 128,194 Q 176,190 180,128 Q 160,160 128,156 Q 96,160 76,128 Z'"
      -fill '#b5404f' -draw "path 'M 114,150 Q 128,166 142,150 Z'") ;;
    star) a+=(-fill "$GOLD" -draw "polygon $(star 80 76 16 7)") ;;
    flower) a+=(-fill white -draw "$(ring_of 176 64 10 5 8)" -fill "$GOLD" -draw "circle 176,64 176,58") ;;
  esac
  # Clip to the round frame, then draw the ring.
  local ring='white' ring_w=10
  if [ "$id" -ge 15 ]; then ring="$PURPLE"; elif [ "$id" -ge 10 ]; then ring="$GOLD"; fi
  save "$TMP/avatar_$id.png" "${a[@]}" \( -size 256x256 xc:none -fill white -draw "circle 128,128 128,6" \) \
    -compose DstIn -composite -compose Over \
    -fill none -stroke 'rgba(0,0,0,0.25)' -strokewidth 4 -draw "circle 128,130 128,6" \
    -stroke "$ring" -strokewidth "$ring_w" -draw "circle 128,128 128,8" \
    -stroke 'rgba(255,255,255,0.5)' -strokewidth 2 -draw "circle 128,128 128,12"
  resize_to "$TMP/avatar_$id.png" "Avatars/Selection/$id.png" 256
  resize_to "$TMP/avatar_$id.png" "Avatars/Mini/$id.png" 128
}

avatars() {
  #      id bg        skin      hair      style     shirt     accessory
  avatar 0  '#5b8def' '#f9d7b9' '#5a3825' short    "$ORANGE" none
  avatar 1  '#ff8c5a' '#e0ac69' '#2b1d14' long     "$TEAL"   earrings
  avatar 2  '#4cc7a0' '#8d5524' '#1c120c' afro     "$GOLD"   none
  avatar 3  '#b07cf0' '#f1c27d' '#d9a441' ponytail "$PINK"   bow
  avatar 4  '#ffc93c' '#c68642' '#2b1d14' spiky    "$BLUE"   headphones
  avatar 5  '#ef5f7a' '#f9d7b9' '#b5481f' curly    '#5fb84c' freckles
  avatar 6  '#4fb6e8' '#5c3a21' '#1c120c' bun      "$RED"    earrings
  avatar 7  '#8ccf4d' '#f1c27d' "$RED"    cap      '#3b4668' none
  avatar 8  '#f59e3b' '#e0ac69' '#d8d8d8' bald     '#6a7cf5' beard
  avatar 9  '#6a7cf5' '#f9d7b9' '#2b1d14' short    "$GREEN"  glasses
  avatar 10 '#e86fb0' '#c68642' '#6b3fa0' long     "$GOLD"   star
  avatar 11 '#3fbfb0' '#f9d7b9' '#d9a441' beanie   "$PURPLE" none
  avatar 12 '#f0b33c' '#8d5524' '#2b1d14' curly    "$TEAL"   glasses
  avatar 13 '#7a8cff' '#f1c27d' '#5a3825' bald     "$ORANGE" beard
  avatar 14 '#ff7a5c' '#e0ac69' '#1c120c' ponytail '#3b4668' headband
  avatar 15 '#56c2e6' '#f9d7b9' '#ff7ab8' bun      "$BLUE"   flower
  avatar 16 '#c07df0' '#5c3a21' '#35c2b8' spiky    "$GOLD"   headphones
  avatar 17 '#2f3a6b' '#f1c27d' '#e0e0e0' long     "$RED"    glasses
}

# ---------------------------------------------------------------------------------------------------
# Reaction characters (560 px): one animal each, a happy picture and a sad one.

# reaction NAME SPECIES MOOD
reaction() {
  local name=$1 sp=$2 mood=$3
  local ex=215 ex2=345 ey=255 erx=22 ery=28 my=372 mw=70
  local a=(-size 560x560 xc:none -fill 'rgba(0,0,0,0.3)' -draw "ellipse 280,540 190,18 0,360" -blur 0x8)
  case $sp in
    dog)
      a+=(-fill '#8a5a2e' -draw "ellipse 280,600 200,140 0,360" -fill '#f3dcc0' -draw "ellipse 280,560 80,90 0,360"
        -fill '#c58b4f' -draw "ellipse 280,270 170,160 0,360"
        -fill '#8a5a2e' -draw "push graphic-context translate 124,250 rotate 18 ellipse 0,0 46,100 0,360 pop graphic-context"
        -draw "push graphic-context translate 436,250 rotate -18 ellipse 0,0 46,100 0,360 pop graphic-context"
        -fill none -stroke '#9c6a3a' -strokewidth 12 -draw "stroke-linecap round $(curve 240 132 250 160 242 182) $(curve 280 124 290 156 280 180) $(curve 320 132 330 160 322 182)"
        -stroke none -fill '#f3dcc0' -draw "ellipse 280,352 100,72 0,360"
        -fill '#2b2024' -draw "ellipse 280,318 32,22 0,360" -fill 'rgba(255,255,255,0.6)' -draw "ellipse 270,312 10,5 0,360")
      ;;
    cat)
      ey=268; my=380; mw=56
      a+=(-fill '#e07f22' -draw "ellipse 280,600 200,140 0,360"
        -fill '#f5a445' -draw "polygon 128,220 146,54 258,150 polygon 432,220 414,54 302,150"
        -fill '#ffc1c9' -draw "polygon 156,180 166,96 226,150 polygon 404,180 394,96 334,150"
        -fill '#f5a445' -draw "ellipse 280,285 168,150 0,360"
        -fill none -stroke '#d97a1f' -strokewidth 12 -draw "stroke-linecap round line 252,150 256,190 line 280,146 280,194 line 308,150 304,190"
        -stroke none -fill '#fff3e3' -draw "ellipse 248,352 48,38 0,360 ellipse 312,352 48,38 0,360"
        -fill '#ff8fa3' -draw "polygon 262,322 298,322 280,342"
        -fill none -stroke '#7a4a22' -strokewidth 4 -draw "line 210,350 130,336 line 210,364 132,372 line 350,350 430,336 line 350,364 428,372" -stroke none)
      ;;
    owl)
      ex=205; ex2=355; ey=258; erx=26; ery=32; my=380; mw=44
      a+=(-fill '#8c6a4c' -draw "polygon 140,150 160,36 240,120 polygon 420,150 400,36 320,120"
        -fill '#8c6a4c' -draw "ellipse 280,320 180,200 0,360"
        -fill '#d8c09c' -draw "ellipse 280,470 120,90 0,360"
        -fill none -stroke '#b89c74' -strokewidth 6 -draw "stroke-linecap round line 240,440 260,456 line 260,456 280,440 line 280,440 300,456 line 300,456 320,440"
        -draw "stroke-linecap round line 250,480 270,496 line 270,496 290,480 line 290,480 310,496"
        -stroke '#e0b86a' -strokewidth 10 -fill '#fbf1d6' -draw "circle 205,255 205,183 circle 355,255 355,183"
        -stroke none -fill "$ORANGE" -draw "polygon 256,300 304,300 280,350"
        -fill '#e6f0ff' -draw "push graphic-context translate 448,186 rotate 30 ellipse 0,0 18,70 0,360 pop graphic-context"
        -fill none -stroke '#7f9bd6' -strokewidth 4 -draw "line 420,126 470,238" -stroke none)
      ;;
    fox)
      ey=260; my=384; mw=54
      a+=(-fill '#d9692a' -draw "ellipse 280,600 200,140 0,360" -fill '#fff6ec' -draw "ellipse 280,560 70,90 0,360"
        -fill '#f08a3c' -draw "polygon 120,230 130,40 250,140 polygon 440,230 430,40 310,140"
        -fill '#4a2a1a' -draw "polygon 126,110 130,40 172,76 polygon 434,110 430,40 388,76"
        -fill '#f08a3c' -draw "ellipse 280,280 170,150 0,360"
        -fill '#fff6ec' -draw "path 'M 110,300 Q 200,300 280,420 Q 360,300 450,300 Q 420,420 280,432 Q 140,420 110,300 Z'"
        -fill '#2b2024' -draw "ellipse 280,338 26,18 0,360"
        -fill "$PINK" -draw "$(ring_of 396 128 16 5 12)" -fill "$GOLD" -draw "circle 396,128 396,118")
      ;;
    bear)
      a+=(-fill '#7a4d32' -draw "ellipse 280,600 200,140 0,360"
        -fill '#8b5a3c' -draw "circle 146,146 146,88 circle 414,146 414,88"
        -fill '#d9b38c' -draw "circle 146,146 146,114 circle 414,146 414,114"
        -fill '#9a6644' -draw "ellipse 280,285 176,160 0,360"
        -fill '#e2c29c' -draw "ellipse 280,356 88,64 0,360"
        -fill '#2b2024' -draw "ellipse 280,326 34,22 0,360" -fill 'rgba(255,255,255,0.6)' -draw "ellipse 270,320 10,5 0,360")
      ;;
    lion)
      ex=225; ex2=335; ey=268; my=386; mw=56
      a+=(-fill '#c8701f' -draw "ellipse 280,600 200,140 0,360" -draw "circle 280,280 280,92"
        -fill '#d9822b' -draw "$(ring_of 280 280 176 16 48)"
        -fill '#f6c35e' -draw "circle 176,174 176,142 circle 384,174 384,142 ellipse 280,292 150,140 0,360"
        -fill '#fff0cf' -draw "ellipse 252,356 44,36 0,360 ellipse 308,356 44,36 0,360"
        -fill '#6b3a1f' -draw "polygon 258,322 302,322 280,346")
      ;;
    bunny)
      ey=300; ex=222; ex2=338; my=388; mw=48
      a+=(-fill '#d9cde8' -draw "ellipse 280,610 200,140 0,360"
        -fill '#f3eefb' -draw "push graphic-context translate 214,120 rotate -10 ellipse 0,0 42,120 0,360 pop graphic-context"
        -draw "push graphic-context translate 346,120 rotate 10 ellipse 0,0 42,120 0,360 pop graphic-context"
        -fill '#ffc6d9' -draw "push graphic-context translate 214,126 rotate -10 ellipse 0,0 20,90 0,360 pop graphic-context"
        -draw "push graphic-context translate 346,126 rotate 10 ellipse 0,0 20,90 0,360 pop graphic-context"
        -fill '#f7f3fd' -draw "ellipse 280,320 162,146 0,360"
        -fill '#ff8fb0' -draw "ellipse 280,350 16,11 0,360"
        -fill "$GOLD" -draw "polygon $(star 380 214 30 13)")
      ;;
    frog)
      ex=200; ex2=360; ey=182; erx=20; ery=24; my=318; mw=150
      a+=(-fill '#4ea832' -draw "ellipse 280,610 210,140 0,360"
        -fill '#6cc24a' -draw "circle 200,180 200,116 circle 360,180 360,116 ellipse 280,320 196,140 0,360"
        -fill white -draw "circle 200,180 200,136 circle 360,180 360,136"
        -fill '#b6e38c' -draw "ellipse 280,400 130,50 0,360"
        -fill '#2f6e22' -draw "circle 262,272 262,266 circle 298,272 298,266")
      ;;
    penguin)
      ex=232; ex2=328; ey=290; my=392; mw=46
      a+=(-fill '#2f3a55' -draw "ellipse 280,610 210,150 0,360" -fill white -draw "ellipse 280,580 120,110 0,360"
        -fill '#2f3a55' -draw "ellipse 280,290 176,170 0,360"
        -fill white -draw "ellipse 228,310 80,94 0,360 ellipse 332,310 80,94 0,360 ellipse 280,366 112,66 0,360"
        -fill "$RED" -draw "path 'M 136,170 Q 280,100 424,170 L 432,204 Q 280,136 128,204 Z'"
        -fill white -draw "path 'M 132,186 Q 280,118 428,186 L 430,192 Q 280,124 130,192 Z'"
        -fill '#ffa02e' -draw "polygon 250,334 310,334 280,364")
      ;;
  esac
  # Eyes, brows, cheeks, mouth; the sad picture looks down, frowns and sheds a tear.
  local py=0 brow mouth
  if [ "$mood" = happy ]; then
    brow="$(curve $((ex - 24)) $((ey - 48)) "$ex" $((ey - 62)) $((ex + 24)) $((ey - 48))) $(curve $((ex2 - 24)) $((ey - 48)) "$ex2" $((ey - 62)) $((ex2 + 24)) $((ey - 48)))"
    mouth=(-fill '#6b2434' -draw "path 'M $((280 - mw / 2)),$my Q 280,$((my + mw)) $((280 + mw / 2)),$my Z'"
      -fill '#ff8fa3' -draw "ellipse 280,$((my + mw / 2 - 4)) $((mw / 5 + 2)),$((mw / 8 + 2)) 0,360")
  else
    py=8
    brow="line $((ex - 26)),$((ey - 40)) $((ex + 20)),$((ey - 56)) line $((ex2 + 26)),$((ey - 40)) $((ex2 - 20)),$((ey - 56))"
    mouth=(-fill none -stroke "$INK" -strokewidth 10
      -draw "stroke-linecap round $(curve $((280 - mw / 2)) $((my + 20)) 280 $((my - 14)) $((280 + mw / 2)) $((my + 20)))" -stroke none)
  fi
  a+=(-fill "$INK" -draw "ellipse $ex,$((ey + py)) $erx,$ery 0,360 ellipse $ex2,$((ey + py)) $erx,$ery 0,360"
    -fill white -draw "circle $((ex + 7)),$((ey + py - 10)) $((ex + 7)),$((ey + py - 18)) circle $((ex2 + 7)),$((ey + py - 10)) $((ex2 + 7)),$((ey + py - 18))"
    -fill none -stroke "$INK" -strokewidth 9 -draw "stroke-linecap round $brow" -stroke none
    -fill 'rgba(255,105,125,0.4)' -draw "ellipse $((ex - 20)),$((ey + 66)) 30,17 0,360 ellipse $((ex2 + 20)),$((ey + 66)) 30,17 0,360"
    "${mouth[@]}")
  if [ "$mood" = sad ]; then
    a+=(-fill '#6fc8f8' -draw "path 'M $((ex2 + 30)),$((ey + 34)) Q $((ex2 + 52)),$((ey + 70)) $((ex2 + 30)),$((ey + 78)) Q $((ex2 + 8)),$((ey + 70)) $((ex2 + 30)),$((ey + 34)) Z'")
  fi
  local suffix=""
  [ "$mood" = sad ] && suffix=_sad
  save "reactions/${name}${suffix}.png" "${a[@]}"
}

reactions() {
  local pair
  for pair in brindle:dog tomkin:cat quillby:owl mireva:fox orzo:bear rufflo:lion lumisa:bunny pondero:frog kickwell:penguin; do
    reaction "${pair%%:*}" "${pair##*:}" happy
    reaction "${pair%%:*}" "${pair##*:}" sad
  done
}

# ---------------------------------------------------------------------------------------------------
# Leaderboard rows: Leaderboard/Background/<tab> (a row panel) and Leaderboard/Score/<tab> (its score
# plate), one colour and one faint emblem per tab.

leaderboard() {
  local tab top bottom emblem
  for tab in Current History Science Movies Sports Geography; do
    case $tab in
      Current) top='#5b8def'; bottom='#2f5fc4'; emblem="polygon $(star 760 75 58 25)" ;;
      History) top='#d9985a'; bottom='#a4622c'; emblem="polygon 700,50 760,20 820,50 rectangle 708,56 812,64 rectangle 714,70 730,118 rectangle 752,70 768,118 rectangle 790,70 806,118 rectangle 704,122 816,132" ;;
      Science) top='#35c2b8'; bottom='#1f8f88'; emblem="circle 760,75 760,65" ;;
      Movies) top='#a779f2'; bottom='#6a42c4'; emblem="roundrectangle 704,52 816,124 10,10" ;;
      Sports) top='#5fcf6e'; bottom='#2f9e48'; emblem="circle 760,75 760,19" ;;
      Geography) top='#ffa24a'; bottom='#d96a12'; emblem="circle 760,75 760,19" ;;
    esac
    local extra=()
    case $tab in
      Science) extra=(-fill none -stroke 'rgba(255,255,255,0.22)' -strokewidth 6 -draw "ellipse 760,75 64,24 0,360"
        -draw "push graphic-context translate 760,75 rotate 60 ellipse 0,0 64,24 0,360 pop graphic-context"
        -draw "push graphic-context translate 760,75 rotate -60 ellipse 0,0 64,24 0,360 pop graphic-context" -stroke none) ;;
      Movies) extra=(-fill "$bottom" -draw "circle 730,88 730,76 circle 790,88 790,76 polygon 750,72 750,104 778,88") ;;
      Sports) extra=(-fill none -stroke "$bottom" -strokewidth 6 -draw "$(curve 712 46 760 75 712 104) $(curve 808 46 760 75 808 104) line 704,75 816,75" -stroke none) ;;
      Geography) extra=(-fill none -stroke "$bottom" -strokewidth 6 -draw "ellipse 760,75 24,56 0,360 line 704,75 816,75 line 712,50 808,50 line 712,100 808,100" -stroke none) ;;
    esac
    save "Leaderboard/Background/$tab.png" \( -size 960x150 gradient:"$top"-"$bottom" \) \
      \( -size 960x150 xc:none -fill white -draw "roundrectangle 0,0 959,149 36,36" \) -compose DstIn -composite -compose Over \
      -fill 'rgba(255,255,255,0.16)' -draw "roundrectangle 12,8 947,40 20,20" \
      -fill 'rgba(255,255,255,0.22)' -draw "$emblem" "${extra[@]}" \
      -fill none -stroke 'rgba(255,255,255,0.35)' -strokewidth 3 -draw "roundrectangle 2,2 957,147 34,34"
    save "Leaderboard/Score/$tab.png" -size 240x96 xc:none -fill "$GOLD_D" -draw "roundrectangle 2,6 238,94 40,40" \
      -fill "$GOLD" -draw "roundrectangle 2,2 238,88 40,40" -fill "$bottom" -draw "roundrectangle 10,10 230,80 32,32" \
      -fill 'rgba(255,255,255,0.18)' -draw "roundrectangle 18,14 222,40 16,16"
  done
}

# ---------------------------------------------------------------------------------------------------
# Backgrounds (540 x 960, opaque): soft gradients with a faint pattern, behind white text and cards.

backgrounds() {
  local dots
  dots=$(awk 'BEGIN { for (y = 24; y < 960; y += 60) for (x = ((y / 60) % 2) * 30 + 15; x < 540; x += 60)
    printf "circle %d,%d %d,%d ", x, y, x + 3, y }')
  save "$TMP/bg.png" -size 540x960 gradient:'#2e4fa6'-'#101a44' \
    -fill 'rgba(255,255,255,0.05)' -draw "$dots" \
    \( -size 540x960 xc:none -fill 'rgba(120,170,255,0.22)' -draw "circle 270,250 270,30" -blur 0x60 \) -composite \
    \( -size 540x960 xc:none -fill 'rgba(255,170,80,0.10)' -draw "circle 460,900 460,760" -blur 0x60 \) -composite \
    -alpha off
  save backgrounds/main_menu.png "$TMP/bg.png"
  local stripes
  stripes=$(awk 'BEGIN { for (x = -960; x < 540; x += 48) printf "polygon %d,0 %d,0 %d,960 %d,960 ", x, x + 18, x + 978, x + 960 }')
  save "$TMP/bg.png" -size 540x960 gradient:'#22408f'-'#0d1538' \
    -fill 'rgba(255,255,255,0.035)' -draw "$stripes" \
    \( -size 540x960 xc:none -fill 'rgba(110,160,255,0.18)' -draw "ellipse 270,120 300,160 0,360" -blur 0x50 \) -composite \
    -alpha off
  save backgrounds/play.png "$TMP/bg.png"
  local sparkles="" s
  for s in "70 140 14" "460 90 10" "400 300 16" "110 420 9" "480 560 12" "60 700 11" "300 820 13" "200 230 8"; do
    # shellcheck disable=SC2086
    sparkles+="polygon $(star $s 4 4) "
  done
  save "$TMP/bg.png" -size 540x960 gradient:'#3b3394'-'#0f1640' \
    \( -size 540x960 xc:none -fill 'rgba(255,200,90,0.22)' -draw "circle 270,300 270,60" -blur 0x70 \) -composite \
    -fill 'rgba(255,255,255,0.12)' -draw "$(rays 270 300 700 16 3)" \
    -fill 'rgba(255,236,170,0.35)' -draw "$sparkles" -alpha off
  save backgrounds/level_end.png "$TMP/bg.png"
}

# ---------------------------------------------------------------------------------------------------
# Race places: race/place_<0..4> (240 px), a medal with the place's number: gold, silver, bronze,
# then blue and slate for the places that earn nothing.

race_places() {
  local place
  for place in 0 1 2 3 4; do
    local metal metal_d
    case $place in
      0) metal="$GOLD"; metal_d="$GOLD_D" ;;
      1) metal='#c9d3df'; metal_d='#8e9aab' ;;
      2) metal='#d98a4e'; metal_d='#a45e2c' ;;
      3) metal="$BLUE"; metal_d="$BLUE_D" ;;
      *) metal='#7d869c'; metal_d='#565e72' ;;
    esac
    save "race/place_$place.png" -size 240x240 xc:none \
      -fill 'rgba(0,0,0,0.3)' -draw "circle 120,126 120,14" -fill "$metal_d" -draw "circle 120,122 120,12" \
      -fill "$metal" -draw "circle 120,118 120,12" -fill "$metal_d" -draw "circle 120,118 120,34" \
      -fill "$metal" -draw "circle 120,121 120,38" -fill 'rgba(255,255,255,0.35)' -draw "ellipse 92,70 22,10 0,360" \
      -font "$BOLD" -pointsize 110 -fill "$metal_d" -gravity center -annotate +0+6 "$((place + 1))" \
      -fill '#ffffff' -annotate +0+2 "$((place + 1))"
  done
}

# ---------------------------------------------------------------------------------------------------

ui_pieces
icons
items
cards
badges
avatars
reactions
leaderboard
backgrounds
race_places
echo "make_art: $(find "$SPR" -name '*.png' | wc -l) sprites in $SPR"
