#!/usr/bin/env bash
# Bingo cards on the real program: printed and checked from the command line without a window,
# and checked in the game with Ctrl+K after a few draws; a card never
# printed refused, a bingo on each pattern of play, and record.csv of two games read back by
# Python's csv module.
#
#   tests/e2e/cards.sh [korimbo executable]     E2E_SHOTS=<folder> keeps the page and the windows
set -uo pipefail
source "$(dirname "$0")/lib.sh"


# card <arguments...>: runs a card job of the program in its folder, without any display.
card() {
    (cd "$folder" && env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 ./korimbo "$@" \
        >"$work/out.txt" 2>"$work/err.txt")
}

step_print() {
    if ! card --print-cards 8 "$work/cards.pdf" --series k7qf; then
        not_ok "print" "exit $? ($(cat "$work/err.txt"))"
        return
    fi
    local words
    words=$(pdftotext -raw "$work/cards.pdf" - | tr -s ' \n' '  ')
    if [[ $words == *"No. 0001 シリーズ K7QF B I N G O 8 18 41 59 74 7 24 39 50 66 2 17 FREE"* &&
        $words == *"No. 0008 シリーズ K7QF"* && $(pdfinfo "$work/cards.pdf") == *"Pages:"*" 2"* ]]; then
        ok "--print-cards writes two pages of eight cards, card 1 as dealt"
    else
        not_ok "print" "the PDF reads: ${words:0:200}"
    fi
    pdftoppm -r 60 -f 1 -l 1 -png -singlefile "$work/cards.pdf" "$work/page" &&
        keep "$work/page.png" cards-page.png
}

step_check() {
    card --check-card 1 --series K7QF --drawn 41,39,38,43,8,1
    if [ "$(sed -n 8p "$work/out.txt")" = "ビンゴ！ 縦 N ― 4 番目の抽選でビンゴ（いまは 6 個抽選済み）" ] &&
        grep -q '\[FREE\]' "$work/out.txt"; then
        ok "--check-card prints the card, its marks and its bingo"
    else
        not_ok "check" "$(cat "$work/out.txt" "$work/err.txt")"
    fi
}

step_refusals() {
    local arguments status
    for arguments in "--print-cards 0 $work/x.pdf" "--print-cards 3 $work/x.pdf --series K-7" \
        "--check-card 10000 --series K7QF --drawn 1" "--check-card 1 --series K7QF --drawn 1,80"; do
        # shellcheck disable=SC2086
        card $arguments
        status=$?
        if [ "$status" -ne 2 ] || [ "$(wc -l <"$work/err.txt")" -ne 1 ] || [ -e "$work/x.pdf" ]; then
            not_ok "bad arguments" "$arguments: exit $status, $(cat "$work/err.txt")"
            return
        fi
    done
    card --print-cards 3 "$folder/def.txt/x.pdf"
    status=$?
    if [ "$status" -ne 1 ] || [ "$(wc -l <"$work/err.txt")" -ne 1 ]; then
        not_ok "unwritable" "exit $status, $(cat "$work/err.txt")"
        return
    fi
    ok "bad arguments give one line and exit 2; a PDF that cannot be written exits 1"
}

check_window() { xdotool search --onlyvisible --name '^カードを確認$' 2>/dev/null | head -n 1; }

# The card in the check window: its dark B I N G O band and the orange marks of drawn numbers.
marked() {
    convert "$1" -fuzz 8% -fill white +opaque 'rgb(236,96,48)' -fill black -opaque \
        'rgb(236,96,48)' -negate -format '%[fx:mean]' info: | awk '{ exit !($1 > 0.002) }'
}

card_shown() {
    import -window "$(check_window)" "$work/check.png" 2>/dev/null || return 1
    marked "$work/check.png"
}

step_check_window() {
    start_program || { not_ok "start" "no window named Korimbo within 60 s"; return; }
    wait_for 20 board_settled || { not_ok "start" "the board did not hold still"; return; }
    local k
    for k in $(seq 0 11); do draw_number "$k" "draws before the check" || return; done
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key ctrl+k
    if ! wait_for 10 test -n "$(check_window)"; then
        not_ok "Ctrl+K" "no window カードを確認 within 10 s"
        return
    fi
    xdotool windowfocus "$(check_window)" 2>/dev/null
    xdotool type --delay 50 1
    xdotool key Return
    if wait_for 10 card_shown; then
        keep "$work/check.png" check-window.png
        ok "Ctrl+K, 1, Enter shows card 1 with its drawn numbers marked"
    else
        not_ok "check window" "no marked card in the window within 10 s"
    fi
}

# The folder's settings: the series K7QF with eight cards printed, and the pattern of play.
cards_ini() {
    printf '[cards]\nseries=K7QF\nprinted\\K7QF=8\npattern=%s\n' "$1" >"$folder/korimbo.ini"
}

# A saved game of the numbers given, as the journal writes it, to be resumed at start.
saved_game() {
    {
        printf 'Korimbo ゲーム記録\n最大 75\n'
        local number
        for number in "$@"; do printf '番号 %s 200 40 40 2026-12-18T19:00:00\n' "$number"; done
    } >"$folder/game.txt"
}

# Starts the program on the saved game (Enter answers 続ける) and opens the check window.
resume_and_check() {
    rm -f "$folder/game-previous.txt"
    start_program || { not_ok "$1" "no window named Korimbo within 60 s"; return 1; }
    answer_question Return || { not_ok "$1" "no question about the saved game"; return 1; }
    wait_for 20 board_settled
    press_key ctrl+k
    wait_for 10 eval 'test -n "$(check_window)"' || { not_ok "$1" "no window カードを確認"; return 1; }
}

type_card() {
    xdotool windowfocus "$(check_window)" 2>/dev/null
    xdotool key ctrl+a
    xdotool type --delay 50 "$1"
    xdotool key Return
}

has_colour() {
    convert "$1" -fuzz 6% -fill white +opaque "$2" -fill black -opaque "$2" -negate \
        -format '%[fx:mean]' info: | awk '{ exit !($1 > 0.0005) }'
}

check_shot() { import -window "$(check_window)" "$work/check.png" 2>/dev/null; }
refused_shown() { check_shot && has_colour "$work/check.png" 'rgb(200,20,40)' && ! marked "$work/check.png"; }
lit_shown() { check_shot && has_colour "$work/check.png" 'rgb(255,226,90)'; }

step_refuse_unprinted() {
    cards_ini line
    saved_game 41 39 38 43 5
    resume_and_check "unprinted" || return
    type_card 9
    if wait_for 10 refused_shown; then
        keep "$work/check.png" check-unprinted.png
        ok "card 9 of eight printed is refused in the check window, with no card shown"
    else
        not_ok "unprinted" "the check window did not refuse card 9 within 10 s"
    fi
    type_card 8
    if wait_for 10 card_shown; then
        ok "card 8 of eight printed shows"
    else
        not_ok "unprinted" "card 8 did not show"
    fi
    stop_program
}

# Card 1 of K7QF has a bingo on the pattern and no more: its lit cells show in the window.
step_pattern() {
    local pattern=$1
    shift
    cards_ini "$pattern"
    saved_game "$@"
    resume_and_check "pattern $pattern" || return
    type_card 1
    if wait_for 10 lit_shown; then
        keep "$work/check.png" "check-$pattern.png"
        ok "pattern $pattern: card 1 shows its bingo lit"
    else
        not_ok "pattern $pattern" "no lit bingo within 10 s"
    fi
    stop_program
}

step_patterns() {
    step_pattern line 41 39 38 43 5
    step_pattern two-lines 41 39 38 43 2 17 48 73 5
    step_pattern corners 8 74 10 72 5
    step_pattern x 8 24 58 72 74 50 25 10 5
    step_pattern whole 8 18 41 59 74 7 24 39 50 66 2 17 48 73 13 25 38 58 63 10 20 43 49 72 5
}

prize_settled() { [ -f "$folder/record.csv" ] && [ "$(grep -c . "$folder/record.csv")" -ge "$1" ]; }

prize_draw() {
    press_key space
    wait_for 30 prize_settled "$1"
}

# Two games: card 1 confirmed with a bingo, then a prize; then 新しいゲーム, a number and a prize
# with no card confirmed. Python's csv module reads both rows back.
step_record() {
    cards_ini line
    saved_game 41 39 38 43 5
    rm -f "$folder/record.csv"
    resume_and_check "record" || return
    type_card 1
    wait_for 10 lit_shown || { not_ok "record" "card 1 showed no bingo"; return; }
    prize_draw 2 || { not_ok "record" "no prize recorded in game 1"; return; }
    quit_by_keys "record" || return
    start_program || { not_ok "record" "the program did not start again"; return; }
    answer_question Escape || { not_ok "record" "no question to answer 新しいゲーム"; return; }
    wait_for 20 board_settled
    draw_number 0 "record" || return
    prize_draw 3 || { not_ok "record" "no prize recorded in game 2"; return; }
    quit_by_keys "record" || return
    keep "$folder/record.csv" record.csv
    local read
    read=$(python3 - "$folder/record.csv" <<'PY'
import csv, re, sys
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f))
assert rows[0] == ["時刻", "景品", "残り", "抽選済み", "カード", "ゲーム"], rows[0]
assert len(rows) == 3, rows
for row in rows[1:]:
    assert len(row) == 6 and re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", row[0]), row
assert [row[4:] for row in rows[1:]] == [["No. 0001（シリーズ K7QF）", "1"], ["", "2"]], rows
for row in rows:
    print(" | ".join(row))
PY
    )
    if [ $? -eq 0 ]; then
        printf '%s\n' "$read" >"$work/record-read.txt"
        keep "$work/record-read.txt" record-read.txt
        ok "record.csv of two games reads back in Python's csv: the card of game 1, none in game 2"
    else
        not_ok "record" "$read $(cat "$folder/record.csv")"
    fi
}

# Root writes into a read-only folder all the same, so the job runs as nobody there.
step_read_only_print() {
    local locked out
    locked=$(mktemp -d "${TMPDIR:-/tmp}/korimbo-ro.XXXXXX")
    out=$(mktemp -d "${TMPDIR:-/tmp}/korimbo-out.XXXXXX")
    chmod 755 "$locked" && chmod 777 "$out"
    cp "$folder/korimbo" "$locked/" && cp "$folder/def.txt" "$locked/"
    printf '[cards]\nseries=K7QF\nprinted\\K7QF=8\n' >"$locked/korimbo.ini"
    chmod 555 "$locked"
    local as=()
    [ "$(id -u)" -eq 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    local status1 status2 lines
    (cd "$locked" && env -u DISPLAY HOME="$out" XDG_RUNTIME_DIR="$out" ASAN_OPTIONS=detect_leaks=0 "${as[@]}" \
        ./korimbo --print-cards 20 "$out/a.pdf" >"$out/out.txt" 2>"$out/err.txt")
    status1=$?
    lines=$(wc -l <"$out/err.txt")
    (cd "$locked" && env -u DISPLAY HOME="$out" XDG_RUNTIME_DIR="$out" ASAN_OPTIONS=detect_leaks=0 "${as[@]}" \
        ./korimbo --print-cards 20 "$out/b.pdf" --series K7QF >"$out/out2.txt" 2>"$out/err2.txt")
    status2=$?
    if [ "$status1" -eq 1 ] && [ "$lines" -eq 1 ] && [ ! -e "$out/a.pdf" ] &&
        [ "$status2" -eq 0 ] && [ -s "$out/b.pdf" ] && grep -q '記録できませんでした' "$out/err2.txt"; then
        ok "in a read-only folder a print that cannot be recorded exits 1, unless --series is given"
    else
        not_ok "read-only folder" "exit $status1 ($(cat "$out/err.txt")), with --series exit $status2 ($(cat "$out/err2.txt"))"
    fi
    chmod 755 "$locked"
    rm -rf "$locked" "$out"
}

step_series_in_use() {
    cards_ini line
    card --check-card 1 --drawn 41,39,38,43
    local first
    first=$(head -n 1 "$work/out.txt")
    card --check-card 9 --drawn 41,39,38,43
    local status=$?
    if [ "$first" = "No. 0001  シリーズ K7QF（使っているシリーズ）" ] && [ "$status" -eq 1 ] &&
        grep -q '^このカードは印刷されていません' "$work/out.txt"; then
        ok "--check-card without --series names the series in use and refuses a card not printed"
    else
        not_ok "series in use" "first line \"$first\", card 9: exit $status, $(cat "$work/out.txt")"
    fi
    rm -f "$folder/korimbo.ini"
    card --check-card 1 --drawn 41
    status=$?
    if [ "$status" -eq 2 ] && [ "$(wc -l <"$work/err.txt")" -eq 1 ]; then
        ok "with no series in use and no --series, --check-card exits 2 with one line"
    else
        not_ok "no series" "exit $status, $(cat "$work/err.txt")"
    fi
}

# The guests' phone: a card not printed is refused, a printed one shows its corners bingo.
step_phone() {
    command -v chromium >/dev/null || { not_ok "phone" "chromium is not installed"; return; }
    choose_port || { not_ok "phone" "no free port on the loopback"; return; }
    cards_ini corners
    printf '[guests]\non=true\nport=%s\ncode=k7qfmn\n' "$port" >>"$folder/korimbo.ini"
    saved_game 8 74 10 72 5
    resume_and_check "phone" || return
    local page="http://127.0.0.1:$port/k7qfmn/" note verdict
    wait_for 20 curl -sf -o /dev/null --max-time 5 "$page" || { not_ok "phone" "no page"; return; }
    note=$(timeout 120 python3 "$root/tests/e2e/phone.py" "$page#9" \
        'wait:document.getElementById("cardnote").textContent !== ""' \
        "shot:$work/phone-unprinted.png" 'print:document.getElementById("cardnote").textContent')
    verdict=$(timeout 120 python3 "$root/tests/e2e/phone.py" "$page#1" \
        'wait:document.getElementById("verdict").textContent !== ""' \
        "shot:$work/phone-corners.png" \
        'print:document.getElementById("verdict").textContent + "|" + document.querySelectorAll("#card span.line").length')
    keep "$work/phone-unprinted.png" phone-unprinted.png
    keep "$work/phone-corners.png" phone-corners.png
    if [ "$note" = "このカードは印刷されていません" ] && [ "$verdict" = "ビンゴ！|4" ]; then
        ok "the phone refuses card 9 of eight printed and shows card 1's four corners as ビンゴ！"
    else
        not_ok "phone" "card 9: \"$note\", card 1: \"$verdict\""
    fi
    stop_program
}

main() {
    e2e_setup || return
    for tool in pdftotext pdfinfo pdftoppm; do
        command -v "$tool" >/dev/null || { not_ok "set-up" "$tool is not installed"; return; }
    done
    printf '[cards]\nseries=K7QF\n' >"$folder/korimbo.ini"
    step_print
    step_check
    step_refusals
    step_check_window
    stop_program
    step_series_in_use
    step_read_only_print
    step_refuse_unprinted
    step_patterns
    step_phone
    step_record
}

main
