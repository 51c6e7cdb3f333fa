#!/usr/bin/env bash
# Drives the gadget's own buttons in the real window under a virtual X server,
# with the pointer and the keyboard as a user would: switches it on, chooses
# Stats and types a name, goes to Roll and back, switches off and on, drags
# the window by its case, checks that presses on the screen and on a button
# start no drag, and ends the program with Close. Each screen is saved as a
# PNG in the output directory, for a look by eye.
#
# Usage: e2e_gadget.sh KELTAB OUTPUT_DIR
set -euo pipefail

keltab=$(realpath "$1")
out=$2
mkdir -p "$out"

source "$(dirname "$0")/session.sh"
require_tools Xvfb xdotool xwininfo import convert md5sum
start_xvfb
start_program
within 100 find_window || fail "no window named KELTAB appeared"

# Further places inside the window (the shared ones: session.sh).
age_box=(89 99)          # Text6, below the name: takes the focus off Text5
screen_only=(160 351)   # the screen surface, between the tab row and the buttons

name_area=(196 13 80 67)      # inside Text5

# Saves the window as it is now under the given name, once it has settled.
# A nudge of the pointer first: the button of a section chosen before keeps
# its on picture until the pointer moves.
shot() {
    xdotool mousemove_relative -- 1 0
    sleep 0.4
    grab "$out/gadget_$1.png" || fail "no screenshot $1"
    echo "screenshot $out/gadget_$1.png"
}

screen_is() { [ "$(print_of "${screen_area[@]}")" = "$1" ]; }
screen_is_not() { [ "$(print_of "${screen_area[@]}")" != "$1" ]; }

start=$(place)
echo "window $window at $start"
within 50 grab "$work/first.png" || fail "no screenshot at start"
black=$(print_of "${screen_area[@]}")
shot start

# --- Power on: the title picture shows.
click "${power[@]}"
within 30 screen_is_not "$black" || fail "Power did not switch the screen on"
# The pointer rests on the case, so every section button shows its off picture.
pointer_to "${case_point[@]}"
sleep 0.4
main_screen=$(print_of "${screen_area[@]}")
shot main
echo "switched on"

# --- Stats, a name typed into Text5, and a few values besides.
click "${stats_button[@]}"
within 30 screen_is_not "$main_screen" || fail "Stats showed nothing"
click "${age_box[@]}"
sleep 0.3
empty_name=$(print_of "${name_area[@]}")
click "${name_box[@]}"
xdotool type --delay 20 "Kestrel Vane"
# The focus leaves Text5, so that no caret blinks in it.
type_into() {
    click "$1" "$2"
    xdotool type --delay 20 "$3"
}
type_into "${age_box[@]}" 27
type_into 154 99 F       # Text7, Sex
type_into 245 100 Elf    # Text8, Race
type_into 127 175 3      # Text11, Strength
type_into 127 200 4      # Text12, Body
type_into 127 224 6      # Text13, Quickness
type_into 256 177 5      # Text17, Charisma
type_into 255 201 6      # Text18, Intelligence
type_into 256 226 5      # Text19, Willpower
sleep 0.3
typed_name=$(print_of "${name_area[@]}")
[ "$typed_name" != "$empty_name" ] || fail "the typed name does not show in Text5"
echo "Stats chosen and a name typed"

# --- Roll and back: the name is still there.
click "${roll_button[@]}"
name_now() { [ "$(print_of "${name_area[@]}")" = "$1" ]; }
within 30 eval '! name_now "$typed_name"' || fail "Text5 still shows while Roll is chosen"
result_area=(200 26 70 127)   # the result line Label7
no_result=$(print_of "${result_area[@]}")
type_into 161 59 6       # Text2, dice
type_into 161 85 4       # Text3, target number
click 162 177            # Command1, Roll
result_shown() { [ "$(print_of "${result_area[@]}")" != "$no_result" ]; }
within 30 result_shown || fail "Roll showed no result"
pointer_to "${roll_button[@]}"
shot roll
click "${stats_button[@]}"
within 30 name_now "$typed_name" || fail "the name is gone after Roll and back"
shot stats
echo "Roll and back: the name is kept"

# --- The other sections and tabs, for the screenshots.
click "${notes_button[@]}"
type_into 163 197 "Owes Bo a favour. Meet at the docks, after dark."
pointer_to "${notes_button[@]}"
shot notes
# A contact, to see in the list later.
click "${assets_button[@]}"
click 165 302            # Command23, New Record
click 80 195             # its entry in List1
type_into 181 72 "Bo Tanner"      # Text26
type_into 190 96 "Fixer"          # Text27
click 77 302             # Command4, Save
contacts_area=(240 88 40 189)      # inside List1
contacts=$(print_of "${contacts_area[@]}")
pointer_to "${assets_button[@]}"
shot assets
click "${gear_button[@]}"
shot gear
click "${stats_button[@]}"
click 94 333   # Stats tab "Skills" (Command2)
pointer_to "${stats_button[@]}"
shot skills
click "${open_label[@]}"
pointer_to "${screen_only[@]}"
shot open
click 218 315  # the Open panel's Cancel (Command22)
shot open_closed

# --- Switch off: the whole screen is black; on again: the main screen, no section.
click "${power[@]}"
within 30 screen_is "$black" || fail "the screen is not black after switching off"
shot off
click "${power[@]}"
pointer_to "${case_point[@]}"
within 30 screen_is "$main_screen" || fail "switching on again does not show the main screen alone"
echo "switched off and on"

# --- Main: the second screen picture.
click "${main_button[@]}"
pointer_to "${case_point[@]}"
within 30 screen_is_not "$main_screen" || fail "Main did not change the screen picture"
shot second_picture
click "${main_button[@]}"
pointer_to "${case_point[@]}"
within 30 screen_is "$main_screen" || fail "Main did not bring the title picture back"
echo "Main turns the screen pictures over"

# --- Dragging by the case: 20, 10 from the corner, 7 right and 3 up.
read -r x0 y0 <<<"$(place)"
pointer_to "${case_point[@]}"
xdotool mousedown 1
sleep 0.2
xdotool mousemove_relative --sync -- 7 -3
sleep 0.3
xdotool mouseup 1
sleep 0.2
moved() { [ "$(place)" = "$((x0 + 7)) $((y0 - 3))" ]; }
within 30 moved || fail "the drag moved the window from $x0 $y0 to $(place), not by 7, -3"
echo "dragged by the case to $(place)"

# After the release, the pointer moves over the case without moving the window.
xdotool mousemove_relative --sync -- 15 9
sleep 0.3
moved || fail "the window moved after the drag ended: $(place)"

# A drag in small steps, each one while the window is still moving from the
# one before: the pressed point stays under the pointer all the way.
read -r x0 y0 <<<"$(place)"
pointer_to "${case_point[@]}"
xdotool mousedown 1
sleep 0.2
for _ in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove_relative -- 3 2
done
sleep 0.3
xdotool mouseup 1
stepped() { [ "$(place)" = "$((x0 + 30)) $((y0 + 20))" ]; }
within 30 stepped || fail "ten steps of 3, 2 moved the window from $x0 $y0 to $(place)"
echo "dragged in steps to $(place)"

# The drag left the contacts list as it was.
click "${assets_button[@]}"
within 30 eval '[ "$(print_of "${contacts_area[@]}")" = "$contacts" ]' ||
    fail "the contacts list changed with the drag"
echo "the contacts list is untouched by the drag"

# A press on the screen, or on a section button, starts no drag.
for target in screen_only stats_button; do
    declare -n at=$target
    before=$(place)
    pointer_to "${at[@]}"
    xdotool mousedown 1
    sleep 0.2
    xdotool mousemove_relative --sync -- 7 -3
    sleep 0.3
    xdotool mouseup 1
    sleep 0.2
    [ "$(place)" = "$before" ] || fail "a press on $target moved the window from $before to $(place)"
    unset -n at
done
echo "presses on the screen and a button start no drag"

# --- Close pressed and released off the button: nothing; released over it: the end.
pointer_to "${close_button[@]}"
xdotool mousedown 1
sleep 0.2
xdotool mousemove_relative --sync -- 0 -40
xdotool mouseup 1
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "Close released off the button ended the program"

pointer_to "${close_button[@]}"
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
expect_program_ends "Close was released over it"
echo "Close ended the program"
echo PASS
