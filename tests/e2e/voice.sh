#!/usr/bin/env bash
# The calling heard on the real program: the PulseAudio null sink's monitor is recorded while
# numbers settle, first called by the synthetic voice, then by the host's recordings in sound/voice.
source "$(dirname "$0")/lib.sh"

rate=16000

# Records the sink into $work/heard.raw until stop_listening, once the recording has begun.
start_listening() {
    parec -d e2e.monitor --format=s16le --rate=$rate --channels=1 >"$work/heard.raw" &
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

# heard <from s> <length s> <field>: a field of sox's stat over that stretch of the recording.
heard() {
    sox -t raw -r $rate -e signed -b 16 -c 1 "$work/heard.raw" -n trim "$1" "$2" stat 2>&1 |
        awk -v field="$3" -F: '$1 ~ field { gsub(/ /, "", $2); print $2 }'
}

# The first moment after <from s> at which the recording rises above silence; empty if never.
onset() {
    sox -t raw -r $rate -e signed -b 16 -c 1 "$work/heard.raw" -t dat - |
        awk -v from="$1" '!/^;/ && $1 > from && ($2 > 0.01 || $2 < -0.01) { print $1; exit }'
}

# The last sound before the first 30 ms of silence that follows a sound; empty if none.
sound_end() {
    sox -t raw -r $rate -e signed -b 16 -c 1 "$work/heard.raw" -t dat - |
        awk '!/^;/ && ($2 > 0.01 || $2 < -0.01) { last = $1 }
             !/^;/ && last && $1 - last > 0.03 { print last; exit }'
}

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }

# The board has been painted (a window still black would pass for an empty board).
board_painted() {
    board "$work/painted.png"
    above "$(convert "$work/painted.png" -format '%[fx:mean]' info:)" 0.2
}

# listen <disc> <name>: one draw heard from the sink. The game's number sound, a long 3 kHz tone,
# plays while the ball spins and is cut off by the stop press; the spin then settles two ticks
# (50 + 58 ms) later. Sets delay (from the settle to the call), before (the loudness before the
# draw), after and pitch (the half second after the call began).
listen() {
    start_listening || { not_ok "$2" "the sound server could not be recorded"; return 1; }
    click "${start_at[@]}"
    sleep 1
    draw_number "$1" "$2" || { stop_listening; return 1; }
    sleep 3
    stop_listening
    local marker stopped start
    marker=$(onset 0)
    stopped=$(sound_end)
    start=$(onset "$stopped")
    if [ -z "$marker" ] || [ -z "$stopped" ] || [ -z "$start" ]; then
        not_ok "$2" "nothing was heard after the number sound (${marker:-none} to" \
            "${stopped:-none}, then ${start:-none})"
        return 1
    fi
    delay=$(minus "$start" "$(awk -v m="$stopped" 'BEGIN { print m + 0.108 }')")
    before=$(heard 0 "$(minus "$marker" 0.01)" "RMS.*amplitude")
    after=$(heard "$start" 0.5 "RMS.*amplitude")
    pitch=$(heard "$start" 0.5 "Rough.*frequency")
    echo "e2e:   $2: RMS loudness $before before the draw, $after in the half second after" \
        "the call began $delay s after the settle; rough pitch $pitch Hz"
}

# call <first disc> <name> <latest s> <loudness at least> <loudness at most> <pitch low>
# <pitch high>: three draws, each silent before it and sounding as expected after the call
# began; the quickest call must begin within <latest> s of its settle (a loaded machine delays
# any new sound stream now and then, so one slow start proves nothing).
call() {
    local quickest=99 draw
    for draw in 0 1 2; do
        listen $(($1 + draw)) "$2" || return
        if above "$before" 0.001 || ! above "$after" "$4" || above "$after" "$5" ||
            ! above "$pitch" "$6" || above "$pitch" "$7"; then
            not_ok "$2" "loudness $before before and $after after the settle, pitch $pitch Hz"
            return
        fi
        above "$quickest" "$delay" && quickest=$delay
    done
    if above "$quickest" "$3"; then
        not_ok "$2" "the quickest of three calls began $quickest s after its settle"
    else
        ok "$2 is heard within $3 s of the settle ($quickest s at the quickest)"
    fi
}

e2e_setup || exit 1
sox -n -r 44100 -c 1 -b 16 "$folder/sound/marker.wav" synth 10 sine 3000 vol 0.5
sed -i '5s/.*/marker.wav/' "$folder/def.txt"
# スタート→ストップ by hand, and the shortest stop count.
sed -i '10s/.*/1/; 11s/.*/2/' "$folder/def.txt"
printf '[voice]\non=true\n' >"$folder/korimbo.ini"
start_program || { not_ok "start" "the window did not appear"; exit 1; }
if ! wait_for 20 board_painted || ! wait_for 20 board_settled; then
    not_ok "start" "the board did not settle"
    exit 1
fi

call 0 "the synthetic voice" 1.5 0.01 1 50 2500

# Looked up at every settle: recordings put in place during the game are used from then on. Each
# recording's player is made on its first play, which takes a moment longer to start.
mkdir -p "$folder/sound/voice"
for n in $(seq 1 75); do
    sox -n -r 44100 -c 1 -b 16 "$folder/sound/voice/$n.wav" synth 1.5 sine 1000 vol 0.5
done
# A sine of amplitude 0.5 has an RMS loudness of 0.354.
call 3 "the voice file's 1000 Hz tone" 1.5 0.32 0.39 950 1050
