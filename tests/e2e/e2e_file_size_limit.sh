#!/usr/bin/env bash
# The real program started under a file size limit smaller than any record
# (ulimit -f 2: 2 KiB) ignores SIGXFSZ from its start. Save over an older
# file then shows "File not saved." in a box: the program lives on, the older
# file stays as it was and no temporary file is left beside it.
#
# Usage: e2e_file_size_limit.sh KELTAB OUTPUT_DIR
set -euo pipefail

keltab=$(realpath "$1")
out=$2
mkdir -p "$out"

source "$(dirname "$0")/session.sh"
require_tools Xvfb xdotool xwininfo import convert
start_xvfb

records="$work/records"
mkdir -p "$records"
printf 'older content\r\n' >"$records/rec"
cp "$records/rec" "$work/older"
program_dir=$records
(cd "$records" && ulimit -f 2 && exec env QT_QPA_PLATFORM=xcb "$keltab") >"$work/app.log" 2>&1 &
app_pid=$!
within 100 find_window || fail "no window named KELTAB appeared"

# SIGXFSZ is signal 25: bit 24 of the mask of ignored signals.
ignored=$(sed -n 's/^SigIgn:\s*//p' "/proc/$app_pid/status")
(( (0x$ignored >> 24) & 1 )) || fail "the program does not ignore SIGXFSZ (SigIgn $ignored)"

click "${power[@]}"
click "${save_label[@]}"
within 50 find_dialog || fail "Save showed no input box"
question=$dialog
xdotool windowfocus --sync "$question" type --delay 20 rec
xdotool key Return

# The input box goes, and a message box takes its place.
message_shown() { find_dialog && [ "$dialog" != "$question" ]; }
within 50 message_shown || fail "no message after the Save that passed the limit"
sleep 0.3
grab "$out/file_size_limit_message.png" || true
import -window "$dialog" "$out/file_size_limit_box.png" 2>/dev/null || true
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
cmp "$work/older" "$records/rec" || fail "the older file changed"
left=$(ls -A "$records")
[ "$left" = rec ] || fail "the folder holds more than the older file: $left"

xdotool windowfocus --sync "$dialog" key Return
gone() { ! find_dialog; }
within 50 gone || fail "the message box stayed"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the message"
echo "Save past the file size limit: message shown, program alive, older file kept"
echo PASS
