# What the sound server plays, recorded from the e2e sink and placed on the wall clock, and the
# moment of each settle: sourced after lib.sh by the voice check and the voice's latency benchmark.

rate=16000
# Records the sink into $work/heard.raw until stop_listening, once the recording has begun; origin
# is the wall-clock time of the recording's first sample. The recording trails the sound server a
# little, so origin is never early and a delay measured from it never shorter than the real one.
start_listening() {
    parec --latency-msec=20 -d e2e.monitor --format=s16le --rate=$rate --channels=1 >"$work/heard.raw" &
    parec_pid=$!
    wait_for 20 recorded 0.5 || return 1
    origin=$(awk -v now="$(date +%s.%N)" -v b="$(stat -c %s "$work/heard.raw")" -v r=$rate \
        'BEGIN { printf "%.6f", now - b / r / 2 }')
}

# The recording holds at least <seconds> of sound.
recorded() { [ "$(stat -c %s "$work/heard.raw")" -ge "$(awk -v s="$1" -v r=$rate 'BEGIN { print int(s * r * 2) }')" ]; }

# The recording's length in seconds.
recorded_length() { awk -v b="$(stat -c %s "$work/heard.raw")" -v r=$rate 'BEGIN { printf "%.3f", b / r / 2 }'; }

stop_listening() {
    kill "$parec_pid" 2>/dev/null
    wait "$parec_pid" 2>/dev/null
    parec_pid=""
}

# heard <from s> <length s> <field> [sox effect...]: a field of sox's stat over that stretch of
# the recording, passed through the effect.
heard() {
    local from=$1 length=$2 field=$3
    shift 3
    sox -t raw -r $rate -e signed -b 16 -c 1 "$work/heard.raw" -n trim "$from" "$length" "$@" \
        stat 2>&1 | awk -v field="$field" -F: '$1 ~ field { gsub(/ /, "", $2); print $2 }'
}

samples() {
    sox -t raw -r $rate -e signed -b 16 -c 1 "$work/heard.raw" -t dat - "$@" | grep -v '^;'
}

# The first moment after <from s> at which the recording rises above silence; empty if never.
onset() { awk -v from="$1" '$1 > from && ($2 > 0.01 || $2 < -0.01) { print $1; exit }'; }

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }

# The board has been painted (a window still black would pass for an empty board).
board_painted() {
    board "$work/painted.png"
    above "$(convert "$work/painted.png" -format '%[fx:mean]' info:)" 0.2
}

# The moment of the last settle, as the time of the game.txt saved in it.
settled_at() { stat -c %.6Y "$folder/game.txt"; }

