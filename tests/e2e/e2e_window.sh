#!/usr/bin/env bash
# Starts the real program in a virtual X server and checks its window from
# outside, as a window manager and a user would see it: place and size, no
# decorations, no taskbar entry, a black screen at start, and that a close
# request from the window manager ends the program.
#
# Usage: e2e_window.sh KELTAB SEND_CLOSE_REQUEST OUTPUT_DIR
set -euo pipefail

keltab=$(realpath "$1")
send_close=$2
out=$3
mkdir -p "$out"

source "$(dirname "$0")/session.sh"
require_tools Xvfb xdotool xwininfo xprop import convert
start_xvfb
start_program
within 100 find_window || fail "no window named KELTAB appeared"
[ "$(xprop -id "$window" WM_NAME)" = 'WM_NAME(STRING) = "KELTAB"' ] || fail "caption: $(xprop -id "$window" WM_NAME)"

info=$(xwininfo -id "$window")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
[ "$(field 'Absolute upper-left X')" = 4 ] || fail "left is $(field 'Absolute upper-left X'), not 4"
[ "$(field 'Absolute upper-left Y')" = 21 ] || fail "top is $(field 'Absolute upper-left Y'), not 21"
[ "$(field Width)" = 325 ] || fail "width is $(field Width), not 325"
[ "$(field Height)" = 450 ] || fail "height is $(field Height), not 450"
echo "window $window at 4,21, 325 x 450"

# _MOTIF_WM_HINTS: flags, functions, decorations, ...; the decorations field
# counts when flag bit 2 is set, and 0 there asks for no decorations at all.
motif=$(xprop -id "$window" _MOTIF_WM_HINTS)
read -r flags _ decorations _ < <(sed 's/.*= //; s/,/ /g' <<<"$motif")
[[ $flags == 0x* ]] || fail "no _MOTIF_WM_HINTS: $motif"
(((flags & 2) && decorations == 0)) || fail "decorations are not switched off: $motif"

type=$(xprop -id "$window" _NET_WM_WINDOW_TYPE)
state=$(xprop -id "$window" _NET_WM_STATE)
first_type=$(sed -n 's/.*= \([A-Z_]*\).*/\1/p' <<<"$type")
[ "$first_type" = _NET_WM_WINDOW_TYPE_UTILITY ] || grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" ||
    fail "the window may get a taskbar entry: $type; $state"
echo "no decorations; $type"

# The screen (268 x 377 pixels at 29,22 in the window) is all black at start,
# under its cover; the case around it is not.
shot="$out/e2e_window_start.png"
screen_black() {
    import -window root "$shot" 2>/dev/null || return 1
    local screen case
    screen=$(convert "$shot" -crop 268x377+33+43 +repage -format '%[fx:maxima]' info:)
    case=$(convert "$shot" -crop 325x450+4+21 +repage -format '%[fx:maxima]' info:)
    [ "$screen" = 0 ] && [ "$case" != 0 ]
}
within 50 screen_black || fail "the screen is not black with the case around it; see $shot"
echo "screenshot $shot"

"$send_close" "$window" || fail "could not send WM_DELETE_WINDOW"
expect_program_ends "the close request"
echo "the close request ended the program"
echo PASS
