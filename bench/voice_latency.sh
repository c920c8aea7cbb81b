#!/usr/bin/env bash
# The calls' latency on the real program: from each settle (the moment game.txt is saved) to the
# first audible sample on the sound server, for the first number after a start (with no call made
# yet) and for later numbers, against paplay of one of the program's own made calls to the same
# sink in the same run. Prints one table; exits 1 when a median is more than 0.1 s above paplay's.
#
#   bench/voice_latency.sh [korimbo executable]     (default: build/bench/korimbo)
source "$(dirname "$0")/../tests/e2e/lib.sh" "${1:-$(dirname "$0")/../build/bench/korimbo}"
source "$(dirname "$0")/../tests/e2e/parts/listening.sh"

starts=5
later_per_start=3

# delay_of_next_draw <disc>: the seconds from the next settle to the first sound after it.
delay_of_next_draw() {
    start_listening || return 1
    click "${start_at[@]}"
    wait_for 20 disc_shown "$1" || { stop_listening; return 1; }
    sleep 1.5
    stop_listening
    local settle start
    settle=$(minus "$(settled_at)" "$origin")
    start=$(samples | onset "$settle")
    [ -n "$start" ] && minus "$start" "$settle"
}

paplay_delay() {
    start_listening || return 1
    local asked
    asked=$(minus "$(date +%s.%N)" "$origin")
    paplay -d e2e "$1"
    sleep 0.3
    stop_listening
    local start
    start=$(samples | onset "$asked")
    [ -n "$start" ] && minus "$start" "$asked"
}

# summary <label> <target> <values...>: one table row of median, min and max.
summary() {
    local label=$1 target=$2
    shift 2
    printf '%s\n' "$@" | sort -g | awk -v label="$label" -v target="$target" '
        { v[NR] = $1 }
        END {
            median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "| %s | %.3f s | %.3f s | %.3f s | %d | %s |\n", label, median, v[1], v[NR], NR, target
        }'
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

e2e_setup || exit 1
sed -i '5s/.*//; 11s/.*/2/' "$folder/def.txt"
printf '[voice]\non=true\n' >"$folder/korimbo.ini"
first=() later=() plain=()
for run in $(seq 1 $starts); do
    rm -rf "$HOME/.cache/Korimbo" "$folder/game.txt"
    start_program && wait_for 20 board_painted && wait_for 20 board_settled ||
        { not_ok "start $run" "the board did not settle"; exit 1; }
    d=$(delay_of_next_draw 0) || { not_ok "start $run" "the first call was not heard"; exit 1; }
    first+=("$d")
    for k in $(seq 1 $later_per_start); do
        d=$(delay_of_next_draw "$k") || { not_ok "start $run" "call $((k + 1)) was not heard"; exit 1; }
        later+=("$d")
    done
    stop_program
done
made=$(ls "$HOME/.cache/Korimbo/calls/"*.wav | head -n 1)
for run in $(seq 1 10); do
    d=$(paplay_delay "$made") || { not_ok "paplay" "paplay's sound was not heard"; exit 1; }
    plain+=("$d")
done
anchor=$(median "${plain[@]}")
bound=$(awk -v a="$anchor" 'BEGIN { printf "%.3f", a + 0.1 }')
echo "| voice: settle to first audible sample | median | min | max | samples | target |"
echo "|---|---|---|---|---|---|"
summary "paplay of a made call to the same sink" "yardstick" "${plain[@]}"
summary "the first number after start, nothing made yet" "≤ $bound s" "${first[@]}"
summary "later numbers" "≤ $bound s" "${later[@]}"
missed=0
for values in "$(median "${first[@]}")" "$(median "${later[@]}")"; do
    above "$values" "$bound" && missed=1
done
[ "$missed" -eq 0 ] && ok "each median within 0.1 s of paplay's" || not_ok "latency" "a median is more than 0.1 s above paplay's"
