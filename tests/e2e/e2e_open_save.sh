#!/usr/bin/env bash
# Drives the real program in a virtual X server as a user would: switches it
# on, types a few record fields, saves under a typed name and compares the
# file with the one expected byte for byte; then changes a field, opens the
# file again through the Open panel with the pointer and saves it back, which
# must give the same bytes once more.
#
# Usage: e2e_open_save.sh KELTAB OUTPUT_DIR
set -euo pipefail

keltab=$(realpath "$1")
out=$2
mkdir -p "$out"

source "$(dirname "$0")/session.sh"
require_tools Xvfb xdotool cmp od
start_xvfb

start_in_records

# Further places inside the window (the shared ones and click: session.sh).
race_box=(245 100)  # Text8
strength_box=(127 175) # Text11
first_file=(80 164) # the first entry of File1
open_button=(182 306) # Command21

type_into() {
    click "$1" "$2"
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$3"
}

click "${power[@]}"
click "${stats_button[@]}"
# ASCII only: xdotool types a letter that the keyboard map lacks by lending
# it a key for a moment, and a busy program now and then reads the stroke
# after the key is given back. Letters outside ASCII are covered by the
# widget tests of Open and Save.
type_into "${name_box[@]}" "Jake Armitage"
type_into "${race_box[@]}" "Human"
type_into "${strength_box[@]}" "5"
click "${notes_button[@]}"
click "${notes_box[@]}"
xdotool windowfocus --sync "$window" type --delay 20 "first line"
xdotool key Return
xdotool type --delay 20 "second line"

save_as "jake"
saved="$records/jake"

# The record as Save writes it.
expected="$out/e2e_open_save_expected"
record_bytes "name=Jake Armitage" race=Human strength=5 $'notes=first line\nsecond line' >"$expected"

cp "$saved" "$out/e2e_open_save_written"
cmp "$expected" "$saved" || fail "the file differs from $expected: see $out/e2e_open_save_written"
echo "Save wrote $(wc -c <"$saved") bytes as expected"

# Change the name, then open the file again through the panel.
click "${stats_button[@]}"
type_into "${name_box[@]}" "Changed"
before=$(stat -c %i "$saved")
click "${open_label[@]}"
click "${first_file[@]}"
click "${open_button[@]}"
find_dialog && fail "Open showed a box"

# Saving now writes the record that the Open brought back, to the file
# opened, without asking; the write replaces the file, a new inode.
click "${save_label[@]}"
replaced() { [ "$(stat -c %i "$saved")" != "$before" ]; }
within 50 replaced || { find_dialog && fail "the second Save showed a box"; fail "the second Save wrote nothing"; }
find_dialog && fail "the second Save showed a box"
cmp "$expected" "$saved" || { cp "$saved" "$out/e2e_open_save_written"; fail "after Open and Save the file differs from $expected"; }
echo "Open brought the record back and Save wrote it unchanged"
echo PASS
