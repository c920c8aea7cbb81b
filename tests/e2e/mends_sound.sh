#!/usr/bin/env bash
# The sound server freezes, dies and comes back while the number sound, the prize sound and the
# music play: every spin and prize draw still finishes, and Ctrl+Q quits with a save.
#
#   tests/e2e/mends_sound.sh [korimbo executable]      (default: build/test/korimbo)
#
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/lib.sh"

# ---------------------------------------------------------------- the sound server

server_pid() { cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null; }

# A stopped server keeps its connections open and never answers on them.
freeze_server() { kill -STOP "$(server_pid)"; }

kill_server() {
    local pid
    pid=$(server_pid)
    kill -KILL "$pid"
    wait_for 10 eval "! kill -0 $pid 2>/dev/null"
    rm -f "$XDG_RUNTIME_DIR/pulse/pid"
}

# ---------------------------------------------------------------- the game

# sound_settings <number sound> <prize sound> <music>, each 0 or 1: start→stop spins, so a spin
# lasts until the script presses stop.
sound_settings() {
    printf '%s\n' 75 "Lets BINGO" "Noto Sans CJK JP" "" "ドラムロール.wav" "ルーレット.wav" \
        "パーティー.ogg" 6 0 1 12 0 255 255 255 0 "$1" "$2" "$3" 0 2 0 0 0 0 0 0 0 0 \
        >"$folder/def.txt"
}

# Each part starts a game of its own, with no saved game to offer.
open_game() {
    rm -f "$folder/game.txt"
    start_program || { not_ok "$1" "the program did not open its window"; return 1; }
    wait_for 20 board_settled || { not_ok "$1" "the board did not hold still"; return 1; }
}

press_start() { click "${start_at[@]}"; }

# spin <disc from 0> <step>: start, stop, and the disc of the settled number appears.
spin() {
    press_start
    sleep 0.8
    press_start
    wait_for 20 disc_shown "$1" && return 0
    not_ok "$2" "disc $(($1 + 1)) did not appear within 20 s of pressing stop"
    return 1
}

# spin_number <disc from 0> <step>: one automatic draw, and its disc appears.
spin_number() {
    press_start
    wait_for 20 disc_shown "$1" && return 0
    not_ok "$2" "disc $(($1 + 1)) did not appear within 20 s of pressing start"
    return 1
}

prize_draw() {
    ball "$work/ball-before.png"
    xdotool mousemove "$((content_x + 400))" "$((content_y + 300))"
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key space
    wait_for 10 ball_changed && wait_for 20 banner_shown && ball_still && return 0
    not_ok "$1" "no prize was decided under the banner within 30 s of pressing space"
    return 1
}

heard() {
    wait_for 10 loud && return 0
    not_ok "$1" "the recording of the sound server stayed silent"
    return 1
}

quits_with_save() {
    quit_by_keys "$1" || return 1
    local lines
    lines=$(wc -l <"$folder/def.txt")
    [ "$lines" -eq 29 ] && return 0
    not_ok "$1" "def.txt has $lines lines after the quit"
    return 1
}

# Numbers called aloud with no other sound, in the automatic mode with the shortest spin.
voice_settings() {
    printf '%s\n' 75 "Lets BINGO" "Noto Sans CJK JP" "" "" "" "" 6 0 0 2 0 255 255 255 0 0 0 0 0 2 \
        0 0 0 0 0 0 0 0 >"$folder/def.txt"
    printf '[voice]\non=true\n' >"$folder/korimbo.ini"
}

continuous_at() { echo $((379 + dx)) $((520 + dy)); }

# The seconds between two moments given by date +%s.%N.
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# quit_within <step> <seconds>: Ctrl+Q, and the program has ended with status 0 that soon after.
quit_within() {
    local pressed ended
    press_key ctrl+q
    pressed=$(date +%s.%N)
    while running && [ "$(seconds_between "$pressed" "$(date +%s.%N)" | cut -d. -f1)" -lt 30 ]; do
        sleep 0.01
    done
    ended=$(date +%s.%N)
    if running; then
        not_ok "$1" "the program was still running 30 s after Ctrl+Q"
        stop_program
        return 1
    fi
    wait "$app_pid"
    local status=$?
    app_pid=""
    quit_took=$(seconds_between "$pressed" "$ended")
    [ "$status" -eq 0 ] || { not_ok "$1" "the program ended with status $status"; return 1; }
    awk -v t="$quit_took" -v l="$2" 'BEGIN { exit !(t <= l) }' && return 0
    not_ok "$1" "the program ended $quit_took s after Ctrl+Q"
    return 1
}

# ---------------------------------------------------------------- the steps

step_spin() {
    sound_settings 1 0 0
    open_game "spin" || return
    listen
    press_start
    heard "number sound" && ok "a spin plays the number sound"
    stop_listening
    freeze_server
    press_start
    wait_for 20 disc_shown 0 && ok "the spin settles after the sound server froze under its sound"
    spin 1 "frozen server" && ok "a spin starts and settles while the sound server never answers"
    kill_server
    spin 2 "dead server" && ok "a spin starts and settles after the sound server died"
    start_sound_server
    listen
    press_start
    heard "server back" && ok "the number sound is heard again once the sound server is back"
    stop_listening
    press_start
    wait_for 20 disc_shown 3 && ok "the spin settles with the sound server back"
    quits_with_save "quit after the spins" && ok "Ctrl+Q quits and saves def.txt of 29 lines"
}

step_prize_draw() {
    sound_settings 0 1 0
    open_game "prize draw" || return
    spin 0 "first number" || return
    listen
    ball "$work/ball-before.png"
    xdotool mousemove "$((content_x + 400))" "$((content_y + 300))"
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key space
    heard "prize sound" && ok "a prize draw plays the prize sound"
    stop_listening
    freeze_server
    wait_for 20 banner_shown && ball_still &&
        ok "the prize draw finishes after the sound server froze under its sound"
    prize_draw "frozen server" && ok "a prize draw finishes while the sound server never answers"
    spin 1 "frozen server" && ok "a spin follows the prize draws with the server frozen"
    kill_server
    prize_draw "dead server" && ok "a prize draw finishes after the sound server died"
    start_sound_server
    quits_with_save "quit after the prize draws" && ok "Ctrl+Q quits and saves def.txt of 29 lines"
}

step_music() {
    sound_settings 0 0 1
    listen
    open_game "music" || return
    heard "music" && ok "the music plays from the start"
    stop_listening
    freeze_server
    spin 0 "frozen server" && ok "a spin settles while the music's sound server never answers"
    kill_server
    spin 1 "dead server" && ok "a spin settles after the music's sound server died"
    start_sound_server
    spin 2 "server back" && ok "a spin settles once the sound server is back"
    freeze_server
    quits_with_save "quit under a frozen server" &&
        ok "Ctrl+Q with the music on a frozen sound server quits and saves def.txt of 29 lines"
    kill_server
    start_sound_server
}

# A frozen sound server holds no call longer than its length and a second: the continuous draw
# keeps its pace, and the voice is heard again once the server is back.
step_voice_pace() {
    voice_settings
    open_game "voice" || return
    listen
    spin_number 0 "first call" || return
    heard "first call" && ok "with the voice on, a settled number is called"
    stop_listening
    freeze_server
    local first last
    click $(continuous_at)
    wait_for 30 disc_shown 1 || { not_ok "voice pace" "no draw followed under a frozen server"; return; }
    first=$(date +%s.%N)
    wait_for 60 disc_shown 4 || { not_ok "voice pace" "three more draws took over a minute"; return; }
    last=$(date +%s.%N)
    click $(continuous_at)
    local each
    each=$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%.2f", (b - a) / 3 }')
    if awk -v e="$each" 'BEGIN { exit !(e <= 6) }'; then
        ok "the continuous draw takes $each s a number with the voice on a frozen sound server"
    else
        not_ok "voice pace" "the continuous draw took $each s a number under a frozen server"
    fi
    kill_server
    start_sound_server
    sleep 3
    listen
    local disc=5
    disc_shown 5 && disc=6
    spin_number "$disc" "server back" || return
    heard "voice back" && ok "the voice is heard again once the sound server is back"
    stop_listening
    quit_within "quit after the voice came back" 0.5 && ok "Ctrl+Q ends the program in $quit_took s"
}

# Quit never waits for a speech engine caught in a sound server that never answers.
step_voice_quit() {
    voice_settings
    open_game "voice quit" || return
    spin_number 0 "called draw" || return
    sleep 2
    freeze_server
    spin_number 1 "draw on a frozen server" || return
    quit_within "quit with the voice on a frozen server" 0.5 &&
        ok "Ctrl+Q with the voice on a frozen sound server ends the program in $quit_took s"
    kill_server
    start_sound_server
    open_game "start after the quit" && ok "the next start is not refused"
    stop_program
}

main() {
    e2e_setup || return
    step_spin
    step_prize_draw
    step_music
    step_voice_pace
    step_voice_quit
}

main
[ "$failed" -eq 0 ]
