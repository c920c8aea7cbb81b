#!/usr/bin/env bash
# The keys on the real program: Ctrl+Q quits and saves in full screen, where the menu bar is
# hidden, and the space bar draws no prize while the prize functions are off.
#
#   tests/e2e/mends_keys.sh [korimbo executable]      (default: build/test/korimbo)
set -uo pipefail
source "$(dirname "$0")/lib.sh"

step_quit_in_full_screen() {
    write_settings 1
    if ! start_program; then
        not_ok "Ctrl+Q in full screen" "no visible window named Korimbo within 60 s"
        return 1
    fi
    # The program has read its settings; the file it leaves behind is the one it saves.
    rm -f "$folder/def.txt"
    quit_by_keys "Ctrl+Q in full screen" || return 1
    local lines full
    lines=$(wc -l <"$folder/def.txt" 2>/dev/null || echo 0)
    full=$(sed -n 20p "$folder/def.txt" 2>/dev/null)
    if [ "$lines" -eq 29 ] && [ "$full" = 1 ]; then
        ok "Ctrl+Q in full screen, with the menu bar hidden, quits and saves def.txt"
    else
        not_ok "Ctrl+Q in full screen" "def.txt has $lines lines and full screen \"$full\""
    fi
}

step_space_without_prizes() {
    write_settings 0
    sed -i '9s/.*/2/' "$folder/def.txt"
    if ! start_program; then
        not_ok "space without prizes" "no visible window named Korimbo within 60 s"
        return 1
    fi
    if ! wait_for 20 board_settled; then
        not_ok "space without prizes" "the board did not hold still before the game"
        return 1
    fi
    draw_number 0 "space without prizes" || return 1
    if ! wait_for 10 ball_still; then
        not_ok "space without prizes" "the ball did not hold still after the draw"
        return 1
    fi
    ball "$work/ball-before.png"
    press_key space
    # A prize draw would empty the number and show prizes for 3.2 s.
    if wait_for 4 ball_changed; then
        not_ok "space without prizes" "the ball changed after space: a prize draw ran"
    else
        ok "space with 景品機能を使用しない leaves the ball, and so the stock, as it was"
    fi
    quit_by_keys "space without prizes"
}

main() {
    e2e_setup || return
    step_quit_in_full_screen
    step_space_without_prizes
}

main
[ "$failed" -eq 0 ]
