# The shared pieces of the end-to-end scripts: a virtual X server, a sound server, the program in
# a fresh application folder, clicks, screenshots and the ok / FAILED report.
#
# A script sources this file, then calls e2e_setup and its own steps; its last line is
# "e2e: N passed, M failed".

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=$(realpath -m "${1:-$root/build/test/korimbo}")
work=$(mktemp -d "${TMPDIR:-/tmp}/korimbo-e2e.XXXXXX")
folder=$work/app
passed=0
failed=0
app_pid=""
xvfb_pid=""
parec_pid=""
# A command the program is started under (a script may set it, e.g. to run it as another user).
program_prefix=()
# NAME=value settings of the program's environment beyond the usual ones (a script may set them).
program_env=()

# ---------------------------------------------------------------- reporting

ok() {
    passed=$((passed + 1))
    echo "e2e: ok - $1"
}

# A step that fails says which step and why; the log of the program helps with the why.
not_ok() {
    failed=$((failed + 1))
    echo "e2e: FAILED - $1: $2"
    if [ -s "$work/korimbo.log" ]; then
        echo "e2e:   last lines of the program's output:"
        tail -n 15 "$work/korimbo.log" | sed 's/^/e2e:   | /'
    fi
}

finish() {
    stop_program
    stop_listening
    if [ -f "$XDG_RUNTIME_DIR/pulse/pid" ]; then
        kill "$(cat "$XDG_RUNTIME_DIR/pulse/pid")" 2>/dev/null
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    if [ "$failed" -eq 0 ]; then
        rm -rf "$work"
    else
        echo "e2e: the application folder and screenshots are kept in $work"
    fi
    echo "e2e: $passed passed, $failed failed"
    # The script's own status is that of its last step: a failure earlier on must still show.
    [ "$failed" -eq 0 ] || exit 1
}

# ---------------------------------------------------------------- waiting

# Runs a check every 0.2 s until it holds or the seconds run out.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.2
    done
}

# ---------------------------------------------------------------- the screen

shot() { import -window root "$1" 2>/dev/null; }

# The game's areas are centred in the content area (below the menu bar, or the whole screen in
# full screen): dx and dy are the centring offsets of the 800 × 580 layout.
measure() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    content_x=$X
    if [ "$1" = window ]; then
        content_y=$((Y + HEIGHT - 583)) dx=7 dy=1
    else
        content_y=$Y dx=$(((WIDTH - 800) / 2)) dy=$(((HEIGHT - 580) / 2))
    fi
    start_at=($((332 + dx)) $((480 + dy)))
    settings_at=($((51 + dx)) $((523 + dy)))
    board_x=$((455 + dx)) board_y=$((16 + dy))
    ball_x=$((20 + dx)) ball_y=$((14 + dy))
}

# crop <screenshot> <content x> <content y> <width> <height> <out>
crop() {
    convert "$1" -crop "$4x$5+$((content_x + $2))+$((content_y + $3))" +repage "$6"
}

# How far two pictures of the same size lie apart, from 0 (equal) to 1.
distance() {
    compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}

differs() { awk -v d="$(distance "$1" "$2")" 'BEGIN { exit !(d > 0.04) }'; }

# click <content x> <content y>
click() {
    xdotool mousemove "$((content_x + $1))" "$((content_y + $2))" click 1
}

# ---------------------------------------------------------------- the program

start_program() {
    : >"$work/korimbo.log"
    (cd "$folder" && exec "${program_prefix[@]}" env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
        "${program_env[@]}" ./korimbo >>"$work/korimbo.log" 2>&1) &
    app_pid=$!
    window=""
    wait_for 60 find_window || return 1
    measure window
}

# A question at start (続ける / 新しいゲーム) has the program's title too: the main window is the
# one at least 800 pixels wide, the question the smaller one.
korimbo_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Korimbo$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        local kind=question
        [ "$WIDTH" -ge 800 ] && kind=main
        [ "$kind" = "$1" ] && echo "$id"
    done
}

find_window() {
    window=$(korimbo_windows main | head -n 1)
    [ -n "$window" ]
}

find_question() {
    question=$(korimbo_windows question | head -n 1)
    [ -n "$question" ]
}

# answer_question <key>: waits for the question at start and answers it with the key (Return for
# the default answer, Escape for the last).
answer_question() {
    wait_for 30 find_question || return 1
    wait_for 10 timeout 2 xdotool windowfocus --sync "$question" 2>/dev/null
    xdotool key "$1"
    wait_for 10 eval '! find_question'
}

running() { [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; }

# A program that does not end within 20 s of SIGTERM is killed, so a script never waits for ever.
stop_program() {
    if running; then
        kill "$app_pid" 2>/dev/null
        wait_for 20 eval '! running' || {
            echo "e2e:   the program was still running 20 s after SIGTERM; killed"
            kill -9 "$app_pid" 2>/dev/null
            wait_for 10 eval '! running'
        }
    fi
    app_pid=""
}

# The settings window 設定画面, once it is open.
find_settings() {
    settings=$(xdotool search --onlyvisible --name '^設定画面$' 2>/dev/null | head -n 1)
    [ -n "$settings" ]
}

# ---------------------------------------------------------------- the board

# The middle of disc k (from 0) of the six-column board; discs lie 54 pixels apart.
disc_shown() {
    local x=$((board_x + 22 + ($1 % 6) * 54)) y=$((board_y + 22 + ($1 / 6) * 54))
    shot "$work/now.png"
    crop "$work/now.png" "$x" "$y" 28 28 "$work/disc.png"
    crop "$work/empty-board.png" "$x" "$y" 28 28 "$work/no-disc.png"
    differs "$work/disc.png" "$work/no-disc.png"
}

board() {
    shot "$work/now.png"
    crop "$work/now.png" "$board_x" "$board_y" 335 540 "$1"
}

# holds_still <seconds> <look>: two pictures taken by <look> <file>, that far apart, show the
# same. The pause is the span of the condition, waited for with a bound by the caller.
holds_still() {
    "$2" "$work/still-a.png"
    sleep "$1"
    "$2" "$work/still-b.png"
    ! differs "$work/still-a.png" "$work/still-b.png"
}

board_still() { holds_still 0.5 board; }

# The empty board to tell discs from, once the window has painted it and it holds still.
board_settled() { board_still && cp "$work/now.png" "$work/empty-board.png"; }

draw_number() {
    if disc_shown "$1"; then
        not_ok "$2" "disc $(($1 + 1)) was on the board before its draw"
        return 1
    fi
    click "${start_at[@]}"
    wait_for 20 disc_shown "$1" && return 0
    not_ok "$2" "disc $(($1 + 1)) did not appear within 20 s of clicking the start button"
    return 1
}

# ---------------------------------------------------------------- the sound server's output

# Records what the sound server plays into sound.raw until stop_listening.
listen() {
    parec -d e2e.monitor --format=s16le --rate=44100 --channels=2 >"$work/sound.raw" 2>/dev/null &
    parec_pid=$!
}

stop_listening() {
    [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null
    parec_pid=""
}

loud() {
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/sound.raw" -n stat 2>&1 |
        awk '/Maximum amplitude/ { exit !($3 > 0.05) }'
}

# ---------------------------------------------------------------- the ball

ball() {
    shot "$work/now.png"
    crop "$work/now.png" "$((ball_x + 40))" "$ball_y" 340 415 "$1"
}

ball_changed() { ball "$work/ball-now.png" && differs "$work/ball-now.png" "$work/ball-before.png"; }

# The banner's ribbon is opaque, so on the screen it looks exactly as in the built-in picture.
banner_shown() {
    shot "$work/now.png"
    crop "$work/now.png" "$((ball_x + 111 + 30))" "$((ball_y + 24))" 145 28 "$work/banner.png"
    convert "$root/app/kete.png" -crop 145x28+30+24 +repage "$work/kete.png"
    ! differs "$work/banner.png" "$work/kete.png"
}

screen_still() { holds_still 0.3 shot; }
ball_still() { holds_still 1 ball; }

# ---------------------------------------------------------------- the keys

# press_key <keys>: the keys on the main window, with the pointer over the game.
press_key() {
    xdotool mousemove "$((content_x + 400))" "$((content_y + 300))"
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key "$1"
}

# quit_by_keys <step>: Ctrl+Q, then true when the program ends with status 0 within 30 s.
quit_by_keys() {
    press_key ctrl+q
    if ! wait_for 30 eval '! running'; then
        not_ok "$1" "the program was still running 30 s after Ctrl+Q"
        return 1
    fi
    wait "$app_pid"
    local status=$?
    app_pid=""
    [ "$status" -eq 0 ] && return 0
    not_ok "$1" "the program ended with status $status"
    return 1
}

# ---------------------------------------------------------------- ports, pages and phones

# A port nothing on the loopback answers on, printed.
free_port() {
    local port tries
    for tries in $(seq 1 50); do
        port=$((20000 + RANDOM % 30000))
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return 0; }
    done
    return 1
}

# Sets port to a free one.
choose_port() { port=$(free_port); }

# The HTTP status of a request, or 000 when nothing answered within 5 s.
answers() { curl -s -o /dev/null -w '%{http_code}' --max-time 5 "$@"; }

# A guest's phone: headless Chromium at phone size, driven by phone.py.
phone() { timeout 120 python3 "$root/tests/e2e/phone.py" "$@"; }

# keep <file> [name]: a copy in $E2E_SHOTS, when set.
keep() {
    [ -n "${E2E_SHOTS:-}" ] || return 0
    mkdir -p "$E2E_SHOTS" && cp "$1" "$E2E_SHOTS/${2:-$(basename "$1")}"
}

# ---------------------------------------------------------------- set-up

# write_settings <full screen 0 or 1>: max, message, number font, background picture, the three
# sounds, board columns, then the operating settings with only the number sound switched on.
write_settings() {
    printf '%s\n' 75 "Lets BINGO" "Noto Sans CJK JP" "桜.jpg" "ドラムロール.wav" "" "" 6 \
        0 0 12 0 255 255 255 1 1 0 0 "$1" 2 0 0 0 0 0 0 0 0 >"$folder/def.txt"
}

prepare_folder() {
    mkdir -p "$folder" "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    cp "$program" "$folder/korimbo"
    cp -r "$root/sample/item" "$root/sample/sound" "$root/sample/images" "$folder/"
    write_settings 0
    (cd "$folder/item" && find . -type f -print0 | sort -z | xargs -0 md5sum) >"$work/item.md5"
}

start_display() {
    # E2E_SECOND_SCREEN=<width>x<height> adds a second screen (X screen 1), as a projector is.
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1920x1080}x24" \
        ${E2E_SECOND_SCREEN:+-screen 1 "${E2E_SECOND_SCREEN}x24"} -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    wait_for 20 test -s "$work/display" || return 1
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

start_sound_server() {
    pulseaudio -D --exit-idle-time=-1 --system=false -n --disallow-exit \
        --load=module-native-protocol-unix --load="module-null-sink sink_name=e2e" \
        >"$work/pulseaudio.log" 2>&1 || return 1
    wait_for 20 pactl info >/dev/null 2>&1 || return 1
    pactl set-default-sink e2e
}

# Everything a script needs before its first step; false (with a FAILED line) when it cannot start.
e2e_setup() {
    export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    trap finish EXIT
    if [ ! -x "$program" ]; then
        not_ok "set-up" "no executable at $program (build it first)"
        return 1
    fi
    for tool in Xvfb xdotool import convert compare pulseaudio pactl parec sox; do
        command -v "$tool" >/dev/null || { not_ok "set-up" "$tool is not installed"; return 1; }
    done
    prepare_folder
    start_display || { not_ok "set-up" "Xvfb did not start"; return 1; }
    start_sound_server || { not_ok "set-up" "PulseAudio did not start"; return 1; }
}
