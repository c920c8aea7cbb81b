#!/usr/bin/env bash
# The game survives a crash and a quit: the real program is killed (SIGKILL) after five numbers
# and two prizes, started again, and Enter answers 続ける; the same after Ctrl+Q.
#
#   tests/e2e/journal.sh [korimbo executable]      (default: build/test/korimbo)
#
#   E2E_SHOTS=<folder>  keeps the screenshots before the kill and after the resume there
set -uo pipefail
source "$(dirname "$0")/lib.sh"

keep_shot() {
    [ -n "${E2E_SHOTS:-}" ] && mkdir -p "$E2E_SHOTS" && cp "$work/now.png" "$E2E_SHOTS/$1"
}

banner_shown() {
    shot "$work/now.png"
    crop "$work/now.png" "$((ball_x + 141))" "$((ball_y + 24))" 145 28 "$work/banner.png"
    convert "$root/app/kete.png" -crop 145x28+30+24 +repage "$work/kete.png"
    ! differs "$work/banner.png" "$work/kete.png"
}

prize_draw() {
    xdotool mousemove "$((content_x + 400))" "$((content_y + 300))"
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key space
    # The banner of the draw before goes as this one begins.
    wait_for 10 eval '! banner_shown' && wait_for 20 banner_shown
}

numbers() { grep '^番号 ' "$folder/game.txt" | cut -d' ' -f2; }
stock() { grep '^残り ' "$folder/game.txt"; }

# Plays five numbers and two prizes on a fresh game.
play() {
    wait_for 20 board_settled || { not_ok "$1" "the board did not hold still"; return 1; }
    local k
    for k in 0 1 2 3 4; do draw_number "$k" "$1" || return 1; done
    prize_draw && prize_draw || { not_ok "$1" "a prize draw did not settle"; return 1; }
    board "$work/board-before.png"
    stock >"$work/stock-before.txt"
    numbers >"$work/numbers-before.txt"
    [ "$(wc -l <"$work/numbers-before.txt")" -eq 5 ] && [ -s "$work/stock-before.txt" ] || {
        not_ok "$1" "game.txt does not hold the five numbers and the stock"
        return 1
    }
}

# Starts the program again, answers the question with Enter and checks the game came back.
resume() {
    start_program || { not_ok "$1" "the program did not open again"; return 1; }
    if ! answer_question Return; then
        not_ok "$1" "no question 前回のゲーム（5個抽選済み）を続けますか？ that Enter answered"
        return 1
    fi
    wait_for 10 board_still
    board "$work/board-after.png"
    keep_shot "$2-resumed.png"
    if differs "$work/board-before.png" "$work/board-after.png"; then
        not_ok "$1" "the board after 続ける differs from the board before"
        return 1
    fi
    stock | cmp -s - "$work/stock-before.txt" || { not_ok "$1" "the stock differs"; return 1; }
    draw_number 5 "$1" || return 1
    local sixth
    sixth=$(numbers | sed -n 6p)
    if [ -n "$sixth" ] && ! grep -qx "$sixth" "$work/numbers-before.txt"; then
        ok "$1: 続ける gives back the five discs and the stock; the sixth press draws $sixth"
    else
        not_ok "$1" "the sixth number \"$sixth\" is missing or among the first five"
    fi
}

# The next game begins on a board as empty as the first.
new_game() {
    rm -f "$folder/game.txt" "$folder/game-previous.txt"
    start_program || return 1
}

step_kill() {
    start_program || { not_ok "start" "no visible window named Korimbo within 60 s"; return 1; }
    play "SIGKILL" || return 1
    shot "$work/now.png" && keep_shot "sigkill-before.png"
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null
    app_pid=""
    resume "SIGKILL" sigkill
    stop_program
}

step_quit() {
    new_game || { not_ok "Ctrl+Q" "the program did not open"; return 1; }
    play "Ctrl+Q" || return 1
    shot "$work/now.png" && keep_shot "quit-before.png"
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key ctrl+q
    wait_for 30 eval '! running' || { not_ok "Ctrl+Q" "still running 30 s after Ctrl+Q"; return 1; }
    app_pid=""
    resume "Ctrl+Q" quit
    stop_program
}

main() {
    [ -n "${E2E_SHOTS:-}" ] && E2E_SHOTS=$(realpath -m "$E2E_SHOTS")
    e2e_setup || return
    step_kill
    step_quit
}

main
[ "$failed" -eq 0 ]
