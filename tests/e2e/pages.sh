#!/usr/bin/env bash
# The guests' page on its own: a headless Chromium at phone size opens the page built beside the
# program from a stand-in for the program's server, whose live channel tells a scripted game, and
# each step checks what the page makes of it. Only 127.0.0.1 is ever asked for anything.
#
#   tests/e2e/pages.sh [korimbo executable]
#
#   E2E_PAGES_SHOTS=<folder>  also keeps the page's screenshots there
#
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/lib.sh"

built=$(dirname "$program")/pages/guest.html
phone() { timeout 120 python3 "$root/tests/e2e/phone.py" "$@"; }
channel_pid=""

# serve SCRIPT: the page and the channel of that script (see channel.py); sets page.
serve() {
    [ -n "$channel_pid" ] && kill "$channel_pid" 2>/dev/null
    rm -f "$work/port"
    python3 "$root/tests/e2e/channel.py" "$built" "$1" >"$work/port" 2>>"$work/channel.log" &
    channel_pid=$!
    wait_for 10 test -s "$work/port" || return 1
    page="http://127.0.0.1:$(head -n 1 "$work/port")/k/"
}

# A phone holding card 22 of series K7QF, dealt from deck d1.
holding_22='localStorage.setItem("korimbo-dealt", JSON.stringify({ number: 22, token: "t", series: "K7QF", deck: "d1" }))'
note='document.getElementById("cardnote").textContent'
dealing='!document.getElementById("deal").hidden'
cells='document.querySelectorAll("#card span").length'

card_22='{"number": 22, "cells": [[8, 20, 44, 54, 64], [3, 21, 35, 59, 63], [9, 29, 0, 51, 65],
                                [1, 16, 37, 53, 68], [14, 25, 34, 50, 71]],
         "lines": [[[3, 0], [3, 1], [3, 2], [3, 3], [3, 4]]], "pattern": "line"}'

# game SERIES: the whole state of a game of 75 with a number out, its cards of that series.
game() {
    printf '["state", {"max": 75, "drawn": [[8, "#d04040"]], "prize": null, "cards": "%s", "pattern": "line"}]' "$1"
}

# 新しいシリーズにする takes the phones' cards back: the phone says so and offers a new one, whether
# the channel tells of the new deck or of the new series first.
step_series_taken_back() {
    local first second got
    for order in deck series; do
        first='["phones", {"series": "NEWS", "deck": "d2", "claims": []}]'
        second=$(game NEWS)
        [ "$order" = series ] && { second=$first; first=$(game NEWS); }
        cat >"$work/script.json" <<SCRIPT
{"live": [$(game K7QF), ["phones", {"series": "K7QF", "deck": "d1", "claims": []}],
          ["pause", 3], $first, $second],
 "cards": {"22": $card_22}}
SCRIPT
        serve "$work/script.json" || { not_ok "taken back" "the channel did not start"; return; }
        got=$(phone "$page" "print:$holding_22" reload "wait:$cells > 0" "wait:$cells === 0" \
            "print:$note + \" / \" + $dealing" "shot:$shots/taken-back-$order.png" | tail -n 1)
        if [ "$got" = "カードは回収されました。「カードをもらう」で新しいカードをもらえます。 / true" ]; then
            ok "told first of the new $order, a phone whose card was taken back says so and offers 「カードをもらう」"
        else
            not_ok "taken back ($order first)" "the phone shows \"$got\""
        fi
    done
}

# Started again, the program asks whether to go on with the last game: until it does, the phone
# shows its card with no numbers out and none of the answers given in that game.
step_answer_waits_for_its_game() {
    local claim_note='document.getElementById("claimnote").textContent' got
    cat >"$work/script.json" <<SCRIPT
{"live": [["state", {"max": 75, "drawn": [], "prize": null, "cards": "K7QF", "pattern": "line"}],
          ["phones", {"series": "K7QF", "deck": "d1", "claims": [[22, 1, "won", 5]]}],
          ["pause", 3],
          ["state", {"max": 75, "drawn": [[1, "#d04040"], [16, "#d04040"], [37, "#d04040"],
                                          [53, "#d04040"], [68, "#d04040"]],
                     "prize": null, "cards": "K7QF", "pattern": "line"}]],
 "cards": {"22": $card_22}}
SCRIPT
    serve "$work/script.json" || { not_ok "resume" "the channel did not start"; return; }
    got=$(phone "$page" "print:$holding_22" reload "wait:$cells > 0" "print:$claim_note" \
        "shot:$shots/before-resume.png" 'wait:document.querySelectorAll("#card span.on").length === 6' \
        "print:$claim_note" | tail -n 2 | paste -sd '|')
    if [ "$got" = "|当選です！" ]; then
        ok "a phone shows 「当選です！」 only once the game it was won in is back"
    else
        not_ok "resume" "before and after the game came back the phone said \"$got\""
    fi
}

# The opening's BINGO is drawn smaller to fit its disc; the prize shown after it has its own size.
step_prize_after_the_opening() {
    local ball='document.getElementById("ball")' got
    cat >"$work/script.json" <<SCRIPT
{"live": [$(game K7QF), ["ball", {"text": "BINGO", "colour": "#2040c0", "state": "waiting"}],
          ["pause", 2],
          ["ball", {"text": "", "colour": "#2040c0", "state": "playing", "prize": "花束\\n終了！"}]],
 "cards": {}}
SCRIPT
    serve "$work/script.json" || { not_ok "prize" "the channel did not start"; return; }
    got=$(phone "$page" "wait:$ball.textContent === \"BINGO\"" "wait:$ball.textContent.startsWith(\"花束\")" \
        "print:getComputedStyle($ball).fontSize" "shot:$shots/prize-after-opening.png")
    if [ "$got" = 18.4px ]; then
        ok "after the opening's BINGO the prize on the ball has its own size ($got)"
    else
        not_ok "prize" "the prize after the opening is drawn at $got"
    fi
}

# In a game of 75 the board stands as the cards have it, B I N G O each over its fifteen numbers;
# with the host's switch on the room's reach and bingo show under it and follow the channel.
step_board_and_room() {
    local got
    local room='[...document.querySelectorAll("#room span")].map((s) => s.textContent.replace(/\u00a0/g, " ")).join("|")'
    local columns='[...document.querySelectorAll("#board span")].slice(0, 17).map((s) => s.textContent).join(",")'
    cat >"$work/script.json" <<SCRIPT
{"live": [["state", {"max": 75, "drawn": [[8, "#d04040"], [61, "#4040d0"]], "prize": null,
                     "cards": "K7QF", "pattern": "line", "room": {"reach": 23, "bingo": 2},
                     "roomShown": true}],
          ["pause", 3], ["room", {"reach": 20, "bingo": 5}]],
 "cards": {}}
SCRIPT
    serve "$work/script.json" || { not_ok "board and room" "the channel did not start"; return; }
    got=$(phone "$page" 'wait:document.querySelectorAll("#board span").length === 80'         "print:$columns" "print:$room" "shot:$shots/board-room.png"         "wait:$room === \"リーチ 20 枚|ビンゴ 5 枚\"" "print:$room" | paste -sd '/')
    if [ "$got" = "B,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,I/リーチ 23 枚|ビンゴ 2 枚/リーチ 20 枚|ビンゴ 5 枚" ]; then
        ok "at 75 the phone's board stands in B I N G O columns, the room's counts under it follow the channel"
    else
        not_ok "board and room" "the phone shows \"$got\""
    fi
    cat >"$work/script.json" <<SCRIPT
{"live": [["state", {"max": 75, "drawn": [], "prize": null, "cards": "K7QF", "pattern": "line",
                     "room": {"reach": 0, "bingo": 0}, "roomShown": false}]],
 "cards": {}}
SCRIPT
    serve "$work/script.json" || { not_ok "room hidden" "the channel did not start"; return; }
    got=$(phone "$page" 'wait:document.querySelectorAll("#board span").length === 80'         'print:document.getElementById("room").hidden' | tail -n 1)
    if [ "$got" = "True" ]; then
        ok "with the host's switch off the phone shows no counts"
    else
        not_ok "room hidden" "the counts' hidden flag is \"$got\""
    fi
}

main() {
    export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
    shots=${E2E_PAGES_SHOTS:-$work}
    mkdir -p "$shots" && shots=$(realpath "$shots")
    trap 'kill "$channel_pid" 2>/dev/null; finish' EXIT
    for tool in chromium python3; do
        command -v "$tool" >/dev/null || { not_ok "set-up" "$tool is not installed"; return; }
    done
    [ -f "$built" ] || { not_ok "set-up" "no page at $built (build the program first)"; return; }
    step_series_taken_back
    step_answer_waits_for_its_game
    step_prize_after_the_opening
    step_board_and_room
}

main
[ "$failed" -eq 0 ]
