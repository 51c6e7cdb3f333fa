# Shared by the end-to-end scripts: a virtual X server of its own, the program
# started in it, and clean-up on every way out. Source it, then call
#   require_tools TOOL...; start_xvfb; start_program [WORKING_DIR]; within 100 find_window
# (or start_in_records, which starts it in $records and waits for the window).
# It sets $work (a scratch folder removed at exit), $DISPLAY, $app_pid and
# $window, and keeps the program's output in $work/app.log. Once the window is
# found, place, pointer_to, click, grab and print_of drive and look at it
# (they need xwininfo, import, convert and md5sum); record_bytes writes what
# Save is expected to write.

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
window=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -s "$work/app.log" ] && { echo "--- program output"; cat "$work/app.log"; }
    exit 1
}

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (run scripts/setup)"
    done
}

# Wait up to $1 tenths of a second for the command after it to succeed.
within() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The server picks a free display itself and writes its number to fd 3.
# There is no window manager: a move the program asks for is applied at once.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -br 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    within 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    echo "display $DISPLAY"
}

# Starts the program ($keltab) in the given working directory ($work by default).
start_program() {
    program_dir=${1:-$work}
    (cd "$program_dir" && exec env QT_QPA_PLATFORM=xcb "$keltab") >"$work/app.log" 2>&1 &
    app_pid=$!
}

# Starts the program in a folder of its own, $records, where a name typed
# without a directory is saved, and waits for its window.
start_in_records() {
    records="$work/records"
    mkdir -p "$records"
    start_program "$records"
    within 100 find_window || fail "no window named KELTAB appeared"
}

find_window() {
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start"
    # The name match is a case-blind regex; only the mapped window counts.
    window=$(xdotool search --onlyvisible --name '^KELTAB$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}

# The program ends within ten seconds, with status 0; $1 says after what.
expect_program_ends() {
    ended() { ! kill -0 "$app_pid" 2>/dev/null; }
    within 100 ended || fail "the program still runs after $1"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" = 0 ] || fail "the program ended with status $status after $1"
}

# Places inside the window that the scripts share, in pixels from its corner;
# an area is "W H X Y".
power=(37 424)
main_button=(126 424)
close_button=(218 424)
notes_button=(59 376)
assets_button=(110 376)
stats_button=(160 376)
gear_button=(211 376)
roll_button=(262 376)
open_label=(54 35)      # Label1
save_label=(97 35)      # Label2
name_box=(175 73)       # Text5
notes_box=(163 197)     # Text1
case_point=(20 10)      # the gadget's case, 20 right of and 10 below the corner
screen_area=(268 377 29 22)  # the screen, the row of section buttons included

# The window's place on the screen, "X Y", as the X server has it.
place() {
    xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left [XY]: *//p' | paste -sd' '
}

# Places are in pixels from the window's corner. Without --sync: xdotool
# waits for a move that never comes when the pointer is there already.
pointer_to() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.15
}
click() {
    pointer_to "$1" "$2"
    xdotool click 1
    sleep 0.3
}

# The program's message or input box, when one is shown.
dialog=""
find_dialog() {
    dialog=$(xdotool search --onlyvisible --name '^QV KELTAB$' 2>/dev/null | head -n1)
    [ -n "$dialog" ]
}

# The first Save: Save clicked, the name typed into the input box; waits for
# the file, which the program writes in its working directory.
save_as() {
    click "${save_label[@]}"
    within 50 find_dialog || fail "Save showed no input box"
    xdotool windowfocus --sync "$dialog" type --delay 20 "$1"
    xdotool key Return
    within 50 test -s "$program_dir/$1" || fail "Save wrote no file $program_dir/$1"
}

# The window's image, cropped from the whole screen; and a fingerprint of a
# rectangle of it ("W H X Y" in window pixels).
grab() {
    local at
    read -r -a at <<<"$(place)"
    import -window root "$work/root.png" 2>/dev/null || return 1
    convert "$work/root.png" -crop "325x450+${at[0]}+${at[1]}" +repage "$1"
}
print_of() {
    grab "$work/now.png" || return 1
    convert "$work/now.png" -crop "${1}x${2}+${3}+${4}" +repage rgb:- | md5sum | cut -d' ' -f1
}

# The bytes that Save writes for a record that is empty but for the fields
# given as FIELD=TEXT: Windows-1252 with CR LF line ends, the multi-line texts
# between their markers, a line each. The fields are named as on the screen,
# in lower case: name ... reaction, skills, spells, adept, cyber, notes (the
# tables, the deck and the gear stay empty). Only ASCII texts.
record_bytes() {
    local -A text=()
    local field
    for field in "$@"; do text[${field%%=*}]=${field#*=}; done
    line() { printf '%s\r\n' "$1"; }
    marker() { printf "\\x$1\\r\\n"; }
    # An empty text is one empty line.
    lines() {
        local each
        while IFS= read -r each; do line "$each"; done <<<"$1"
    }
    marker c8
    for field in name age sex race height weight strength body quickness magic grade initiative \
        charisma intelligence willpower essence reaction; do
        line "${text[$field]:-}"
    done
    marker c9; lines "${text[skills]:-}"; marker ca; lines "${text[spells]:-}"
    marker cb; lines "${text[adept]:-}"; marker cc; lines "${text[cyber]:-}"
    for _ in {1..100}; do line ""; line ""; marker e6; line ""; marker e7; done
    for _ in {1..50}; do
        for _ in {1..6}; do line ""; done
        marker e6; line ""; marker e7
    done
    # The deck's Evasion box starts with one blank.
    line ""; line ""; line ""; line ""; line " "; line ""; line ""
    for _ in {1..3}; do marker e6; line ""; marker e7; done
    marker e6; lines "${text[notes]:-}"; marker e7
}
