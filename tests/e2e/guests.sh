#!/usr/bin/env bash
# Guests follow the real program on their phones: a headless Chromium at phone size opens the
# page from the program under Xvfb, the program draws three numbers, and the page shows them; a
# card number typed shows that card marked. Only 127.0.0.1 is ever asked for anything.
#
#   tests/e2e/guests.sh [korimbo executable]
#
#   E2E_GUESTS_SHOTS=<folder>  also keeps the page's screenshots there
#
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/lib.sh"

code=k7qfmn


step_page() {
    printf '[guests]\non=true\nport=%s\ncode=%s\n[cards]\nseries=K7QF\n' "$port" "$code" \
        >"$folder/korimbo.ini"
    if ! start_program; then
        not_ok "start the program" "no visible window named Korimbo within 60 s"
        return 1
    fi
    page="http://127.0.0.1:$port/$code/"
    if wait_for 20 eval '[ "$(answers "$page")" = 200 ]'; then
        ok "the program serves the guests' page at $page"
    else
        not_ok "page" "no page at $page within 20 s"
        return 1
    fi
    local wrong traversal
    wrong=$(answers "http://127.0.0.1:$port/zzzzzz/")
    traversal=$(answers --path-as-is "http://127.0.0.1:$port/$code/../def.txt")
    if [ "$wrong" = 404 ] && [ "$traversal" = 404 ]; then
        ok "a wrong access code and a path out of the page get 404"
    else
        not_ok "refusals" "wrong code answered $wrong, /../def.txt answered $traversal"
    fi
}

# The numbers the live channel told, comma-separated: its whole state and the changes after it.
drawn_on_channel() {
    curl -s -N --max-time 2 "${page}live" | python3 -c '
import json, sys
event, drawn = None, []
for line in sys.stdin:
    line = line.rstrip("\n")
    if line.startswith("event: "):
        event = line[7:]
    elif line.startswith("data: "):
        data = json.loads(line[6:])
        if event == "state":
            drawn = data["drawn"]
        elif event == "undo":
            drawn = drawn[:data["count"]]
        elif event == "drawn":
            drawn = drawn[:data["at"]] + data["numbers"]
print(",".join(str(n) for n, _ in drawn))'
}

# Before the first number the ball says BINGO, inside its disc on the narrowest phone.
step_opening_fits() {
    local ball='document.getElementById("ball")' fits
    fits="(() => { const text = document.createRange(); text.selectNodeContents($ball);
        const word = text.getBoundingClientRect(), disc = $ball.getBoundingClientRect();
        return word.left >= disc.left && word.right <= disc.right; })()"
    if [ "$(phone "$page" width:320 "wait:$ball.textContent === \"BINGO\"" "print:$fits" \
        "shot:$shots/page-opening.png")" = True ]; then
        ok "before the first number the ball's BINGO fits its disc on a phone 320 px wide"
    else
        not_ok "opening" "BINGO on the ball is wider than its disc"
    fi
}

step_draws_reach_the_phone() {
    wait_for 20 board_settled || { not_ok "draws" "the board did not hold still"; return 1; }
    local k
    for k in 0 1 2; do
        draw_number "$k" "draws" || return 1
    done
    numbers=$(drawn_on_channel)
    local chips='[...document.querySelectorAll("#order .chip")].map((c) => c.textContent).join()'
    if [ "$(tr ',' '\n' <<<"$numbers" | grep -c .)" -eq 3 ] &&
        phone "$page" "wait:$chips === \"$numbers\"" "shot:$shots/page-drawn.png" >/dev/null; then
        ok "the phone shows the three numbers drawn ($numbers) in order"
    else
        not_ok "draws on the phone" "the channel told \"$numbers\"; the page did not show them"
    fi
}

# Of the first twenty cards, the one with the most of the drawn numbers, and how many cells of it
# are marked (FREE and the drawn numbers): "card marked".
best_card() {
    local n
    for n in $(seq 1 20); do
        curl -s --max-time 5 "${page}card/$n"
        echo
    done | python3 -c '
import json, sys
drawn = {int(n) for n in sys.argv[1].split(",")}
cards = [json.loads(line) for line in sys.stdin if line.strip()]
marked = lambda card: sum(1 for row in card["cells"] for n in row if n == 0 or n in drawn)
best = max(cards, key=marked)
print(best["number"], marked(best))' "$numbers"
}

step_card() {
    local card marked
    read -r card marked < <(best_card)
    if [ -z "$card" ]; then
        not_ok "card" "the program gave no cards of the series K7QF"
        return 1
    fi
    local shown='document.querySelectorAll("#card span.on").length'
    local number
    number=$(printf 'カード No. %04d' "$card")
    if phone "$page" "wait:document.querySelectorAll(\"#order .chip\").length === 3" \
        focus:cardnumber "type:$card" \
        "wait:document.getElementById(\"cardnote\").textContent === \"$number\"" \
        "wait:$shown === $marked" "shot:$shots/page-card.png" >/dev/null; then
        ok "card $card typed on the phone shows it with its $marked marked cells (FREE and drawn)"
    else
        not_ok "card" "card $card did not show with $marked marked cells"
        return 1
    fi
    step_same_verdict "$card"
}

# The page's verdict and marks agree with the program's own card check.
step_same_verdict() {
    mkdir -p "$work/cli" && cp "$program" "$work/cli/korimbo"
    local checked verdict expected=""
    checked=$(cd "$work/cli" && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
        timeout 60 ./korimbo --check-card "$1" --series K7QF --drawn "$numbers" 2>/dev/null)
    grep -q '^ビンゴ！' <<<"$checked" && expected="ビンゴ！"
    [ -z "$expected" ] && grep -q '^リーチ' <<<"$checked" && expected="リーチ"
    verdict=$(phone "$page#$1" 'wait:document.querySelectorAll("#card span.on").length > 0' \
        'print:document.getElementById("verdict").textContent + "|" + document.querySelectorAll("#card span.on").length')
    local brackets
    brackets=$(grep -o '\[' <<<"$checked" | wc -l)
    # The page adds how many lines are at リーチ: "リーチ（2 本）".
    local said=${verdict%%|*}
    if [ "${said%%（*}" = "$expected" ] && [ "${verdict##*|}" = "$brackets" ]; then
        ok "the page's marks and verdict agree with korimbo --check-card ($brackets marked)"
        return
    fi
    not_ok "verdict" "the page says \"$verdict\", korimbo --check-card marks $brackets: $checked"
}

# A saved game of card 1's line (41 39 38 43, and 5 off the card), in colours chosen for the
# page's rims: black, dark blue, yellow, red and a near black.
saved_line() {
    printf '%s\n' 'Korimbo ゲーム記録' '最大 75' '番号 41 0 0 0 2026-12-18T19:00:00' \
        '番号 39 0 0 112 2026-12-18T19:00:10' '番号 38 224 224 0 2026-12-18T19:00:20' \
        '番号 43 224 28 28 2026-12-18T19:00:30' '番号 5 28 28 28 2026-12-18T19:00:40' \
        >"$folder/game.txt"
}

# Each chip's number, "rim" or "plain", comma-separated.
rims='[...document.querySelectorAll("#order .chip")].map((c) => c.textContent + (getComputedStyle(c).boxShadow === "none" ? " plain" : " rim")).join()'
# The background of the line's cells, and of a cell only marked, once the card shows.
fills='(() => { const bg = (e) => getComputedStyle(e).backgroundColor; const marked = document.createElement("span"); marked.className = "on"; document.getElementById("card").append(marked); const on = bg(marked); marked.remove(); return [...new Set([...document.querySelectorAll("#card span.line")].map(bg))].join("/") + "|" + on; })()'

# The phone after a saved game with a bingo on card 1: dark discs have a light rim, the line is
# filled; after a prize draw the ball shows the prize.
step_rims_line_and_prize() {
    stop_program
    saved_line
    rm -f "$folder/game-previous.txt"
    start_program || { not_ok "saved game" "no window named Korimbo within 60 s"; return 1; }
    answer_question Return || { not_ok "saved game" "no question about the saved game"; return 1; }
    wait_for 20 board_settled
    local seen
    seen=$(phone "$page#1" 'wait:document.querySelectorAll("#order .chip").length === 5' \
        'wait:document.getElementById("verdict").textContent === "ビンゴ！"' \
        "print:$rims" "print:$fills" "shot:$shots/page-bingo.png")
    local chips=${seen%%$'\n'*} line=${seen#*$'\n'}
    if [ "$chips" = "41 rim,39 rim,38 plain,43 plain,5 rim" ]; then
        ok "black and dark discs have a light rim on the phone, the others none ($chips)"
    else
        not_ok "rims" "the chips showed \"$chips\""
    fi
    local filled=${line%%|*} marked=${line##*|}
    if [ -n "$filled" ] && [ "${filled//[^\/]/}" = "" ] && [ "$filled" != "$marked" ] &&
        [ "$filled" != "rgb(42, 45, 52)" ]; then
        ok "card 1's bingo line is filled ($filled), apart from a cell only marked ($marked)"
    else
        not_ok "line" "the line's cells are \"$filled\", a cell only marked \"$marked\""
    fi
    press_key space
    if phone "$page" 'wait:/(あと [0-9]+ 個|終了！)$/.test(document.getElementById("ball").textContent)' \
        "shot:$shots/page-prize.png" >"$work/prize.txt"; then
        ok "after a prize draw the phone's ball shows the prize"
    else
        not_ok "prize" "the phone's ball did not show the prize within 20 s of the draw"
    fi
}

main() {
    shots=${E2E_GUESTS_SHOTS:-$work}
    mkdir -p "$shots" && shots=$(realpath "$shots")
    e2e_setup || return
    for tool in chromium python3 curl; do
        command -v "$tool" >/dev/null || { not_ok "set-up" "$tool is not installed"; return; }
    done
    choose_port || { not_ok "set-up" "no free port on the loopback"; return; }
    step_page || return
    step_opening_fits
    step_draws_reach_the_phone && step_card
    step_rims_line_and_prize
    stop_program
}

main
[ "$failed" -eq 0 ]
