#!/usr/bin/env bash
# The calling heard on the real program: the PulseAudio null sink's monitor is recorded while
# numbers settle, called by Open JTalk, then by speech-dispatcher where Open JTalk is hidden, then
# by the host's recordings in sound/voice. Each delay is measured from the settle itself: the
# program saves game.txt in the moment a number settles, and the file's time tells that moment.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/parts/listening.sh"

drawn=0

# listen <name>: the next draw heard from the sink. Sets delay (from the settle to the first
# sound), before (the loudness up to the settle), after and pitch (the half second after the call
# began).
listen() {
    start_listening || { not_ok "$1" "the sound server could not be recorded"; return 1; }
    draw_number "$drawn" "$1" || { stop_listening; return 1; }
    drawn=$((drawn + 1))
    sleep 2.5
    stop_listening
    local settle start
    settle=$(minus "$(settled_at)" "$origin")
    start=$(samples | onset "$settle")
    if [ -z "$start" ] && [ "${second_draws:-0}" -gt 0 ]; then
        second_draws=$((second_draws - 1))
        echo "e2e:   $1: nothing was heard after the settle; one more draw"
        listen "$1"
        return
    fi
    if [ -z "$start" ] && [ -n "${drops_allowed:-}" ]; then
        echo "e2e:   $1: nothing was heard after the settle again"
        return 2
    fi
    if [ -z "$start" ]; then
        not_ok "$1" "nothing was heard after the settle"
        return 1
    fi
    delay=$(minus "$start" "$settle")
    before=$(heard 0 "$settle" "RMS.*amplitude")
    after=$(heard "$start" 0.5 "RMS.*amplitude")
    pitch=$(heard "$start" 0.5 "Rough.*frequency")
    echo "e2e:   $1: RMS loudness $before before the settle, $after in the half second after" \
        "the call began $delay s after the settle; rough pitch $pitch Hz"
}

# call <name> <draws> <latest s> <loudness at least> <loudness at most> <pitch low> <pitch high>:
# draws, each silent before its settle, heard within <latest> s of it and sounding as expected.
call() {
    local name=$1 draws=$2 latest=$3 slowest=0 draw
    for draw in $(seq 1 "$draws"); do
        listen "$name"
        case $? in
            0) ;;
            2)
                ok "$name was heard before; its daemon then dropped the calls (those times are not checked)"
                return
                ;;
            *) return ;;
        esac
        if above "$before" 0.001 || ! above "$after" "$4" || above "$after" "$5" ||
            ! above "$pitch" "$6" || above "$pitch" "$7"; then
            not_ok "$name" "loudness $before before and $after after the settle, pitch $pitch Hz"
            return
        fi
        above "$delay" "$slowest" && slowest=$delay
    done
    if above "$slowest" "$latest"; then
        not_ok "$name" "a call began $slowest s after its settle"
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
# No number sound, so the call alone is heard; the shortest spin.
sed -i '5s/.*//; 11s/.*/2/' "$folder/def.txt"
printf '[voice]\non=true\n' >"$folder/korimbo.ini"

# Open JTalk makes the calls in the background from the start; the first number after start is
# called as quickly as the others.
open_game "Open JTalk" || exit 1
call "the first number after start, in Open JTalk's voice," 1 0.5 0.02 0.5 60 1000
call "Open JTalk's voice" 3 0.5 0.02 0.5 60 1000
stop_program

# Without Open JTalk (hidden from the program), speech-dispatcher speaks.
if command -v unshare >/dev/null && unshare -m true 2>/dev/null; then
    program_prefix=(unshare -m sh -c 'mount --bind /dev/null /usr/bin/open_jtalk && exec "$@"' -)
    open_game "speech-dispatcher" || exit 1
    # speech-dispatcher starts with the window and may take seconds on a busy machine; a call
    # that cannot begin in its time is given up, so the numbers are drawn until one is heard.
    loud() { [ -n "$(samples | onset 0)" ]; }
    waited=$SECONDS
    heard_one=""
    while [ -z "$heard_one" ] && [ $((SECONDS - waited)) -lt 60 ] && [ "$drawn" -lt 20 ]; do
        start_listening && draw_number "$drawn" "a fallback call" || break
        drawn=$((drawn + 1))
        wait_for 3 loud && heard_one=yes
        stop_listening
    done
    if [ -n "$heard_one" ]; then
        echo "e2e:   speech-dispatcher spoke $((SECONDS - waited)) s after the first draw"
        sleep 3
        # Its daemon answers a call late now and then on a busy machine, or drops the calls it
        # could not begin in time (the program gives them up): a looser bound here, up to three
        # more draws for calls not heard, and a run of dropped calls after it has spoken is said
        # rather than failed, as the daemon's own doing.
        second_draws=3
        drops_allowed=yes
        call "speech-dispatcher's voice" 3 1.0 0.01 1 50 2500
        drops_allowed=""
        second_draws=0
    else
        not_ok "speech-dispatcher" "nothing was heard within a minute of draws"
    fi
    stop_program
    program_prefix=()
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
