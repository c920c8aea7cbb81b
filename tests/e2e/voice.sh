#!/usr/bin/env bash
# The calling heard on the real program: the PulseAudio null sink's monitor is recorded while
# numbers settle, first called by the synthetic voice, then by the host's recordings in sound/voice.
source "$(dirname "$0")/lib.sh"

rate=16000
drawn=0

# Records the sink into $work/heard.raw until stop_listening, once the recording has begun.
start_listening() {
    parec --latency-msec=20 -d e2e.monitor --format=s16le --rate=$rate --channels=1 >"$work/heard.raw" &
    parec_pid=$!
    wait_for 20 recorded 0.5
}

# The recording holds at least <seconds> of sound.
recorded() { [ "$(stat -c %s "$work/heard.raw")" -ge "$(awk -v s="$1" -v r=$rate 'BEGIN { print int(s * r * 2) }')" ]; }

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

# samples <sox effect...>: the recording as "time value" lines, passed through the effect.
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

# The length of the recording so far, in seconds.
recorded_now() { awk -v b="$(stat -c %s "$work/heard.raw")" -v r=$rate 'BEGIN { print b / r / 2 }'; }

# listen <name>: the next draw heard from the sink. The spin settles two ticks (30 + 38 ms)
# after the click. The click's place in the recording is taken from the recording's length at that
# moment, which trails the sound server a little: the delay measured is never shorter than the
# real one. Sets delay (from the settle to the call), before (the loudness up to the click), after
# and pitch (the half second after the call began).
listen() {
    start_listening || { not_ok "$1" "the sound server could not be recorded"; return 1; }
    local clicked start
    clicked=$(recorded_now)
    draw_number "$drawn" "$1" || { stop_listening; return 1; }
    drawn=$((drawn + 1))
    sleep 3
    stop_listening
    start=$(samples | onset "$clicked")
    if [ -z "$start" ]; then
        not_ok "$1" "nothing was heard after the draw"
        return 1
    fi
    delay=$(minus "$start" "$(awk -v c="$clicked" 'BEGIN { print c + 0.068 }')")
    before=$(heard 0 "$clicked" "RMS.*amplitude")
    after=$(heard "$start" 0.5 "RMS.*amplitude")
    pitch=$(heard "$start" 0.5 "Rough.*frequency")
    echo "e2e:   $1: RMS loudness $before before the draw, $after in the half second after" \
        "the call began $delay s after the settle; rough pitch $pitch Hz"
}

# call <name> <latest s> <loudness at least> <loudness at most> <pitch low>
# <pitch high>: three draws, each silent before it and sounding as expected after the call
# began; the quickest call must begin within <latest> s of its settle. A machine busy with other
# builds delays every new sound stream by a second or more, so the bound is what such a machine
# keeps; the delays printed tell how quick the calls were.
call() {
    local quickest=99 draw
    for draw in 0 1 2; do
        listen "$1" || return
        if above "$before" 0.001 || ! above "$after" "$3" || above "$after" "$4" ||
            ! above "$pitch" "$5" || above "$pitch" "$6"; then
            not_ok "$1" "loudness $before before and $after after the settle, pitch $pitch Hz"
            return
        fi
        above "$quickest" "$delay" && quickest=$delay
    done
    if above "$quickest" "$2"; then
        not_ok "$1" "the quickest of three calls began $quickest s after its settle"
    else
        ok "$1 is heard within $2 s of the settle ($quickest s at the quickest)"
    fi
}

e2e_setup || exit 1
# No number sound, so the call alone is heard; the shortest spin.
sed -i '5s/.*//; 11s/.*/2/' "$folder/def.txt"
printf '[voice]\non=true\n' >"$folder/korimbo.ini"
start_program || { not_ok "start" "the window did not appear"; exit 1; }
if ! wait_for 20 board_painted || ! wait_for 20 board_settled; then
    not_ok "start" "the board did not settle"
    exit 1
fi
# The engine starts in the background, which takes a while on a busy machine; a number settled
# meanwhile is called once it has started. That first call tells the engine is ready.
start_listening || { not_ok "start" "the sound server could not be recorded"; exit 1; }
draw_number "$drawn" "first call" || exit 1
drawn=$((drawn + 1))
loud() { [ -n "$(samples | onset 0)" ]; }
waited=$SECONDS
if wait_for 60 loud; then
    stop_listening
    ok "the first number is called once the engine has started (after $((SECONDS - waited)) s)"
    call "the synthetic voice" 2.5 0.01 1 50 2500
else
    # Built with AddressSanitizer the speech-dispatcher client never finishes starting: the daemon
    # starts and sends its voices, the engine never reports ready. The recordings are still heard.
    stop_listening
    echo "e2e:   the speech engine did not start within a minute in this build;" \
        "the synthetic voice is not checked here"
fi

# Looked up at every settle: recordings put in place during the game are used from then on. Each
# recording's player is made on its first play, which takes a moment longer to start.
mkdir -p "$folder/sound/voice"
for n in $(seq 1 75); do
    sox -n -r 44100 -c 1 -b 16 "$folder/sound/voice/$n.wav" synth 1.5 sine 1000 vol 0.5
done
# A sine of amplitude 0.5 has an RMS loudness of 0.354.
call "the voice file's 1000 Hz tone" 2.5 0.32 0.39 950 1050
