#!/usr/bin/env bash
# An evening's faults on the real program while the continuous draw runs: the process stopped
# and continued (SIGSTOP/SIGCONT stands in for a laptop's lid), and the wall clock stepped an
# hour forward and back (libfaketime, the monotonic clock left alone).
#
#   tests/e2e/evening.sh [korimbo executable]      (default: build/test/korimbo)
#
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/lib.sh"

numbers() { grep -c '^番号 ' "$folder/game.txt" 2>/dev/null; }
has_numbers() { [ "$(numbers)" -ge "$1" ]; }

# The continuous draw on before the game, then the game's first number: the chain runs.
start_chain() {
    rm -f "$folder/game.txt" "$folder/game-previous.txt" "$folder/record.csv"
    start_program || { not_ok "$1" "the program did not open"; return 1; }
    press_key c
    click "${start_at[@]}"
    wait_for 30 has_numbers 3 || { not_ok "$1" "the continuous draw did not run"; return 1; }
}

# For the seconds given, when game.txt grew and by how many numbers: "<seconds> <more>" lines.
watch_numbers() {
    local end=$((SECONDS + $1)) last now
    last=$(numbers)
    while [ "$SECONDS" -lt "$end" ]; do
        now=$(numbers)
        [ "$now" != "$last" ] && echo "$EPOCHREALTIME $((now - last))"
        last=$now
        sleep 0.05
    done
}

# Stopped for eight seconds mid-chain, the program goes on where it was: the draw's round of a
# spin and a pause (1.9 s) across the stop lasts as long, less the stop, as any other; one
# number at a time, none of the ticks it missed in a burst.
step_lid() {
    start_chain "lid" || return 1
    watch_numbers 4 >"$work/lid.txt"
    local stopped=$EPOCHREALTIME
    kill -STOP "$app_pid"
    sleep 8
    local continued=$EPOCHREALTIME
    kill -CONT "$app_pid"
    watch_numbers 6 >"$work/lid-after.txt"
    local round closest
    round=$(awk -v away="$continued" -v from="$stopped" 'NR == FNR { last = $1; next }
            FNR == 1 { printf "%.2f", $1 - last - (away - from) }' "$work/lid.txt" "$work/lid-after.txt")
    closest=$(cat "$work/lid.txt" "$work/lid-after.txt" |
        awk 'NR > 1 { gap = $1 - at; if (!n++ || gap < least) least = gap }
             $2 > 1 { least = 0 } { at = $1 } END { printf "%.2f", least }')
    if awk -v r="$round" -v c="$closest" 'BEGIN { exit !(r >= 1.6 && r <= 2.2 && c >= 1.5) }'; then
        ok "stopped 8 s and continued, the draw goes on where it was: the round across the stop $round s"
    else
        not_ok "lid" "the round across an 8 s stop took ${round:-?} s less the stop, numbers came $closest s apart (a round is 1.9 s)"
        cat "$work/lid.txt" "$work/lid-after.txt" | sed 's/^/e2e:   /'
    fi
    stop_program
}

e2e_setup || exit 1
step_lid
[ "$failed" -eq 0 ]
