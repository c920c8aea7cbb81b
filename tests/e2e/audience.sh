#!/usr/bin/env bash
# The audience window on the real program: F5 opens it beside the game, it invites the guests
# with the page's address, it follows the draws, the number check and a prize draw, shows a
# checked card on the host's word and its list of keys on F1, F11 fills the screen with it, it
# opens again after a quit and after SIGKILL, and F5 closes it again. Then, with two screens, it
# opens full screen on the one the main window is not on.
#
#   tests/e2e/audience.sh [korimbo executable]      (default: build/test/korimbo)
#
#   E2E_SCREEN=<width>x<height>  the virtual screen (default 1920x1080)
#   E2E_AUDIENCE_SHOTS=<folder>  also saves the screen with the address, during a spin, with the
#                                number check, after a prize draw and with a checked card, with
#                                the audience window full screen
#
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/lib.sh"

audience=""
screen_size=${E2E_SCREEN:-1920x1080}

find_audience() {
    audience=$(xdotool search --onlyvisible --name '^Korimbo 観客用$' 2>/dev/null | head -n 1)
    [ -n "$audience" ]
}

audience_size() {
    eval "$(xdotool getwindowgeometry --shell "$audience")"
    [ "${WIDTH}x${HEIGHT}" = "$1" ]
}

# audience_area <out>: what the audience window shows, from the screen.
audience_area() {
    eval "$(xdotool getwindowgeometry --shell "$audience")"
    shot "$work/now.png"
    convert "$work/now.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$1"
}

audience_changed() {
    audience_area "$work/aud-now.png" && differs "$work/aud-now.png" "$work/aud-before.png"
}

audience_still() { holds_still 0.5 audience_area; }

key_in() {
    xdotool windowfocus "$1" 2>/dev/null
    xdotool key "$2"
}

save_shot() {
    [ -n "${E2E_AUDIENCE_SHOTS:-}" ] || return 0
    mkdir -p "$E2E_AUDIENCE_SHOTS"
    local file=$E2E_AUDIENCE_SHOTS/$1-$screen_size.png
    shot "$file" && echo "e2e: saved $file"
}

step_open() {
    if ! start_program; then
        not_ok "start the program" "no visible window named Korimbo within 60 s"
        return 1
    fi
    wait_for 20 board_settled || { not_ok "open" "the board did not hold still"; return 1; }
    key_in "$window" F5
    if ! wait_for 20 find_audience; then
        not_ok "open" "no window named \"Korimbo 観客用\" within 20 s of F5"
        return 1
    fi
    if wait_for 10 audience_size 960x540; then
        ok "F5 opens \"Korimbo 観客用\" as a 960 × 540 window on the one screen"
    else
        not_ok "open" "the audience window is ${WIDTH}x${HEIGHT}, not 960x540"
    fi
    # Beside the game, so the game's buttons stay free to click.
    xdotool windowmove "$audience" 900 60
}

step_follows_draws() {
    audience_area "$work/aud-before.png"
    draw_number 0 "draws" || return 1
    if wait_for 10 audience_changed; then
        ok "the audience window follows a draw"
    else
        not_ok "draws" "the audience window did not change with the draw"
    fi
    draw_number 1 "draws" && draw_number 2 "draws"
}

step_full_screen() {
    key_in "$audience" F11
    if wait_for 10 audience_size "$screen_size"; then
        ok "F11 turns the audience window full screen ($screen_size)"
    else
        not_ok "full screen" "the audience window stayed ${WIDTH}x${HEIGHT}"
    fi
}

step_spin_shot() {
    audience_area "$work/aud-before.png"
    xdotool windowraise "$window"
    click "${start_at[@]}"
    xdotool windowraise "$audience"
    # The spin lasts under a second: the screen is taken while it runs.
    if wait_for 3 audience_changed; then
        save_shot spin
        ok "the full-screen audience window follows the spin"
    else
        not_ok "spin" "the audience window held still during a spin"
    fi
    wait_for 15 audience_still
}

# The first disc of the check is black on the audience's board.
check_shown() {
    audience_area "$work/check.png"
    local dark
    dark=$(convert "$work/check.png" -colorspace Gray -format '%[fx:minima]' info:)
    awk -v d="$dark" 'BEGIN { exit !(d < 0.05) }'
}

step_number_check() {
    xdotool windowraise "$window"
    click $((274 + dx)) $((523 + dy))
    xdotool windowraise "$audience"
    if wait_for 10 check_shown; then
        ok "the number check shows on the audience window"
        save_shot check
    else
        not_ok "number check" "no black disc on the audience window"
    fi
}

step_prize_draw() {
    audience_area "$work/aud-before.png"
    key_in "$audience" space
    if wait_for 10 audience_changed; then
        wait_for 20 audience_still
        ok "space typed in the audience window starts a prize draw"
        save_shot prize
    else
        not_ok "prize draw" "space in the audience window changed nothing"
    fi
}

step_close() {
    key_in "$audience" Escape
    wait_for 10 audience_size 960x540 || not_ok "Esc" "the window did not leave full screen"
    key_in "$audience" F5
    if wait_for 10 eval '! find_audience' && running; then
        ok "Esc leaves full screen and F5 closes the audience window; the game goes on"
    else
        not_ok "close" "the audience window was still open after F5"
    fi
    if grep -q '^screen=' "$folder/korimbo.ini" 2>/dev/null; then
        ok "korimbo.ini remembers the audience window's screen"
    else
        not_ok "remember" "korimbo.ini holds no audience screen"
    fi
}

# share_of <png> <x> <y> <width> <height> <colour>: the share of the area's pixels of the colour.
share_of() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fill black +opaque "$6" -fill white \
        -opaque "$6" -colorspace Gray -format '%[fx:mean]' info:
}

at_least() { awk -v v="$1" -v m="$2" 'BEGIN { exit !(v >= m) }'; }

# The page on, and cards printed for the check, before the program starts.
prepare_extras() {
    local port=$((20000 + $$ % 20000))
    printf '[cards]\nseries=K7QF\nprinted\\K7QF=20\n\n[guests]\non=true\nport=%s\n' "$port" \
        >"$folder/korimbo.ini"
}

# White card of the invitation in the lower part of the board's column, right of the ball.
invitation_shown() {
    audience_area "$work/invite.png"
    eval "$(xdotool getwindowgeometry --shell "$audience")"
    local white
    white=$(share_of "$work/invite.png" $((WIDTH * 55 / 100)) $((HEIGHT * 3 / 4)) \
        $((WIDTH * 40 / 100)) $((HEIGHT / 5)) "#FFFFFF")
    at_least "$white" 0.3
}

step_address() {
    key_in "$audience" F11
    wait_for 10 audience_size "$screen_size" || { not_ok "address" "no full screen"; return 1; }
    if wait_for 30 invitation_shown; then
        ok "the guests' address and code show below the board before the first number"
        save_shot address
    else
        not_ok "address" "no white card of the address below the board"
    fi
    key_in "$audience" F11
    wait_for 10 audience_size 960x540 || { not_ok "address" "F11 did not end full screen"; return 1; }
    xdotool windowmove "$audience" 900 60
}

check_window() { xdotool search --onlyvisible --name '^カードを確認$' 2>/dev/null | head -n 1; }

# A card on the audience window: white paper over at least an eighth of it.
card_shown() {
    audience_area "$work/card.png"
    eval "$(xdotool getwindowgeometry --shell "$audience")"
    paper=$(share_of "$work/card.png" 0 0 "$WIDTH" "$HEIGHT" "#FFFFFF")
    at_least "$paper" 0.12
}

step_card() {
    xdotool windowraise "$window"
    press_key ctrl+k
    wait_for 10 eval 'test -n "$(check_window)"' || { not_ok "card" "no window カードを確認"; return; }
    xdotool windowfocus --sync "$(check_window)" 2>/dev/null
    xdotool type 1
    xdotool key Return Tab space
    wait_for 10 card_shown
    xdotool key Escape
    wait_for 10 eval 'test -z "$(check_window)"'
    xdotool windowraise "$audience"
    local paper=0
    if wait_for 10 card_shown; then
        ok "「観客用画面に出す」 shows the checked card on the audience window"
        save_shot card
    else
        not_ok "card" "no card on the audience window (white share $paper)"
    fi
}

step_key_list() {
    audience_area "$work/aud-before.png"
    key_in "$audience" F1
    if wait_for 5 audience_changed; then
        ok "F1 typed in the audience window shows the list of keys there"
    else
        not_ok "key list" "F1 in the audience window changed nothing there"
    fi
    key_in "$audience" Escape
}

within_screen() {
    eval "$(xdotool getwindowgeometry --shell "$audience")"
    [ "$WIDTH" -le "${screen_size%x*}" ] && [ "$HEIGHT" -le "${screen_size#*x}" ]
}

resident_mib() { awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$app_pid/status"; }

# Asked for 32000 × 32000, the window stays within the screen and takes no more memory.
step_any_size() {
    key_in "$audience" Escape
    wait_for 10 audience_size 960x540 || { not_ok "any size" "Esc did not end full screen"; return 1; }
    local before after
    before=$(resident_mib)
    xdotool windowsize "$audience" 32000 32000
    # The program keeps the window within the screen and paints it there.
    wait_for 10 within_screen && wait_for 10 audience_still
    after=$(resident_mib)
    eval "$(xdotool getwindowgeometry --shell "$audience")"
    local screen_width=${screen_size%x*} screen_height=${screen_size#*x}
    if [ "$WIDTH" -le "$screen_width" ] && [ "$HEIGHT" -le "$screen_height" ] &&
        [ $((after - before)) -lt 150 ]; then
        ok "asked for 32000 × 32000 the window stays ${WIDTH}x${HEIGHT} (memory $before → $after MiB)"
    else
        not_ok "any size" "${WIDTH}x${HEIGHT}, memory $before → $after MiB"
    fi
    xdotool windowsize "$audience" 960 540
    wait_for 10 audience_size 960x540 || not_ok "any size" "the window did not take 960 × 540 again"
    key_in "$audience" F11
    wait_for 10 audience_size "$screen_size" || not_ok "any size" "F11 did not fill the screen"
}

# reopens <how>: the program started again, its question answered, shows the audience window.
reopens() {
    start_program || { not_ok "$1" "the program did not open again"; return 1; }
    answer_question Return
    if wait_for 20 find_audience; then
        ok "open when the program ended ($1), the audience window opens again at the start"
    else
        not_ok "$1" "no audience window after the start"
        return 1
    fi
}

step_reopen() {
    quit_by_keys "quit" || return 1
    reopens "Ctrl+Q" || return 1
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null
    app_pid=""
    reopens "SIGKILL"
}

# With the main window on screen 0, the window opens full screen on screen 1.
step_two_screens() {
    stop_program
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    rm -f "$work/display"
    E2E_SECOND_SCREEN=1920x1080 start_display || { not_ok "two screens" "no Xvfb"; return 1; }
    start_program || { not_ok "two screens" "the program did not open"; return 1; }
    answer_question Return
    press_key F5
    wait_for 20 find_audience || { not_ok "two screens" "F5 opened no audience window"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$audience")"
    if [ "${SCREEN:-0}" = 1 ] && wait_for 10 audience_size 1920x1080; then
        ok "with two screens the audience window opens full screen on the other one"
    else
        not_ok "two screens" "the audience window is on screen ${SCREEN:-?} at ${WIDTH}x${HEIGHT}"
    fi
}

e2e_setup || exit 1
prepare_extras
step_open && step_address && step_follows_draws && step_full_screen && step_spin_shot &&
    step_number_check && step_prize_draw && step_card && step_key_list && step_any_size &&
    step_reopen &&
    step_close && step_two_screens
[ "$failed" -eq 0 ]
