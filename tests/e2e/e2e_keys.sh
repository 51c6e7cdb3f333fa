#!/usr/bin/env bash
# Keys in the real window under a virtual X server reach only what is shown.
# Text typed into the Notes, then typed again after choosing Roll, while
# switched off and after Main, is saved as the first part alone, byte for
# byte. Space and Enter pressed after leaving a section whose tab button had
# the focus, and while switched off, leave the screen as it was; Tab and
# Enter on a shown tab button choose its tab. Keys typed with the Open panel
# over Stats, and with Skills in front of the Stats panels, reach no field
# behind them: the file saved again holds only what was typed where it could
# be seen. Started afresh: Right on the Open panel's Cancel button keeps the
# focus on the panel, so letters typed then leave the Name under it as it
# was, and after Cancel typing goes on in the Name. Each screen is saved as a
# PNG in the output directory, for a look by eye.
#
# Usage: e2e_keys.sh KELTAB OUTPUT_DIR
set -euo pipefail

keltab=$(realpath "$1")
out=$2
mkdir -p "$out"

source "$(dirname "$0")/session.sh"
require_tools Xvfb xdotool xwininfo import convert md5sum cmp
start_xvfb
start_in_records

# Further places inside the window (the shared ones: session.sh).
skills_tab=(111 338)  # Command2
spells_tab=(156 338)  # Command7
cancel_button=(250 306)  # Command22, on the Open panel

panel_area=(260 270 32 47)   # a section's panel, above its tab buttons

# Saves the window as it is now under the given name.
shot() {
    sleep 0.3
    grab "$out/keys_$1.png" || fail "no screenshot $1"
    echo "screenshot $out/keys_$1.png"
}

# Keys as a person types them; then a moment for the program to take them.
type_keys() {
    xdotool type --delay 30 -- "$1"
    sleep 0.4
}
press_keys() {
    xdotool key --delay 60 "$@"
    sleep 0.4
}

# The keys given leave the screen as it was; $1 names the moment, as a file
# name's part.
keys_change_nothing() {
    local when=$1
    shift
    local before
    before=$(print_of "${screen_area[@]}")
    "$@"
    [ "$(print_of "${screen_area[@]}")" = "$before" ] || {
        grab "$out/keys_changed_$when.png"
        fail "$* changed the screen ($when): see $out/keys_changed_$when.png"
    }
}

# --- Text typed where the Notes no longer show goes nowhere.
click "${power[@]}"
click "${notes_button[@]}"
click "${notes_box[@]}"
type_keys abc
shot notes
click "${roll_button[@]}"
pointer_to "${roll_button[@]}"
keys_change_nothing roll type_keys XYZ
shot roll_typed
click "${power[@]}"
keys_change_nothing off type_keys OFF
shot off_typed
click "${power[@]}"
click "${main_button[@]}"
pointer_to "${case_point[@]}"
keys_change_nothing main type_keys MAIN
shot main_typed
echo "typing after Roll, while switched off and after Main changed no screen"

save_as "keys"
saved="$records/keys"

# An empty record but for the Notes.
expected="$out/e2e_keys_expected"
record_bytes notes=abc >"$expected"
cp "$saved" "$out/e2e_keys_written"
cmp "$expected" "$saved" || fail "the file differs from $expected: see $out/e2e_keys_written"
echo "the saved Notes are \"abc\" alone, and nothing else was typed into the record"

# --- Space and Enter after leaving Stats, whose tab button Skills had the focus.
click "${stats_button[@]}"
click "${skills_tab[@]}"
pointer_to "${stats_button[@]}"
shot skills
click "${roll_button[@]}"
pointer_to "${roll_button[@]}"
shot roll
keys_change_nothing roll_after_skills press_keys space Return KP_Enter
shot roll_after_keys
echo "Space and Enter with Roll chosen after Skills changed nothing"

click "${stats_button[@]}"
click "${skills_tab[@]}"
click "${power[@]}"
keys_change_nothing off_from_skills press_keys space Return KP_Enter Tab space
shot off_after_keys
echo "switched off from Skills, Space, Enter and Tab changed nothing"

# --- A shown tab button: Tab reaches the next one and Enter chooses it, as
# the pointer does.
click "${power[@]}"
click "${stats_button[@]}"
click "${skills_tab[@]}"
pointer_to "${case_point[@]}"
skills=$(print_of "${panel_area[@]}")
press_keys Tab Return
by_keys=$(print_of "${panel_area[@]}")
shot spells_by_keys
[ "$by_keys" != "$skills" ] || fail "Tab and Enter on the Stats tab buttons changed no panel"
click "${skills_tab[@]}"
click "${spells_tab[@]}"
pointer_to "${case_point[@]}"
[ "$(print_of "${panel_area[@]}")" = "$by_keys" ] || fail "Tab and Enter showed another panel than Spells"
echo "Tab and Enter chose the Spells tab"

# --- A panel in front keeps the keys off the controls behind it. The Open
# panel over Stats: the Name keeps what was typed before the panel came, and
# Tab goes round the panel's own controls.
click "${power[@]}"
click "${power[@]}"
click "${stats_button[@]}"
click "${name_box[@]}"
type_keys Before
click "${open_label[@]}"
pointer_to "${case_point[@]}"
shot open_panel
type_keys Hidden
press_keys Tab
type_keys T2
shot open_panel_typed
# Skills chosen behind the panel hides the Name, so Cancel gives the focus
# to the window, not back to the Name. Skills in front of the Stats panels
# that come back behind it: Tab from the window, then from its tab button.
click "${skills_tab[@]}"
click "${cancel_button[@]}"
click "${stats_button[@]}"
press_keys Tab
type_keys m
click "${skills_tab[@]}"
click "${stats_button[@]}"
press_keys Tab
type_keys k
pointer_to "${case_point[@]}"
shot skills_in_front_typed

# Save writes to the file named before, without asking. What was typed went
# to the Name before the panel came and, by Tab from the window, to the
# Skills text in front: nothing reached the Stats panels behind.
expected="$out/e2e_keys_covered_expected"
record_bytes name=Before skills=m notes=abc >"$expected"
click "${save_label[@]}"
within 50 cmp -s "$expected" "$saved" || {
    cp "$saved" "$out/e2e_keys_covered_written"
    fail "the file differs from $expected: see $out/e2e_keys_covered_written"
}
echo "keys behind the Open panel and behind Skills reached no field there"

# --- Close.
close_program() {
    pointer_to "${close_button[@]}"
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
    expect_program_ends "Close was released over it"
}
close_program

# --- A fresh start. The arrow keys move the focus as Tab does: from the Open
# panel's Cancel button, Right stays on the panel, and no letter reaches the
# Name under it. Cancel gives the focus back to the Name, where typing goes on.
start_in_records
click "${power[@]}"
click "${stats_button[@]}"
click "${name_box[@]}"
type_keys Ann
click "${open_label[@]}"
press_keys Tab Tab Tab Right
type_keys ZZ
shot arrow_on_open_panel
click "${cancel_button[@]}"
save_as "arrows"
expected="$out/e2e_keys_arrows_expected"
record_bytes name=Ann >"$expected"
cmp -s "$expected" "$records/arrows" || {
    cp "$records/arrows" "$out/e2e_keys_arrows_written"
    fail "the file differs from $expected: see $out/e2e_keys_arrows_written"
}
echo "Right from the Open panel's Cancel button reached no field under the panel"

type_keys e
pointer_to "${case_point[@]}"
shot arrows_typed_after_cancel
expected="$out/e2e_keys_arrows_again_expected"
record_bytes name=Anne >"$expected"
click "${save_label[@]}"
within 50 cmp -s "$expected" "$records/arrows" || {
    cp "$records/arrows" "$out/e2e_keys_arrows_again_written"
    fail "the file differs from $expected: see $out/e2e_keys_arrows_again_written"
}
echo "after Cancel and Save, typing went on in the Name"

close_program
echo PASS
