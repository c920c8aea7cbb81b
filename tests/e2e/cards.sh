#!/usr/bin/env bash
# Bingo cards on the real program: printed and checked from the command line without a window,
# and checked in the game with Ctrl+K after a few draws, in the audience window too.
#
#   tests/e2e/cards.sh [korimbo executable]     E2E_SHOTS=<folder> keeps the page and the window
set -uo pipefail
source "$(dirname "$0")/lib.sh"

keep() { [ -n "${E2E_SHOTS:-}" ] && mkdir -p "$E2E_SHOTS" && cp "$1" "$E2E_SHOTS/$2"; }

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
    if [ "$(sed -n 8p "$work/out.txt")" = "ビンゴ！ 縦 N ― 4 個目の抽選でビンゴ（いまは 6 個目まで）" ] &&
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

audience_window() { xdotool search --onlyvisible --name '^Korimbo 観客用$' 2>/dev/null | head -n 1; }

audience_card_shown() {
    import -window "$(audience_window)" "$work/audience.png" 2>/dev/null || return 1
    marked "$work/audience.png"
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
        return
    fi
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key F5
    if ! wait_for 10 test -n "$(audience_window)"; then
        not_ok "audience" "no window Korimbo 観客用 within 10 s of F5"
        return
    fi
    xdotool windowfocus "$(check_window)" 2>/dev/null
    xdotool key Return
    if wait_for 10 audience_card_shown; then
        keep "$work/audience.png" audience-card.png
        ok "with the audience window open, a checked card shows there too"
    else
        not_ok "audience" "the audience window showed no card within 10 s"
    fi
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
}

main
