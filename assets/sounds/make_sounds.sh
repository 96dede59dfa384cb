#!/usr/bin/env bash
# Makes every sound of the game from plain tones with sox, so the whole set is our own
# work and free to ship. Run it from this folder after changing a recipe and commit the
# results; the game does not need sox.
set -euo pipefail
cd "$(dirname "$0")"
rate=(-r 44100 -c 1 -b 16)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Effects: short, mono, 16-bit WAV.
# A dry tick for buttons.
sox -n "${rate[@]}" click.wav synth 0.035 sine 1800 fade q 0.001 0.035 0.03 gain -8
# A rising pop for two items merging.
sox -n "${rate[@]}" merge.wav synth 0.14 sine 320-960 fade q 0.004 0.14 0.11 gain -5
# Two bright bell notes for coins, one octave lower for gems.
sox -n "${rate[@]}" "$tmp/c1.wav" synth 0.5 pluck E6 fade q 0.002 0.5 0.45
sox -n "${rate[@]}" "$tmp/c2.wav" synth 0.5 pluck B6 fade q 0.002 0.5 0.45 pad 0.07
sox -m "$tmp/c1.wav" "$tmp/c2.wav" coins.wav gain -n -6
sox -n "${rate[@]}" "$tmp/g1.wav" synth 0.6 pluck E5 fade q 0.002 0.6 0.5
sox -n "${rate[@]}" "$tmp/g2.wav" synth 0.6 pluck B5 fade q 0.002 0.6 0.5 pad 0.08
sox -m "$tmp/g1.wav" "$tmp/g2.wav" gems.wav gain -n -6
# A soft knock when an item is picked up, and a lower one when it is put down.
sox -n "${rate[@]}" item_select.wav synth 0.06 sine 660-520 fade q 0.002 0.06 0.05 gain -9
sox -n "${rate[@]}" item_drop.wav synth 0.09 sine 300-180 fade q 0.002 0.09 0.08 gain -7
# A springy whoosh for a thrower throwing.
sox -n "${rate[@]}" thrower.wav synth 0.22 sine 200-1200 synth 0.22 pinknoise mix fade q 0.01 0.22 0.15 gain -10
# Up a major arpeggio for a new level.
for n in C5:0 E5:0.09 G5:0.18 C6:0.27; do
  sox -n "${rate[@]}" "$tmp/l_${n%%:*}.wav" synth 0.45 pluck "${n%%:*}" fade q 0.002 0.45 0.4 pad "${n##*:}"
done
sox -m "$tmp"/l_*.wav level_up.wav gain -n -6

# Music: two gentle plucked loops, mono OGG at a low quality to stay small. Each note is
# a quarter of a second; the bass holds each bar.
melody() {  # name, notes..., writes $tmp/$name.wav
  local name=$1; shift
  local parts=()
  local i=0
  for n in "$@"; do
    sox -n "${rate[@]}" "$tmp/${name}_$i.wav" synth 0.3 pluck "$n" fade q 0.003 0.3 0.2 trim 0 0.25
    parts+=("$tmp/${name}_$i.wav")
    i=$((i + 1))
  done
  sox "${parts[@]}" "$tmp/$name.wav"
}
bass() {  # name, one note per bar of eight quarter notes
  local name=$1; shift
  local parts=()
  local i=0
  for n in "$@"; do
    sox -n "${rate[@]}" "$tmp/${name}_$i.wav" synth 2 pluck "$n" fade q 0.01 2 1.2 gain -6
    parts+=("$tmp/${name}_$i.wav")
    i=$((i + 1))
  done
  sox "${parts[@]}" "$tmp/$name.wav"
}
# The map: calm, in C major.
melody map_m E4 G4 C5 G4 E4 G4 C5 E5  F4 A4 C5 A4 F4 A4 C5 F5 \
              D4 G4 B4 G4 D4 G4 B4 D5  E4 G4 C5 G4 C5 E5 G5 C5
bass map_b C3 F2 G2 C3
sox -m "$tmp/map_m.wav" "$tmp/map_b.wav" "$tmp/map.wav" gain -n -8
sox "$tmp/map.wav" -C 1 music_map.ogg repeat 1
# The board: brighter and busier, in G major.
melody board_m G4 B4 D5 B4 G5 D5 B4 D5  C5 E5 G5 E5 C5 E5 A5 E5 \
                D5 F#5 A5 F#5 D5 A5 F#5 A5  G4 B4 D5 G5 D5 B4 G4 D5
bass board_b G2 C3 D3 G2
sox -m "$tmp/board_m.wav" "$tmp/board_b.wav" "$tmp/board.wav" gain -n -8
sox "$tmp/board.wav" -C 1 music_board.ogg repeat 1
