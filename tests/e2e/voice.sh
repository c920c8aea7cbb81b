#!/usr/bin/env bash
# The calling heard on the real program: the PulseAudio null sink's monitor is recorded while
# numbers settle, called by Open JTalk, then by speech-dispatcher where Open JTalk is hidden, then
# by the host's recordings in sound/voice. Each delay is measured from the settle itself: the
# program saves game.txt in the moment a number settles, and the file's time tells that moment.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/parts/listening.sh"

drawn=0
engine=""

# The call after the settle has begun and half a second of it is recorded.
call_recorded() {
    local start
    start=$(samples | onset "$settle")
    [ -n "$start" ] && recorded "$(awk -v s="$start" 'BEGIN { print s + 0.6 }')"
}

# The last half second of the recording is silent, the call before and its fading tail over.
# Sets hushed, the moment.
quiet() {
    hushed=$(recorded_length)
    above "$hushed" 0.6 && ! above "$(heard "$(minus "$hushed" 0.5)" 0.5 "Maximum amplitude")" 0.002
}

# listen <name>: the next draw, recorded from the sink for up to 5 s after its settle. Sets delay
# (from the settle to the first sound), before (the loudness up to the settle), after and pitch
# (the half second after the call began); status 2 when nothing was heard.
listen() {
    start_listening || { not_ok "$1" "the sound server could not be recorded"; return 1; }
    wait_for 10 quiet || { stop_listening; not_ok "$1" "the sink was never silent before the draw"; return 1; }
    draw_number "$drawn" "$1" || { stop_listening; return 1; }
    drawn=$((drawn + 1))
    settle=$(minus "$(settled_at)" "$origin")
    wait_for 5 call_recorded
    stop_listening
    local start
    start=$(samples | onset "$settle")
    [ -n "$start" ] || return 2
    delay=$(minus "$start" "$settle")
    before=$(heard "$hushed" "$(minus "$settle" "$hushed")" "RMS.*amplitude")
    after=$(heard "$start" 0.5 "RMS.*amplitude")
    pitch=$(heard "$start" 0.5 "Rough.*frequency")
    echo "e2e:   $1: RMS loudness $before before the settle, $after in the half second after" \
        "the call began $delay s after the settle; rough pitch $pitch Hz"
}

# speech-dispatcher runs here with its whole log, which tells for each call whether the program
# asked for it and whether the daemon began it.
start_speechd() {
    mkdir -p "$work/speechd"
    speech-dispatcher -d -l 5 -L "$work/speechd" -P "$work/speechd.pid" -t 0 >/dev/null 2>&1 &&
        wait_for 20 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
}
stop_speechd() { [ -f "$work/speechd.pid" ] && kill "$(cat "$work/speechd.pid")" 2>/dev/null; }
speechd_count() { cat "$work/speechd/speech-dispatcher.log" 2>/dev/null | grep -c "$1"; }
calls_asked() { speechd_count 'Command caught: "speak"'; }
calls_begun() { speechd_count 'Event from output module while speaking: |701 BEGIN'; }

# unheard <name>: a call that was not heard is the daemon's drop when its log shows the program's
# request and no beginning of it; false (with a FAILED line) otherwise.
unheard() {
    if [ "$engine" != speechd ]; then
        not_ok "$1" "nothing was heard within 5 s of the settle"
        return 1
    fi
    if [ "$(calls_asked)" -le "$asked" ]; then
        not_ok "$1" "the program asked speech-dispatcher for no call at the settle"
        return 1
    fi
    if [ "$(calls_begun)" -gt "$begun" ]; then
        not_ok "$1" "speech-dispatcher began the call, but nothing was heard within 5 s of the settle"
        return 1
    fi
    dropped=$((dropped + 1))
    echo "e2e:   $1: the program asked for the call; speech-dispatcher's log shows it never began it"
}

# call <name> <draws> <latest s> <loudness at least> <loudness at most> <pitch low> <pitch high>:
# draws, each silent before its settle, heard within <latest> s of it and sounding as expected.
call() {
    local name=$1 draws=$2 latest=$3 slowest=0 draw timed=0
    dropped=0
    for draw in $(seq 1 "$draws"); do
        asked=$(calls_asked) begun=$(calls_begun)
        listen "$name"
        case $? in
            0) ;;
            2) unheard "$name" && continue || return ;;
            *) return ;;
        esac
        # Silent before the settle: a call begun early is a hundred times louder than the faint
        # clicks a busy machine's sound server lets through.
        if above "$before" 0.005 || ! above "$after" "$4" || above "$after" "$5" ||
            ! above "$pitch" "$6" || above "$pitch" "$7"; then
            not_ok "$name" "loudness $before before and $after after the settle, pitch $pitch Hz"
            return
        fi
        timed=$((timed + 1))
        above "$delay" "$slowest" && slowest=$delay
    done
    if [ "$timed" -eq 0 ]; then
        not_ok "$name" "none of $draws calls was heard"
    elif above "$slowest" "$latest"; then
        not_ok "$name" "a call began $slowest s after its settle"
    elif [ "$dropped" -gt 0 ]; then
        ok "$name is heard within $latest s of each settle ($slowest s at the slowest; $dropped of $draws calls dropped by the daemon itself, as its log shows)"
    else
        ok "$name is heard within $latest s of each settle ($slowest s at the slowest)"
    fi
}

# open_game <step>: a fresh game with the voice on, its board painted and still.
open_game() {
    rm -f "$folder/game.txt"
    drawn=0
    start_program || { not_ok "$1" "the window did not appear"; return 1; }
    if ! wait_for 20 board_painted || ! wait_for 20 board_settled; then
        not_ok "$1" "the board did not settle"
        return 1
    fi
}

e2e_setup || exit 1
trap 'stop_speechd; finish' EXIT
# No number sound, so the call alone is heard; the shortest spin.
sed -i '5s/.*//; 11s/.*/2/' "$folder/def.txt"
printf '[voice]\non=true\n' >"$folder/korimbo.ini"

# Open JTalk makes the calls in the background from the start; the first number after start is
# called as quickly as the others.
open_game "Open JTalk" || exit 1
call "the first number after start, in Open JTalk's voice," 1 0.5 0.02 0.5 60 1000
# The rest are made ahead in the background, on a machine that may be busy with other work.
calls_made() { [ "$(find "$HOME/.cache/Korimbo/calls" -name '*.wav' 2>/dev/null | wc -l)" -ge 75 ]; }
wait_for 120 calls_made || echo "e2e:   the calls of every number were not all made within 2 minutes"
call "Open JTalk's voice" 3 0.5 0.02 0.5 60 1000
stop_program

# Without Open JTalk (hidden from the program), speech-dispatcher speaks. Its daemon is started
# first, as a desktop session has it, so every call is timed from its own settle.
if command -v unshare >/dev/null && unshare -m true 2>/dev/null; then
    if start_speechd; then
        engine=speechd
        program_prefix=(unshare -m sh -c 'mount --bind /dev/null /usr/bin/open_jtalk && exec "$@"' -)
        open_game "speech-dispatcher" || exit 1
        # The program opens its connection to the daemon as the window comes up; it sets its
        # language first.
        wait_for 30 eval '[ "$(speechd_count "Command caught: \"set\"")" -gt 0 ]' ||
            not_ok "speech-dispatcher" "the program did not connect to the daemon within 30 s"
        first=$(calls_asked)
        call "speech-dispatcher's voice" 4 1.0 0.01 1 50 2500
        asked_now=$(calls_asked)
        if [ $((asked_now - first)) -ge "$drawn" ]; then
            ok "the program asked speech-dispatcher for a call at each of $drawn settles"
        else
            not_ok "speech-dispatcher" "$((asked_now - first)) calls asked for in $drawn settles"
        fi
        stop_program
        program_prefix=()
        engine=""
        stop_speechd
    else
        not_ok "speech-dispatcher" "the daemon did not start"
    fi
else
    echo "e2e:   no mount namespace here to hide Open JTalk in; the fallback is not checked"
fi

# Looked up at every settle: recordings put in place during the game are used from then on.
open_game "recordings" || exit 1
mkdir -p "$folder/sound/voice"
for n in $(seq 1 75); do
    sox -n -r 44100 -c 1 -b 16 "$folder/sound/voice/$n.wav" synth 1.5 sine 1000 vol 0.5
done
# A sine of amplitude 0.5 has an RMS loudness of 0.354.
call "the voice file's 1000 Hz tone" 3 0.5 0.32 0.39 950 1050

# db <louder> <quieter>: how many dB the first RMS loudness stands above the second.
db() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? 20 * log(a / b) / log(10) : 99) }'; }

# The number sound plays on under the call, a 300 Hz tone as loud as the calls' 1000 Hz tone: in
# every quarter second of the call (1.3 s of its 1.5) the call stands at least 10 dB above the tone,
# which is as loud as before once the call has ended.
ducking() {
    stop_program
    sox -n -r 44100 -c 1 -b 16 "$folder/sound/roll.wav" synth 8 sine 300 vol 0.5
    sed -i '5s/.*/roll.wav/; 16s/.*/1/' "$folder/def.txt"
    open_game "ducking" || return
    start_listening || { not_ok "ducking" "the sound server could not be recorded"; return; }
    draw_number "$drawn" "ducking" || { stop_listening; return; }
    settle=$(minus "$(settled_at)" "$origin")
    wait_for 10 recorded "$(awk -v s="$settle" 'BEGIN { print s + 3.2 }')"
    stop_listening
    local start from least=99 call tone gap
    start=$(samples sinc 900-1100 | onset "$settle")
    [ -n "$start" ] || { not_ok "ducking" "no call was heard within 2.5 s of the settle"; return; }
    for from in 0.05 0.3 0.55 0.8 1.05; do
        from=$(awk -v s="$start" -v f="$from" 'BEGIN { print s + f }')
        call=$(heard "$from" 0.25 "RMS.*amplitude" sinc 900-1100)
        tone=$(heard "$from" 0.25 "RMS.*amplitude" sinc 200-400)
        gap=$(db "$call" "$tone")
        above "$least" "$gap" && least=$gap
    done
    after=$(heard "$(awk -v s="$start" 'BEGIN { print s + 1.7 }')" 0.4 "RMS.*amplitude" sinc 200-400)
    if ! above "$after" 0.2; then
        not_ok "ducking" "the number sound was not heard at its own loudness after the call ($after)"
    elif above "$least" 10; then
        ok "the number sound is ducked while the call speaks (the call $least dB above it at the least)"
    else
        not_ok "ducking" "the call stood only $least dB above the number sound"
    fi
    sed -i '5s/.*//' "$folder/def.txt"
}
ducking

# Quit at any moment, the voice on: 20 starts, each ended at a random moment of its first 3 s, by
# Ctrl+Q when the window is up (every other start) or SIGTERM, must end within 0.5 s of it.
now() { date +%s.%N; }

quit_table() {
    local start slowest=0 run late=0 how
    RANDOM=25
    rm -f "$folder/sound/voice/"*.wav
    echo "e2e:   | start | quit at | by | ended after |"
    for run in $(seq 1 20); do
        rm -f "$folder/game.txt"
        : >"$work/korimbo.log"
        (cd "$folder" && exec env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ./korimbo \
            >>"$work/korimbo.log" 2>&1) &
        app_pid=$!
        start=$(now)
        local at
        at=$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", r / 32767 * 3 }')
        sleep "$at"
        window=$(korimbo_windows main | head -n 1)
        if [ -n "$window" ] && [ $((run % 2)) -eq 0 ]; then
            how=Ctrl+Q
            measure window
            press_key ctrl+q
        else
            how=SIGTERM
            kill -TERM "$app_pid"
        fi
        local asked=$(now)
        while kill -0 "$app_pid" 2>/dev/null && above 30 "$(minus "$(now)" "$asked")"; do
            sleep 0.01
        done
        local took
        took=$(minus "$(now)" "$asked")
        if kill -0 "$app_pid" 2>/dev/null; then
            kill -KILL "$app_pid"
            took="never"
        fi
        wait "$app_pid" 2>/dev/null
        app_pid=""
        echo "e2e:   | $run | $(minus "$asked" "$start") s | $how | $took s |"
        if [ "$took" = never ] || above "$took" 0.5; then late=$((late + 1)); fi
        [ "$took" != never ] && above "$took" "$slowest" && slowest=$took
    done
    if [ "$late" -eq 0 ]; then
        ok "20 starts with the voice on, each quit within its first 3 s, end within 0.5 s ($slowest s at the slowest)"
    else
        not_ok "quit" "$late of 20 starts did not end within 0.5 s of the quit"
    fi
}
quit_table
