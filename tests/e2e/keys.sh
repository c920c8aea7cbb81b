#!/usr/bin/env bash
# The host's keys on the real program: Page Down draws, B shows the number check, F1 shows the
# key list until the next key.
#
#   tests/e2e/keys.sh [korimbo executable]     E2E_SHOTS=<folder> keeps the screenshots
set -uo pipefail
source "$(dirname "$0")/lib.sh"

press() {
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key "$1"
}


# The number check draws the first disc white on black: dark, and without colour.
disc_is_black() {
    local x=$((board_x + 22)) y=$((board_y + 22))
    shot "$work/now.png"
    crop "$work/now.png" "$x" "$y" 28 28 "$work/disc.png"
    convert "$work/disc.png" -colorspace HSL -format '%[fx:mean.g] %[fx:mean.b]' info: |
        awk '{ exit !($1 < 0.1 && $2 < 0.5) }'
}

# The key list darkens the whole window.
darkened() {
    shot "$work/now.png"
    crop "$work/now.png" 0 300 40 40 "$work/corner.png"
    crop "$work/empty-board.png" 0 300 40 40 "$work/corner-before.png"
    differs "$work/corner.png" "$work/corner-before.png"
}

main() {
    e2e_setup || return
    start_program || { not_ok "start" "no window named Korimbo within 60 s"; return; }
    wait_for 20 board_settled || { not_ok "start" "the board did not hold still"; return; }
    xdotool mousemove "$((content_x + 400))" "$((content_y + 300))"

    press Next
    if wait_for 20 disc_shown 0; then
        keep "$work/now.png" pagedown.png
        ok "Page Down draws a number onto the board"
    else
        not_ok "Page Down" "no disc within 20 s"
    fi
    wait_for 10 ball_still
    press b
    if wait_for 10 disc_is_black; then
        keep "$work/now.png" check.png
        ok "B shows the number check"
    else
        not_ok "B" "the first disc did not turn black"
    fi
    press F1
    if wait_for 10 darkened; then
        keep "$work/now.png" keylist.png
        ok "F1 lays the key list over the game"
    else
        not_ok "F1" "the window did not darken"
    fi
    press Escape
    if wait_for 10 eval '! darkened'; then
        ok "the next key takes the key list away"
    else
        not_ok "key list" "it stayed after a key"
    fi
}

main
[ "$failed" -eq 0 ]
