#!/usr/bin/env bash
# The room's reach and bingo on the real program's hall screen and on a guest's phone: a saved
# game that put card 1 of the one printed at ビンゴ is resumed, and with 「リーチとビンゴの数を会場
# に出す」 on the audience window shows the counts in its top right corner, clear of the board's
# B I N G O columns, and the phone under its board; a take-back moves them on both.
#
#   tests/e2e/room.sh [korimbo executable]      E2E_SHOTS=<folder> keeps the hall screens
#
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/lib.sh"

audience=""
code=k7qfmn
room_text='[...document.querySelectorAll("#room span")].map((s) => s.textContent.replace(/\u00a0/g, " ")).join("|")'

keep() { [ -z "${E2E_SHOTS:-}" ] || { mkdir -p "$E2E_SHOTS" && cp "$1" "$E2E_SHOTS/$2"; }; }

find_audience() {
    audience=$(xdotool search --onlyvisible --name '^Korimbo 観客用$' 2>/dev/null | head -n 1)
    [ -n "$audience" ]
}

# corner <out>: the audience window's top right corner, where the counts stand.
corner() {
    eval "$(xdotool getwindowgeometry --shell "$audience")"
    shot "$work/now.png"
    cp "$work/now.png" "$work/hall.png"
    convert "$work/now.png" -crop "$((WIDTH * 30 / 100))x$((HEIGHT * 20 / 100))+$((X + WIDTH * 70 / 100))+$Y" \
        +repage "$1"
}

# The corner holds still for longer than a bingo's moment of emphasis.
corner_still() { holds_still 3 corner; }

corner_moved() { corner "$work/corner-now.png" && differs "$work/corner-now.png" "$1"; }

# The folder's settings: card 1 of the series K7QF printed, the counts shown or not, and the
# guests' page.
room_ini() {
    printf '[cards]\nseries=K7QF\nprinted\\K7QF=1\nroomShown=%s\n[guests]\non=true\nport=%s\ncode=%s\n' \
        "$1" "$port" "$code" >"$folder/korimbo.ini"
    page="http://127.0.0.1:$port/$code/"
}

# phone_room <counts>: a phone on the guests' page shows those counts under its board.
phone_room() {
    phone "$page" 'wait:document.querySelectorAll("#board span").length === 80' \
        "wait:$room_text === \"$1\"" "shot:$work/phone.png"
}

# Card 1's top row, a bingo of one line.
saved_game() {
    {
        printf 'Korimbo ゲーム記録\n最大 75\n'
        local number
        for number in 8 18 41 59 74; do printf '番号 %s 200 40 40 2026-12-18T19:00:00\n' "$number"; done
    } >"$folder/game.txt"
}

# resume <step>: the saved game resumed, the audience window open and holding still.
resume() {
    start_program || { not_ok "$1" "no window named Korimbo within 60 s"; return 1; }
    answer_question Return || { not_ok "$1" "no question about the saved game"; return 1; }
    wait_for 20 board_settled
    if ! find_audience; then
        press_key F5
        wait_for 20 find_audience || { not_ok "$1" "F5 opened no audience window"; return 1; }
    fi
    wait_for 30 corner_still || { not_ok "$1" "the audience window did not hold still"; return 1; }
}

step_off() {
    room_ini false
    saved_game
    resume "counts off" || return 1
    cp "$work/still-b.png" "$work/corner-off.png"
    keep "$work/hall.png" room-off.png
    stop_program
}

step_on() {
    room_ini true
    resume "counts on" || return 1
    cp "$work/still-b.png" "$work/corner-on.png"
    keep "$work/hall.png" room-on.png
    if differs "$work/corner-on.png" "$work/corner-off.png"; then
        ok "with the switch on the hall screen shows the room's counts in its top right corner"
    else
        not_ok "counts on" "the corner looks as with the switch off"
    fi
    if phone_room "リーチ 0 枚|ビンゴ 1 枚" >/dev/null; then
        ok "a phone shows 「リーチ 0 枚」「ビンゴ 1 枚」 under its board in B I N G O columns"
    else
        not_ok "phone" "no counts リーチ 0 枚 ・ ビンゴ 1 枚 under the phone's board"
    fi
    keep "$work/phone.png" room-phone.png
}

step_take_back() {
    press_key ctrl+BackSpace
    answer_question Return || { not_ok "take-back" "no question 74 を取り消しますか？"; return 1; }
    if wait_for 10 corner_moved "$work/corner-on.png"; then
        ok "Ctrl+Backspace takes card 1's bingo back, and the hall's counts follow"
    else
        not_ok "take-back" "the counts in the corner did not change within 10 s"
    fi
    keep "$work/hall.png" room-taken-back.png
    if phone_room "リーチ 1 枚|ビンゴ 0 枚" >/dev/null; then
        ok "the phone's counts follow the take-back: 「リーチ 1 枚」「ビンゴ 0 枚」"
    else
        not_ok "phone after take-back" "the phone does not show リーチ 1 枚 ・ ビンゴ 0 枚"
    fi
}

e2e_setup || exit 1
choose_port
step_off && step_on && step_take_back
[ "$failed" -eq 0 ]
