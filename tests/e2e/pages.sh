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
source "$(dirname "$0")/parts/pagechecks.sh"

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

# A screen reader hears the game through the page's live region, each word once: the numbers
# drawn while the phone follows (not the spinning ball's passing ones, nor those out before it
# joined), the prize won, and its own card's reach and bingo. The card is a table of the letters'
# column headers over five rows, a number out heard as 「出た」.
step_heard_game() {
    local colour='"#d04040"' record got
    cat >"$work/script.json" <<SCRIPT
{"live": [["state", {"max": 75, "drawn": [[1, $colour], [16, $colour]], "prize": null,
                     "cards": "K7QF", "pattern": "line"}],
          ["pause", 4],
          ["ball", {"text": "40", "colour": "#e0e000", "state": "spinning"}],
          ["ball", {"text": "55", "colour": "#000070", "state": "spinning"}],
          ["drawn", {"at": 2, "numbers": [[37, $colour]]}],
          ["drawn", {"at": 3, "numbers": [[53, $colour]]}],
          ["change", {"prize": {"name": "ワイン", "left": 2}}],
          ["drawn", {"at": 4, "numbers": [[68, $colour]]}]],
 "cards": {"22": $card_22}}
SCRIPT
    serve "$work/script.json" || { not_ok "heard" "the channel did not start"; return; }
    local record='window.words = []; new MutationObserver((changes) => changes.forEach((change) => change.addedNodes.forEach((node) => window.words.push(node.textContent)))).observe(document.getElementById("spoken"), { childList: true }); "listening"'
    local table='[...document.querySelectorAll("#card tr")].map((row) => [...row.cells].map((cell) => cell.tagName + cell.textContent).join(" ")).join("|")'
    got=$(phone "$page" 'print:localStorage.setItem("korimbo-card", "22")' reload \
        "wait:$cells > 0" "print:$record" 'wait:window.words.length >= 6' 'print:window.words.join("|")' \
        "print:$table" "shot:$shots/heard.png" | tail -n 2)
    local heard=${got%%$'\n'*} rows=${got##*$'\n'}
    if [ "$heard" = "37 番|53 番|リーチです|景品：ワイン|68 番|ビンゴです" ]; then
        ok "a reader hears 「37 番」「53 番」「リーチです」「景品：ワイン」「68 番」「ビンゴです」, each once"
    else
        not_ok "heard" "the live region said \"$heard\""
    fi
    local expected="THB THI THN THG THO|TD8 TD20 TD44 TD54 TD64|TD3 TD21 TD35 TD59 TD63"
    expected+="|TD9 TD29 TDFREE出た TD51 TD65|TD1出た TD16出た TD37出た TD53出た TD68出た"
    expected+="|TD14 TD25 TD34 TD50 TD71"
    if [ "$rows" = "$expected" ]; then
        ok "the card is a table: B I N G O headers over five rows, the numbers out heard as 出た"
    else
        not_ok "card table" "the card reads \"$rows\""
    fi
}

# A phone set to English shows the page in English, the server's reasons worded in it too, the
# card's columns still B I N G O; the page's switch turns it to Japanese, and it stays so.
step_english() {
    local colour='"#d04040"' got
    cat >"$work/script.json" <<SCRIPT
{"live": [["state", {"max": 75, "drawn": [[1, $colour], [16, $colour], [37, $colour], [53, $colour]],
                     "prize": {"name": "Wine", "left": 2}, "cards": "K7QF", "pattern": "line"}],
          ["ball", {"text": "53", "colour": "#e0e000", "state": "playing"}]],
 "cards": {"22": $card_22, "9": {"number": 9, "series": "K7QF", "reason": "not-issued"}}}
SCRIPT
    serve "$work/script.json" || { not_ok "english" "the channel did not start"; return; }
    local texts='[document.documentElement.lang, ...["state", "count", "prize", "deal", "language", "cardnote", "verdict"].map((id) => document.getElementById(id).textContent), ...[...document.querySelectorAll("h2")].map((h) => h.textContent), document.getElementById("cardnumber").placeholder, document.querySelector("#cardform button").textContent, [...document.querySelectorAll("#card th")].map((th) => th.textContent).join("")].join("|")'
    local show_22='document.getElementById("cardnumber").value = "22"; document.getElementById("cardform").requestSubmit()'
    got=$(phone --lang en-US --profile "$work/english" "$page" 'print:localStorage.setItem("korimbo-card", "9")' \
        reload 'wait:document.getElementById("cardnote").textContent !== ""' "print:$texts" \
        "print:$show_22" "wait:$cells > 0" "print:$texts" "shot:$shots/english.png" click:language \
        "print:$texts" reload "wait:$cells > 0" 'print:document.documentElement.lang' | paste -sd '\n')
    local expected
    expected=$(printf '%s\n' None \
        "en|Waiting for the next number|Drawn 4 / 75|Prize: Wine (2 left)|Get a card|日本語|This card was not printed||My card|Numbers drawn (in order)|Board|Card number|Show|" \
        None \
        "en|Waiting for the next number|Drawn 4 / 75|Prize: Wine (2 left)|Get a card|日本語|Card No. 0022|Reach|My card|Numbers drawn (in order)|Board|Card number|Show|BINGO" \
        "ja|次の番号を待っています|出た数 4 / 75|景品：Wine（あと 2 個）|カードをもらう|English|カード No. 0022|リーチ|わたしのカード|出た番号（順番）|ボード|カード番号|表示|BINGO" \
        ja)
    if [ "$(sed 's/\xc2\xa0/ /g' <<<"$got")" = "$expected" ]; then
        ok "in English on a phone set to it (the server's reason too), in Japanese once switched, B I N G O either way"
    else
        not_ok "english" "the page showed: $(paste -sd '#' <<<"$got")"
    fi
}

# The page in each state a guest meets, checked by axe-core for WCAG 2.2 A and AA, and by the
# checks axe has none of: every control 24 × 24 pixels at least, a focus outline on each, and the
# text at 200 % or spaced out with nothing cut off.
states_of_a_game() {
    local c='"#d04040"' row3='[1, "#e0e000"], [16, "#c4a8e0"], [37, "#000070"], [53, "#0e0e0e"], [68, "#70e0e0"]'
    local game='"max": 75, "cards": "K7QF", "pattern": "line"'
    local phones='["phones", {"series": "K7QF", "deck": "d1", "claims": []}]'
    printf '%s\n' \
        "waiting|[[\"state\", {$game, \"drawn\": [], \"prize\": null}], [\"ball\", {\"text\": \"BINGO\", \"colour\": \"#e0e000\", \"state\": \"waiting\"}]]" \
        "playing|[[\"state\", {$game, \"drawn\": [[8, $c], [20, \"#e0e000\"], [44, \"#000070\"]], \"prize\": null}], [\"ball\", {\"text\": \"44\", \"colour\": \"#000070\", \"state\": \"playing\"}]]" \
        "a prize|[[\"state\", {$game, \"drawn\": [[8, $c]], \"prize\": {\"name\": \"ワイン\", \"left\": 2}}], [\"ball\", {\"text\": \"\", \"prize\": \"ワイン\\nあと 2 個\", \"colour\": \"#8c3c00\", \"state\": \"playing\"}]]" \
        "a card|[[\"state\", {$game, \"drawn\": [[1, $c], [16, $c], [37, $c], [53, $c]], \"prize\": null}]]" \
        "a claim|[[\"state\", {$game, \"drawn\": [$row3], \"prize\": null}], $phones]" \
        "a claim answered|[[\"state\", {$game, \"drawn\": [$row3], \"prize\": null}], [\"phones\", {\"series\": \"K7QF\", \"deck\": \"d1\", \"claims\": [[22, 1, \"won\", 5]]}]]" \
        "finished|[[\"state\", {$game, \"drawn\": [$row3], \"prize\": null}], [\"ball\", {\"text\": \"BINGO\", \"colour\": \"#70e0e0\", \"state\": \"finished\"}]]" \
        "an error|[[\"state\", {$game, \"drawn\": [[8, $c]], \"prize\": null}]]" \
        "a card in English|[[\"state\", {$game, \"drawn\": [[1, $c], [16, $c], [37, $c], [53, $c]], \"prize\": {\"name\": \"Wine\", \"left\": 1}}]]"
}

step_every_state_meets_wcag() {
    have_axe || return
    local state live holding ready language got
    while IFS='|' read -r state live; do
        printf '{"live": %s, "cards": {"22": %s, "9": {"number": 9, "series": "K7QF", "reason": "not-issued"}}}' \
            "$live" "$card_22" >"$work/script.json"
        serve "$work/script.json" || { not_ok "wcag" "the channel did not start"; return; }
        holding='localStorage.setItem("korimbo-card", "22")' ready="$cells > 0" language=ja-JP
        case $state in
            waiting | playing) holding='localStorage.clear()' ready='document.getElementById("count").textContent !== "" || document.getElementById("state").textContent === "ゲーム開始前"' ;;
            "a prize") holding='localStorage.clear()' ready='document.getElementById("prize").textContent !== ""' ;;
            "a claim") holding=$holding_22 ready='!document.getElementById("claim").hidden' ;;
            "a claim answered") holding=$holding_22 ready='document.getElementById("claimnote").textContent === "当選です！"' ;;
            "a card in English") language=en-US ;;
            "an error") holding='localStorage.setItem("korimbo-card", "9")' ready='document.getElementById("cardnote").textContent === "このカードは印刷されていません"' ;;
        esac
        got=$(phone --lang "$language" "$page" "print:$holding" reload "wait:$ready" "shot:$shots/wcag-${state// /-}.png" \
            "${page_checks[@]}" 2>&1 | tail -n 5)
        check_state "$state" "$got"
    done < <(states_of_a_game)
}

# A phone that asks for less motion keeps the opening's first step and a spinning ball still; any
# other plays the message and wobbles the ball. The empty ball of a page not yet told anything is
# no step of the opening.
step_less_motion() {
    local ball='document.getElementById("ball")' still moving
    cat >"$work/script.json" <<SCRIPT
{"live": [$(game K7QF), ["ball", {"text": "", "colour": "#2040c0", "state": "waiting",
                                  "opening": "Lets", "period": 100}],
          ["pause", 2], ["ball", {"text": "40", "colour": "#2040c0", "state": "spinning"}]],
 "cards": {}}
SCRIPT
    serve "$work/script.json" || { not_ok "less motion" "the channel did not start"; return; }
    local seen='(window.seen = window.seen || new Set()).add(document.getElementById("ball").textContent).size'
    local watch="print:setInterval(() => $seen, 20) > 0"
    local spin="wait:$ball.textContent === \"40\"" style="print:[...window.seen.add($ball.textContent)].filter(Boolean).join() + \"|\" + getComputedStyle($ball).animationName"
    still=$(phone "$page" still reload "$watch" "$spin" "$style" | tail -n 1)
    moving=$(phone "$page" "$watch" "$spin" "$style" | tail -n 1)
    if [ "$still" = "BINGO,40|none" ] && [ "$moving" = "BINGO,L,e,t,s,40|wobble" ]; then
        ok "asked for less motion, the opening stays at BINGO and the spinning ball keeps still"
    else
        not_ok "less motion" "asked for less the ball showed \"$still\", else \"$moving\""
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
    step_heard_game
    step_less_motion
    step_english
    step_every_state_meets_wcag
}

main
[ "$failed" -eq 0 ]
