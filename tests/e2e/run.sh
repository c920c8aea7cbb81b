#!/usr/bin/env bash
# Plays a short game on the real program: a virtual X server, real clicks and keys, real
# screenshots and a real sound server whose output is recorded.
#
#   tests/e2e/run.sh [korimbo executable]      (default: build/test/korimbo)
#
#   E2E_SCREENSHOT=<png>  also saves the game in progress (the README's picture)
#   E2E_FULLSCREEN=<png>  also plays in full screen on the 1920 × 1080 screen and saves that
#
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath -m "${1:-$root/build/test/korimbo}")
work=$(mktemp -d "${TMPDIR:-/tmp}/korimbo-e2e.XXXXXX")
folder=$work/app
passed=0
failed=0
app_pid=""
xvfb_pid=""
parec_pid=""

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
    [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null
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
    (cd "$folder" && exec env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ./korimbo \
        >>"$work/korimbo.log" 2>&1) &
    app_pid=$!
    window=""
    wait_for 60 find_window || return 1
    measure window
}

find_window() {
    window=$(xdotool search --onlyvisible --name '^Korimbo$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

running() { [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; }

stop_program() {
    if running; then
        kill "$app_pid" 2>/dev/null
        wait_for 20 eval '! running'
    fi
    app_pid=""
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

# The empty board to tell discs from, once the window has painted it and it holds still.
board_settled() {
    board "$work/board-a.png"
    sleep 0.5
    board "$work/board-b.png"
    ! differs "$work/board-a.png" "$work/board-b.png" && cp "$work/now.png" "$work/empty-board.png"
}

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
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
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

# ---------------------------------------------------------------- the steps

step_start() {
    if start_program; then
        ok "the program opens its window \"Korimbo\""
    else
        not_ok "start the program" "no visible window named Korimbo within 60 s"
        return 1
    fi
}

step_first_draw() {
    parec -d e2e.monitor --format=s16le --rate=44100 --channels=2 >"$work/sound.raw" 2>/dev/null &
    parec_pid=$!
    if ! wait_for 20 board_settled; then
        not_ok "first draw" "the board did not hold still before the game"
        return 1
    fi
    draw_number 0 "first draw" && ok "ゲーム開始 draws a number and the board shows its disc"
}

loud() {
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/sound.raw" -n stat 2>&1 |
        awk '/Maximum amplitude/ { exit !($3 > 0.05) }'
}

step_number_sound() {
    if wait_for 10 loud; then
        ok "the number sound is heard on the sound server"
    else
        not_ok "number sound" "the recording of the sound server stayed silent"
    fi
    kill "$parec_pid" 2>/dev/null
    parec_pid=""
}

step_more_draws() {
    local k
    for k in $(seq 1 10); do
        draw_number "$k" "further draws" || return 1
    done
    ok "スタート draws ten more numbers, each joining the board in order"
    if [ -n "${E2E_SCREENSHOT:-}" ]; then
        sleep 1
        import -window "$window" "$E2E_SCREENSHOT" &&
            echo "e2e: saved the game in progress as $E2E_SCREENSHOT"
    fi
}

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

ball_still() {
    ball "$work/ball-a.png"
    sleep 1
    ball "$work/ball-b.png"
    ! differs "$work/ball-a.png" "$work/ball-b.png"
}

step_prize_draw() {
    ball "$work/ball-before.png"
    xdotool mousemove "$((content_x + 400))" "$((content_y + 300))"
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key space
    if ! wait_for 10 ball_changed; then
        not_ok "prize draw" "the ball did not change within 10 s of pressing space"
        return 1
    fi
    if wait_for 20 banner_shown && ball_still; then
        ok "space starts a prize draw that settles on a prize under the 大当たり banner"
    else
        not_ok "prize draw" "no prize was decided under the banner within 20 s"
    fi
}

find_settings() {
    settings=$(xdotool search --onlyvisible --name '^設定画面$' 2>/dev/null | head -n 1)
    [ -n "$settings" ]
}

settings_closed() { ! find_settings; }

step_settings() {
    click "${settings_at[@]}"
    if ! wait_for 15 find_settings; then
        not_ok "settings" "the window 設定画面 did not open within 15 s of clicking 設定"
        return 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$settings")"
    xdotool mousemove "$((X + 160))" "$((Y + 151))" click 1
    xdotool key ctrl+a
    xdotool type --delay 30 "Korimbo e2e"
    xdotool mousemove "$((X + 155))" "$((Y + 566))" click 1
    if wait_for 15 settings_closed; then
        ok "設定 opens the settings and 設定(継続) applies them and closes the window"
    else
        not_ok "settings" "設定画面 was still open 15 s after clicking 設定(継続)"
    fi
}

step_quit() {
    xdotool mousemove "$((content_x + 400))" "$((content_y + 300))"
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key ctrl+q
    if ! wait_for 30 eval '! running'; then
        not_ok "quit" "the program was still running 30 s after Ctrl+Q"
        return 1
    fi
    wait "$app_pid"
    local status=$?
    app_pid=""
    if [ "$status" -eq 0 ]; then
        ok "Ctrl+Q quits"
    else
        not_ok "quit" "the program ended with status $status"
    fi
}

step_settings_file() {
    local lines message
    lines=$(wc -l <"$folder/def.txt")
    message=$(sed -n 2p "$folder/def.txt")
    if [ "$lines" -eq 29 ] && [ "$message" = "Korimbo e2e" ]; then
        ok "def.txt holds 29 lines with the message typed in the settings"
    else
        not_ok "settings file" "def.txt has $lines lines and the message \"$message\""
    fi
}

step_items_untouched() {
    if (cd "$folder/item" && find . -type f -print0 | sort -z | xargs -0 md5sum) |
        cmp -s - "$work/item.md5"; then
        ok "the item folder is untouched"
    else
        not_ok "item folder" "the prize pictures changed during the game"
    fi
}

# A window manager would size a full-screen window to the screen; bare Xvfb has none, so the
# script does that part itself.
step_full_screen() {
    write_settings 1
    if ! start_program; then
        not_ok "full screen" "the program did not open again"
        return 1
    fi
    xdotool windowsize --sync "$window" 1920 1080
    measure screen
    wait_for 20 board_settled || { not_ok "full screen" "the board did not hold still"; return 1; }
    local k
    for k in $(seq 0 13); do
        draw_number "$k" "full screen" || return 1
    done
    xdotool mousemove 700 300
    sleep 0.3
    xdotool mousemove 700 20
    sleep 1
    shot "$E2E_FULLSCREEN" && ok "full screen with the menu bar over the game saved as $E2E_FULLSCREEN"
    stop_program
}

# ---------------------------------------------------------------- the game

main() {
    [ -n "${E2E_SCREENSHOT:-}" ] && E2E_SCREENSHOT=$(realpath -m "$E2E_SCREENSHOT")
    [ -n "${E2E_FULLSCREEN:-}" ] && E2E_FULLSCREEN=$(realpath -m "$E2E_FULLSCREEN")
    export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    trap finish EXIT
    if [ ! -x "$program" ]; then
        not_ok "set-up" "no executable at $program (build it first)"
        return
    fi
    for tool in Xvfb xdotool import convert compare pulseaudio pactl parec sox; do
        command -v "$tool" >/dev/null || { not_ok "set-up" "$tool is not installed"; return; }
    done
    prepare_folder
    start_display || { not_ok "set-up" "Xvfb did not start"; return; }
    start_sound_server || { not_ok "set-up" "PulseAudio did not start"; return; }

    step_start || return
    step_first_draw
    step_number_sound
    step_more_draws
    step_prize_draw
    step_settings
    step_quit
    step_settings_file
    step_items_untouched
    if [ -n "${E2E_FULLSCREEN:-}" ]; then
        step_full_screen
    fi
}

main
[ "$failed" -eq 0 ]
