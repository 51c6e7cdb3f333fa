# Shared by the end-to-end scripts: a virtual X server of its own, the program
# started in it, and clean-up on every way out. Source it, then call
#   require_tools TOOL...; start_xvfb; start_program [WORKING_DIR]; within 100 find_window
# It sets $work (a scratch folder removed at exit), $DISPLAY, $app_pid and
# $window, and keeps the program's output in $work/app.log.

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
    local dir=${1:-$work}
    (cd "$dir" && exec env QT_QPA_PLATFORM=xcb "$keltab") >"$work/app.log" 2>&1 &
    app_pid=$!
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
