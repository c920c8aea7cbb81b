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
source "$(dirname "$0")/lib.sh"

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
    listen
    if ! wait_for 20 board_settled; then
        not_ok "first draw" "the board did not hold still before the game"
        return 1
    fi
    draw_number 0 "first draw" && ok "ゲーム開始 draws a number and the board shows its disc"
}

step_number_sound() {
    if wait_for 10 loud; then
        ok "the number sound is heard on the sound server"
    else
        not_ok "number sound" "the recording of the sound server stayed silent"
    fi
    stop_listening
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

step_prize_draw() {
    ball "$work/ball-before.png"
    press_key space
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
    quit_by_keys "quit" && ok "Ctrl+Q quits"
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
    # The game quit above is offered to play on; the full screen shows a new one.
    answer_question Escape || { not_ok "full screen" "no question to play on"; return 1; }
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
    e2e_setup || return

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
