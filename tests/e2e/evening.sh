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
source "$(dirname "$0")/parts/listening.sh"

numbers() { grep -c '^番号 ' "$folder/game.txt" 2>/dev/null; }
has_numbers() { [ "$(numbers)" -ge "$1" ]; }

# The continuous draw on before the game, then the game's first number: the chain runs. A
# command given after the step's name runs once the program is up.
start_chain() {
    rm -f "$folder/game.txt" "$folder/game-previous.txt" "$folder/record.csv"
    start_program || { not_ok "$1" "the program did not open"; return 1; }
    "${@:2}"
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

# The numbers the live channel's messages in the file tell of, at the last of them, in drawing
# order and comma-separated.
told() {
    python3 -c '
import json, sys
drawn = []
for block in open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n\n"):
    lines = dict(line.split(": ", 1) for line in block.splitlines() if ": " in line)
    data = json.loads(lines.get("data", "null") or "null") if "data" in lines else None
    if lines.get("event") == "state":
        drawn = [number for number, colour in data["drawn"]]
    elif lines.get("event") == "drawn":
        drawn = drawn[:data["at"]] + [number for number, colour in data["numbers"]]
    elif lines.get("event") == "undo":
        drawn = drawn[:data["count"]]
print(",".join(map(str, drawn)))' "$1" 2>/dev/null
}
# The numbers game.txt holds, as told lists them.
kept() { grep '^番号 ' "$folder/game.txt" | cut -d' ' -f2 | paste -sd, -; }
phone_told_all() { [ "$(told "$1")" = "$(kept)" ]; }
# No number came for a round and more: the continuous draw has ended.
draw_still() {
    local before
    before=$(numbers)
    sleep 2.5
    [ "$(numbers)" -eq "$before" ]
}

# Stops the program for seconds, with when it stopped and continued in stopped and continued.
stop_for() {
    stopped=$EPOCHREALTIME
    kill -STOP "$app_pid"
    sleep "$1"
    continued=$EPOCHREALTIME
    kill -CONT "$app_pid"
}

# Stopped for eight seconds mid-chain, the program goes on where it was: the draw's round of a
# spin and a pause (1.9 s) across the stop lasts as long, less the stop, as any other; one
# number at a time, none of the ticks it missed in a burst.
step_lid() {
    start_chain "lid" || return 1
    # One watch across the stop, so that no number settles unseen between two of them.
    watch_numbers 18 >"$work/lid.txt" &
    local watcher=$!
    wait_for 10 test -s "$work/lid.txt" && stop_for 8
    wait "$watcher"
    local round closest
    round=$(awk -v away="$continued" -v from="$stopped" '$1 < from { last = $1 }
            $1 > away && !done { printf "%.2f", $1 - last - (away - from); done = 1 }' "$work/lid.txt")
    closest=$(cat "$work/lid.txt" |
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

follow_live() {
    curl -sN --max-time 90 "http://127.0.0.1:$port/k7qfmn/live" >"$work/phone-through.txt" &
    phone=$!
}

# With the guests' page on, a phone that followed it through a stop hears every number, one that
# joins after the stop gets the whole game, and both hold exactly the numbers of game.txt, in
# their order; the program killed and started again, 続ける shows the board it showed.
step_lid_phones() {
    choose_port
    printf '[guests]\non=true\nport=%s\ncode=k7qfmn\n' "$port" >"$folder/korimbo.ini"
    start_chain "lid, phones" follow_live || return 1
    stop_for 8
    wait_for 20 has_numbers $(($(numbers) + 2))
    press_key c
    wait_for 20 draw_still
    curl -sN --max-time 3 "http://127.0.0.1:$port/k7qfmn/live" >"$work/phone-after.txt"
    if wait_for 10 phone_told_all "$work/phone-through.txt" && phone_told_all "$work/phone-after.txt"; then
        ok "a phone that followed through the stop heard all $(numbers) numbers, one that joined after got them all, each as game.txt holds them ($(kept))"
    else
        not_ok "lid, phones" "phones told of \"$(told "$work/phone-through.txt")\" and \"$(told "$work/phone-after.txt")\", game.txt holds \"$(kept)\""
    fi
    kill "$phone" 2>/dev/null
    wait_for 10 board_still
    board "$work/shown.png"
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null
    app_pid=""
    if ! start_program || ! answer_question Return; then
        not_ok "lid, phones" "started again, the program did not offer to play on"
    elif wait_for 10 board_still && board "$work/resumed.png" &&
        ! differs "$work/shown.png" "$work/resumed.png"; then
        ok "killed after the stop and started again, 続ける shows the board shown before"
    else
        not_ok "lid, phones" "the board after 続ける differs from the one shown before the kill"
    fi
    stop_program
    rm -f "$folder/korimbo.ini"
}

# Stopped for longer than the guests' page waits on a quiet channel (40 s), a phone's page opens
# a new one, which the program answers once it continues: the whole state, and the numbers that
# follow. The page keeps the state in game and its channel in source; the stop lasts until the
# page has opened its new channel.
step_lid_page() {
    choose_port
    printf '[guests]\non=true\nport=%s\ncode=k7qfmn\n' "$port" >"$folder/korimbo.ini"
    start_chain "lid, the page" || return 1
    local chips='[...document.querySelectorAll("#order .chip")].map((c) => c.textContent).join()'
    local reopened="new Promise((done) => { const t = setInterval(() => {
        if (source !== window.before) { clearInterval(t); done(Date.now() - window.heardAt); } }, 100); })"
    local settled="new Promise((done) => { let last = '', since = Date.now(); const t = setInterval(() => {
        const now = $chips; if (now !== last) { last = now; since = Date.now(); }
        if (game.drawn.length >= window.count + 2 && Date.now() - since > 4000) {
            clearInterval(t); done(now); } }, 200); })"
    phone "http://127.0.0.1:$port/k7qfmn/" "wait:game && game.drawn.length >= 3" \
        "print:(window.before = source, window.heardAt = heard, window.count = game.drawn.length)" \
        "print:$reopened" "print:$settled" >"$work/page.txt" 2>&1 &
    local page=$!
    wait_for 60 test -s "$work/page.txt"
    local from=$SECONDS
    kill -STOP "$app_pid"
    wait_for 70 eval '[ "$(wc -l <"$work/page.txt")" -ge 2 ]'
    local away=$((SECONDS - from))
    kill -CONT "$app_pid"
    wait_for 30 has_numbers $(($(numbers) + 2))
    press_key c
    wait_for 20 draw_still
    wait "$page"
    local quiet shown
    quiet=$(sed -n 2p "$work/page.txt")
    shown=$(sed -n 3p "$work/page.txt")
    if [ -n "$quiet" ] && [ -n "$shown" ] && [ "$shown" = "$(kept)" ]; then
        ok "stopped $away s, the page opened a new channel after $((quiet / 1000)) s of quiet; continued, it shows every number as game.txt holds them ($shown)"
    else
        not_ok "lid, the page" "after a stop of $away s the page shows \"$shown\", game.txt holds \"$(kept)\": $(paste -sd'|' "$work/page.txt")"
    fi
    stop_program
    rm -f "$folder/korimbo.ini"
}

calls_made() { [ "$(find "$HOME/.cache/Korimbo/calls" -name '*.wav' 2>/dev/null | wc -l)" -ge 75 ]; }

# Open JTalk's calls of every number, made ahead as a first start makes them, each then replaced
# by a tone of one second, which the program keeps as the call: how much of a call was heard,
# and when, can be told from the sink's recording.
make_tone_calls() {
    start_program || return 1
    wait_for 180 calls_made
    local made=$?
    stop_program
    [ "$made" -eq 0 ] || return 1
    local call
    for call in "$HOME/.cache/Korimbo/calls/"*.wav; do
        sox -n -r 16000 -c 1 -b 16 "$call" synth 1 sine 1000 vol 0.5 || return 1
    done
}

# The recording's last 0.15 s are as loud as a call's tone throughout: a call has spoken for a
# tenth of a second and more, so that all of it played again would be heard as too long.
speaking() {
    recorded 1 && above "$(heard "$(minus "$(recorded_length)" 0.15)" 0.15 "RMS.*amplitude")" 0.3
}
hushed() {
    recorded 1 && ! above "$(heard "$(minus "$(recorded_length)" 0.3)" 0.3 "Maximum amplitude")" 0.01
}

# The stretches of the recording that sound, "<from> <to>" in seconds, a silence shorter than a
# quarter second bridged.
sounded() {
    samples | awk '$2 > 0.05 || $2 < -0.05 {
        if (on && $1 - to > 0.25) { print from, to; on = 0 }
        if (!on) { from = $1; on = 1 }
        to = $1 }
        END { if (on) print from, to }'
}

# Every stretch heard told apart: the call the stop cut, its rest after the continue, and the
# call of each settle; "ok <what was heard>", or "not <what was wrong>". Arguments: the stretches,
# the settles as watch_numbers wrote them, and the recording's start, the watch's start, the stop
# and the continue on the wall clock. A stretch begun before the watch is left out.
calls_across() {
    python3 - "$@" <<'CHECK'
import sys
stretches = [tuple(map(float, line.split())) for line in open(sys.argv[1])]
origin, watched, stopped, continued = (float(a) for a in sys.argv[3:7])
settles = [float(line.split()[0]) - origin for line in open(sys.argv[2])]
stop, back = stopped - origin, continued - origin
stretches = [s for s in stretches if s[0] > watched - origin]
cut = [s for s in stretches if s[0] < stop <= s[1] + 0.15]
rest = [s for s in stretches if back - 0.1 <= s[0] <= back + 0.5]
calls, wrong = {}, []
for s in stretches:
    if s in cut or s in rest:
        continue
    of = [t for t in settles if t - 0.2 <= s[0] <= t + 0.6]
    if len(of) != 1 or of[0] in calls or abs(s[1] - s[0] - 1) > 0.1:
        wrong.append("%.2f s of sound at %.2f s" % (s[1] - s[0], s[0] - back))
    else:
        calls[of[0]] = s
after = [t for t in settles if t > back]
heard = sum(s[1] - s[0] for s in cut + rest)
if len(cut) != 1:
    print("not %d calls sounding at the stop" % len(cut))
elif wrong:
    print("not heard besides the calls: " + ", ".join(wrong))
elif heard > 1.05:
    print("not the call cut by the stop sounded %.2f s in all, of its 1 s" % heard)
elif len(after) < 3 or any(t not in calls for t in after):
    print("not %d of the %d numbers after the stop called" % (sum(t in calls for t in after), len(after)))
else:
    print("ok the call cut by the stop sounded %.2f s before it and %.2f s after, %.2f s of its 1 s;"
          " each of the %d numbers after it called once, in full, as it settled"
          % (cut[0][1] - cut[0][0], sum(s[1] - s[0] for s in rest), heard, len(after)))
CHECK
}

# With the chain running, stops the program once a call has spoken a little and continues it;
# verdict tells what was heard across the stop, as calls_across does.
stop_in_a_call() {
    start_listening && wait_for 10 hushed
    rm -f "$work/calls.txt"
    local watched=$EPOCHREALTIME
    watch_numbers 60 >"$work/calls.txt" &
    local watcher=$!
    if ! wait_for 20 speaking; then
        stop_listening
        kill "$watcher"
        verdict="not no call was heard within 20 s"
        return
    fi
    stop_for 8
    wait_for 30 has_numbers $(($(numbers) + 3))
    press_key c
    wait_for 20 draw_still
    stop_listening
    kill "$watcher"
    sounded >"$work/sounded.txt"
    verdict=$(calls_across "$work/sounded.txt" "$work/calls.txt" "$origin" "$watched" "$stopped" \
        "$continued")
}

# hear_a_stopped_call <whose call>: the chain with the voice on, stopped in a call and continued.
hear_a_stopped_call() {
    start_chain "lid, $1" || return 1
    stop_in_a_call
    if [ "${verdict%% *}" = ok ]; then
        ok "stopped while $1 speaks: ${verdict#ok }"
    else
        not_ok "lid, $1" "${verdict#not }"
        sed 's/^/e2e:   sounded /' "$work/sounded.txt" 2>/dev/null
    fi
    stop_program
}

# Stopped while a number's call speaks, Open JTalk's or the host's recording: the call is not
# heard again, as a whole or from its start, after the continue; it may finish its rest. Each
# number after it is called once, as ever. No number sound, so the calls alone are heard.
step_lid_calling() {
    sed -i '5s/.*//' "$folder/def.txt"
    printf '[voice]\non=true\n' >"$folder/korimbo.ini"
    if make_tone_calls; then
        hear_a_stopped_call "Open JTalk's call"
    else
        not_ok "lid, a call" "Open JTalk did not make the calls of every number within 3 minutes"
    fi
    mkdir -p "$folder/sound/voice"
    local n
    for n in $(seq 1 75); do
        sox -n -r 44100 -c 1 -b 16 "$folder/sound/voice/$n.wav" synth 1 sine 1000 vol 0.5
    done
    hear_a_stopped_call "the host's recording"
    rm -rf "$folder/sound/voice"
    write_settings 0
    rm -f "$folder/korimbo.ini"
}

# The wall clock as libfaketime sets it: an offset from the real one, read at every call.
set_wall() { echo "$1" >"$work/faketime"; }

# How far the time of day of the last number in game.txt lies from the real one, in seconds.
last_number_ahead() {
    local at
    at=$(grep '^番号 ' "$folder/game.txt" | tail -n 1 | cut -d' ' -f6)
    echo $(($(date -d "$at" +%s) - $(date +%s)))
}

# A time server sets the wall clock an hour forward mid-game and back again: the draw keeps its
# rounds (they run on the monotonic clock), and game.txt and record.csv write down the time of
# day as it was at each number and prize.
step_wall_clock() {
    local faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
    [ -f "$faketime" ] || { not_ok "wall clock" "libfaketime is not installed"; return 1; }
    set_wall "+0"
    program_env=(LD_PRELOAD="$faketime" FAKETIME_TIMESTAMP_FILE="$work/faketime" FAKETIME_NO_CACHE=1
        DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0)
    start_chain "wall clock" || return 1
    set_wall "+1h"
    watch_numbers 5 >"$work/wall.txt"
    local ahead
    ahead=$(last_number_ahead)
    # In the pause after a number, when the host may draw a prize.
    wait_for 10 has_numbers $(($(numbers) + 1))
    press_key space
    wait_for 20 test -s "$folder/record.csv"
    local won
    won=$(tail -n 1 "$folder/record.csv" | cut -d, -f1)
    click "${start_at[@]}"
    set_wall "+0"
    watch_numbers 5 >>"$work/wall.txt"
    local back closest
    back=$(last_number_ahead)
    closest=$(awk 'NR > 1 { gap = $1 - at; if (!n++ || gap < least) least = gap }
                   $2 > 1 { least = 0 } { at = $1 } END { printf "%.2f", least }' "$work/wall.txt")
    local won_ahead=$(($(date -d "$won" +%s) - $(date +%s)))
    if [ "${ahead#-}" -ge 3540 ] && [ "${ahead#-}" -le 3660 ] && [ "${back#-}" -le 60 ] &&
        [ "$won_ahead" -ge 3480 ] && [ "$won_ahead" -le 3660 ] &&
        awk -v c="$closest" 'BEGIN { exit !(c >= 1.5) }'; then
        ok "the wall clock set an hour forward and back: numbers ${ahead} s and ${back} s from the real time, the prize at $won, rounds at least $closest s apart"
    else
        not_ok "wall clock" "numbers ${ahead} s then ${back} s from the real time, the prize \"$won\" ($won_ahead s), rounds $closest s apart"
    fi
    stop_program
    program_env=()
}

# Records what the sink plays into the file until the recording is stopped.
record_sink() {
    parec -d "$1.monitor" --format=s16le --rate=44100 --channels=2 >"$2" 2>/dev/null &
    parec_pid=$!
}

heard_in() {
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n stat 2>&1 |
        awk '/Maximum amplitude/ { exit !($3 > 0.05) }'
}

# Draws a number and tells whether its sound was heard on the sink.
heard_on() {
    record_sink "$1" "$work/$1.raw"
    local drawn
    drawn=$(numbers)
    click "${start_at[@]}"
    wait_for 20 heard_in "$work/$1.raw"
    local heard=$?
    stop_listening
    wait_for 20 has_numbers $((drawn + 1))
    return $heard
}

# A projector plugged in mid-game becomes the default output, and later the laptop's own output
# goes: each time the next number's sound is heard on the default one, without a restart.
step_sound_moves() {
    rm -f "$folder/game.txt" "$folder/game-previous.txt"
    start_program || { not_ok "sound" "the program did not open"; return 1; }
    heard_on e2e || { not_ok "sound" "the first number was not heard"; return 1; }
    pactl load-module module-null-sink sink_name=hdmi >/dev/null && pactl set-default-sink hdmi
    if heard_on hdmi; then
        ok "a new default output: the next number's sound is heard there"
    else
        not_ok "sound" "the number drawn after a new default output came was not heard there"
    fi
    pactl load-module module-null-sink sink_name=hdmi2 >/dev/null && pactl set-default-sink hdmi2
    pactl unload-module "$(pactl list short modules | awk '/sink_name=hdmi( |$)/ { print $1 }')"
    if heard_on hdmi2; then
        ok "the output in use gone, another the default: the next number's sound is heard there"
    else
        not_ok "sound" "the number drawn after the output in use went was not heard on the default"
    fi
    stop_program
}

e2e_setup || exit 1
step_lid
step_lid_phones
step_lid_page
step_lid_calling
step_wall_clock
step_sound_moves
[ "$failed" -eq 0 ]
