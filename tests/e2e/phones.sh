#!/usr/bin/env bash
# Guests play on their phones with the real program: two headless Chromiums at phone size, each a
# guest of its own loopback address (127.0.0.2 and 127.0.0.3), are dealt distinct cards that a
# reload keeps; the program is killed and started again and the cards are still theirs; the draw
# brings each a bingo, each claims it, the claims show on the host's list in order and survive a
# second kill; 当選にする reaches the first phone and record.csv, 却下 the second, which may claim
# again after the next number.
#
#   tests/e2e/phones.sh [korimbo executable]
#
#   E2E_PHONES_SHOTS=<folder>  also keeps the screenshots there
#
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/lib.sh"

code=k7qfmn
# phone_a and phone_b keep their profiles, as phones keep their storage.
phone_a() { phone --profile "$work/phone-a" --from 127.0.0.2 "$page" "$@"; }
phone_b() { phone --profile "$work/phone-b" --from 127.0.0.3 "$page" "$@"; }
note='document.getElementById("cardnote").textContent'
claim_note='document.getElementById("claimnote").textContent'
claim_shown='!document.getElementById("claim").hidden'


page_up() { [ "$(curl -s -o /dev/null -w '%{http_code}' --max-time 5 "$page")" = 200 ]; }

start_and_wait() {
    start_program || return 1
    [ "$1" = resume ] && { answer_question Return || return 1; }
    wait_for 20 page_up
}

kill_program() {
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null
    app_pid=""
}

card_of() { grep -o '^カード No\. [0-9]*' <<<"$1" | grep -o '[0-9]*$' | sed 's/^0*//'; }

step_deal() {
    printf '[guests]\non=true\nport=%s\ncode=%s\n[cards]\nseries=K7QF\nprinted\\K7QF=20\n' \
        "$port" "$code" >"$folder/korimbo.ini"
    page="http://127.0.0.1:$port/$code/"
    start_and_wait fresh || { not_ok "start" "no page at $page"; return 1; }
    local got_a got_b
    got_a=$(phone_a 'wait:!document.getElementById("deal").hidden' "shot:$work/a-before.png" \
        click:deal 'wait:document.querySelectorAll("#card span.on").length === 1' \
        "print:$note" "shot:$work/a-dealt.png")
    got_b=$(phone_b 'wait:!document.getElementById("deal").hidden' click:deal \
        'wait:document.querySelectorAll("#card span.on").length === 1' "print:$note" \
        "shot:$work/b-dealt.png")
    keep "$work/a-before.png" && keep "$work/a-dealt.png" && keep "$work/b-dealt.png"
    card_a=$(card_of "$got_a") card_b=$(card_of "$got_b")
    if [ "$card_a" = 21 ] && [ "$card_b" = 22 ]; then
        ok "two phones are dealt distinct cards after the 20 printed: No. 21 and No. 22"
    else
        not_ok "deal" "phone A got \"$got_a\", phone B \"$got_b\""
        return 1
    fi
    local again
    again=$(phone_a "wait:$note.startsWith(\"カード No. 0021\")" reload \
        "wait:$note.startsWith(\"カード No. 0021\")" 'print:document.getElementById("deal").hidden')
    if [ "$again" = True ]; then
        ok "phone A opened again and reloaded still shows its card No. 21, with no 「カードをもらう」"
    else
        not_ok "reload" "phone A did not show its card again ($again)"
    fi
    local refused
    refused=$(curl -s --max-time 5 --interface 127.0.0.2 -H 'Content-Type: application/json' \
        -d '{}' "${page}deal" -o /dev/null -w '%{http_code}')
    refused+=$(curl -s --max-time 5 --interface 127.0.0.2 -H 'Content-Type: application/json' \
        -d '{}' "${page}deal" -o /dev/null -w ' %{http_code}')
    refused+=$(curl -s --max-time 5 --interface 127.0.0.2 -H 'Content-Type: application/json' \
        -d '{}' "${page}deal" -o /dev/null -w ' %{http_code}')
    if [ "$refused" = "200 200 429" ]; then
        ok "one address is dealt three cards at most (then 429)"
    else
        not_ok "dealing limit" "three more deals from phone A's address answered $refused"
    fi
}

# The numbers to resume with: all but a few of each card, so that no line is full yet and every
# number left gives one of the two phones a bingo.
numbers_for_a_bingo() {
    { curl -s --max-time 5 "${page}card/$card_a"; echo; curl -s --max-time 5 "${page}card/$card_b"; echo; } |
        python3 -c '
import itertools, json, sys
a, b = (json.loads(line)["cells"] for line in sys.stdin if line.strip())
lines = [[(r, c) for c in range(5)] for r in range(5)] + [[(r, c) for r in range(5)] for c in range(5)]
lines += [[(i, i) for i in range(5)], [(i, 4 - i) for i in range(5)]]
def bingo(card, out):
    return any(all(card[r][c] == 0 or card[r][c] in out for r, c in line) for line in lines)
def spots(p):
    return {(r, p[r]) for r in range(5) if (r, p[r]) != (2, 2)}
hits = [p for p in itertools.permutations(range(5)) if p[2] != 2 and p[0] != 0 and
        any(p[i] == i for i in range(5)) and any(p[i] == 4 - i for i in range(5))]
for pa, pb in itertools.product(hits, hits):
    left = {a[r][c] for r, c in spots(pa)} | {b[r][c] for r, c in spots(pb)}
    out = set(range(1, 76)) - left
    if not bingo(a, out) and not bingo(b, out) and all(bingo(a, out | {n}) or bingo(b, out | {n}) for n in left):
        marked = lambda card: sum(1 for row in card for n in row if n == 0 or n in out)
        print(" ".join(map(str, sorted(out))))
        print(marked(a), marked(b), len(left))
        break'
}

write_game() {
    {
        printf 'Korimbo ゲーム記録\n最大 75\nゲーム 1\n'
        local n
        for n in $1; do printf '番号 %s 40 90 200 -\n' "$n"; done
    } >"$folder/game.txt"
}

step_kill_keeps_the_cards() {
    drawn="" marked_a="" marked_b="" left=""
    { read -r drawn; read -r marked_a marked_b left; } < <(numbers_for_a_bingo)
    [ -n "$drawn" ] || { not_ok "resume" "no set of numbers gives both cards a bingo"; return 1; }
    cp "$folder/cards-dealt.txt" "$work/dealt-before.txt"
    kill_program
    write_game "$drawn"
    start_and_wait resume || { not_ok "resume" "the program did not come back"; return 1; }
    local a b
    a=$(phone_a "wait:document.querySelectorAll(\"#card span.on\").length === $marked_a" \
        "print:$note" "shot:$work/a-resumed.png")
    b=$(phone_b "wait:document.querySelectorAll(\"#card span.on\").length === $marked_b" \
        "print:$note")
    keep "$work/a-resumed.png"
    if cmp -s "$folder/cards-dealt.txt" "$work/dealt-before.txt" && [ "$(card_of "$a")" = 21 ] &&
        [ "$(card_of "$b")" = 22 ]; then
        ok "after a kill and a restart each phone still holds its card, marked with the $(wc -w <<<"$drawn") numbers out"
    else
        not_ok "kill" "after the restart phone A shows \"$a\", phone B \"$b\""
        return 1
    fi
}

drawn_count() { grep -c '^番号 ' "$folder/game.txt"; }

# Draws until both cards have a bingo; each number left gives one of them one.
step_draw_to_bingo() {
    local before
    for _ in $(seq 1 "$left"); do
        bingo_a=$(phone_a 'wait:document.querySelectorAll("#card span.on").length > 0' \
            "print:$claim_shown")
        bingo_b=$(phone_b 'wait:document.querySelectorAll("#card span.on").length > 0' \
            "print:$claim_shown")
        [ "$bingo_a" = True ] && [ "$bingo_b" = True ] && break
        before=$(drawn_count)
        press_key Return
        wait_for 30 eval '[ "$(drawn_count)" -gt "$before" ]' ||
            { not_ok "draw" "no number settled within 30 s"; return 1; }
        sleep 1
    done
    if [ "$bingo_a" = True ] && [ "$bingo_b" = True ]; then
        ok "the draw gives both cards a bingo and each phone shows 「ビンゴ！を申告する」"
    else
        not_ok "bingo" "phone A shows the claim button: $bingo_a, phone B: $bingo_b"
        return 1
    fi
}

step_claims() {
    local a b
    a=$(phone_a "wait:$claim_shown" "shot:$work/a-bingo.png" click:claim \
        "wait:$claim_note === \"申告しました（1 番目）\"" "print:$claim_note" \
        "shot:$work/a-claimed.png")
    b=$(phone_b "wait:$claim_shown" click:claim \
        "wait:$claim_note === \"申告しました（2 番目）\"" "print:$claim_note" \
        "shot:$work/b-claimed.png")
    keep "$work/a-bingo.png" && keep "$work/a-claimed.png" && keep "$work/b-claimed.png"
    local listed
    listed=$(grep '^claim ' "$folder/cards-dealt.txt" | cut -d' ' -f2,3,6 | paste -sd,)
    if [ "$listed" = "1 21 open,2 22 open" ]; then
        ok "phone A's claim is 1 番目, phone B's 2 番目, both kept in cards-dealt.txt in order"
    else
        not_ok "claims" "phone A says \"$a\", phone B \"$b\"; kept: $listed"
        return 1
    fi
    wait_for 10 eval 'shot "$work/host-claims.png"' && keep "$work/host-claims.png"
}

claims_window() { xdotool search --onlyvisible --name '^申告一覧$' 2>/dev/null | head -n 1; }

# click_in_claims <x> <y>: a click in the claims window, from its top left corner.
click_in_claims() {
    eval "$(xdotool getwindowgeometry --shell "$claims")"
    xdotool mousemove "$((X + $1))" "$((Y + $2))" click 1
}

step_host_list_survives_a_kill() {
    cp "$folder/cards-dealt.txt" "$work/dealt-claimed.txt"
    kill_program
    start_and_wait resume || { not_ok "second kill" "the program did not come back"; return 1; }
    press_key F11
    sleep 2
    shot "$work/host-fullscreen.png" && keep "$work/host-fullscreen.png"
    press_key F11
    sleep 2
    press_key ctrl+l
    wait_for 10 eval '[ -n "$(claims_window)" ]' || { not_ok "list" "Ctrl+L opened no 申告一覧"; return 1; }
    claims=$(claims_window)
    sleep 1
    shot "$work/host-list.png" && keep "$work/host-list.png"
    local a
    a=$(phone_a "wait:$claim_note === \"申告しました（1 番目）\"" "print:$claim_note")
    if cmp -s "$folder/cards-dealt.txt" "$work/dealt-claimed.txt" && [ -n "$a" ]; then
        ok "after a second kill the open claims are still listed and phone A still reads \"$a\""
    else
        not_ok "second kill" "the claims changed or phone A shows \"$a\""
    fi
}

step_answers() {
    # The first row is selected; 当選にする and 却下 end the last but one row of buttons.
    eval "$(xdotool getwindowgeometry --shell "$claims")"
    local win_x=$((WIDTH - 137)) refuse_x=$((WIDTH - 51)) buttons_y=$((HEIGHT - 57))
    click_in_claims "$win_x" "$buttons_y"
    local a
    a=$(phone_a 'wait:document.getElementById("claimnote").textContent === "当選です！"' \
        "print:$claim_note" "shot:$work/a-won.png")
    keep "$work/a-won.png"
    if grep -q '^claim 1 21 .* won$' "$folder/cards-dealt.txt" && [ "$a" = "当選です！" ]; then
        ok "当選にする reaches phone A: 「当選です！」"
    else
        not_ok "当選にする" "phone A shows \"$a\"; $(grep '^claim ' "$folder/cards-dealt.txt" | paste -sd,)"
        return 1
    fi
    press_key space
    wait_for 20 eval 'grep -q "No. 0021（シリーズ K7QF）" "$folder/record.csv" 2>/dev/null'
    if grep -q '"No. 0021（シリーズ K7QF）"' "$folder/record.csv" 2>/dev/null; then
        ok "the next prize draw records card No. 0021 in record.csv"
    else
        not_ok "record.csv" "no row names No. 0021: $(tail -n 1 "$folder/record.csv" 2>/dev/null)"
    fi
    # The second row, then 却下.
    press_key ctrl+l
    sleep 1
    click_in_claims 60 61
    click_in_claims "$refuse_x" "$buttons_y"
    local b
    b=$(phone_b "wait:$claim_note === \"確認できませんでした\"" "print:$claim_note" \
        "shot:$work/b-refused.png")
    keep "$work/b-refused.png"
    shot "$work/host-answered.png" && keep "$work/host-answered.png"
    if [ "$b" = "確認できませんでした" ]; then
        ok "却下 reaches phone B: 「確認できませんでした」"
    else
        not_ok "却下" "phone B shows \"$b\""
    fi
}

# A refused card may claim again once the next number is out; until then its button says so.
step_claim_again() {
    local button='document.getElementById("claim")' waiting again before
    waiting=$(phone_b "wait:$claim_shown && $button.disabled" "print:$button.textContent" \
        "shot:$work/b-waiting.png")
    keep "$work/b-waiting.png"
    before=$(drawn_count)
    press_key Return
    wait_for 30 eval '[ "$(drawn_count)" -gt "$before" ]' ||
        { not_ok "claim again" "no number settled within 30 s"; return 1; }
    again=$(phone_b "wait:$claim_shown && !$button.disabled" click:claim \
        "wait:$claim_note.startsWith(\"申告しました\")" "print:$claim_note")
    if [ "$waiting" = "次の番号が出たら、もう一度申告できます" ] && [ -n "$again" ]; then
        ok "after 却下 phone B's button waits for the next number (「$waiting」), then claims again: 「$again」"
    else
        not_ok "claim again" "phone B's button said \"$waiting\", then \"$again\""
    fi
}

main() {
    E2E_SHOTS=${E2E_PHONES_SHOTS:+$(realpath -m "$E2E_PHONES_SHOTS")}
    e2e_setup || return
    for tool in chromium python3 curl; do
        command -v "$tool" >/dev/null || { not_ok "set-up" "$tool is not installed"; return; }
    done
    choose_port || { not_ok "set-up" "no free port on the loopback"; return; }
    step_deal && step_kill_keeps_the_cards && step_draw_to_bingo && step_claims &&
        step_host_list_survives_a_kill && step_answers && step_claim_again
    stop_program
}

main
[ "$failed" -eq 0 ]
