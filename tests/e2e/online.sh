#!/usr/bin/env bash
# Guests anywhere follow the real program through an MQTT broker: Debian's mosquitto, started here
# on the loopback with the README's configuration, carries what the program under Xvfb publishes
# to mosquitto_sub and to the written page in a headless Chromium; the read-only user cannot
# publish, the password lives in a keyring (gnome-keyring in a D-Bus session of its own) and
# nowhere else, and a broker that stops, freezes, is not there or refuses TLS costs the game
# nothing. Only 127.0.0.1 is ever asked for anything.
#
#   tests/e2e/online.sh [korimbo executable]
#
#   E2E_ONLINE_SHOTS=<folder>  also keeps the page's and the settings' screenshots there
#
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/parts/pagechecks.sh"

code=3479acdefg
topic=korimbo/$code
publish_password=Pub-$RANDOM$RANDOM-secret
guest_password=guest-$RANDOM
broker=$work/broker
broker_pid=""

# The README's configuration, on the loopback: the same users and ACL, plain listeners on free
# ports, and no persistence, so a restarted broker has forgotten the game until Korimbo tells it.
write_broker_config() {
    mkdir -p "$broker"
    sed -e "s#^password_file .*#password_file $broker/passwd#" \
        -e "s#^acl_file .*#acl_file $broker/acl#" \
        -e "s#^persistence true#persistence false#" -e "/^persistence_location/d" \
        -e "/^certfile/d" -e "/^keyfile/d" \
        -e "s#^listener 8883#listener $mqtt_port 127.0.0.1#" \
        -e "s#^listener 8081#listener $ws_port 127.0.0.1#" \
        "$root/online/mosquitto/korimbo.conf" >"$broker/mosquitto.conf"
    # Started by root the broker would become the user mosquitto, who may not read these files.
    echo "user $(id -un)" >>"$broker/mosquitto.conf"
    cp "$root/online/mosquitto/korimbo.acl" "$broker/acl"
    mosquitto_passwd -c -b "$broker/passwd" korimbo "$publish_password" &&
        mosquitto_passwd -b "$broker/passwd" guest "$guest_password"
}

broker_up() { (exec 3<>"/dev/tcp/127.0.0.1/$mqtt_port") 2>/dev/null; }

start_broker() {
    mosquitto -c "$broker/mosquitto.conf" >>"$broker/log" 2>&1 &
    broker_pid=$!
    wait_for 20 broker_up
}

stop_broker() {
    [ -n "$broker_pid" ] || return 0
    kill -CONT "$broker_pid" 2>/dev/null
    kill "$broker_pid" 2>/dev/null
    wait "$broker_pid" 2>/dev/null
    broker_pid=""
}

as_guest=(-h 127.0.0.1 -u guest -P "$guest_password")

# The retained state as the read-only user receives it on subscribing: "topic payload" lines.
retained() {
    timeout 10 mosquitto_sub "${as_guest[@]}" -p "$mqtt_port" -t "$topic/#" -v -W 2 2>/dev/null
    true
}

# The numbers retained, in drawing order, comma-separated.
retained_numbers() {
    retained | python3 -c '
import json, sys
lines = [line.split(" ", 1) for line in sys.stdin.read().splitlines() if line.count(" ") and
         not line.endswith(" ")]
def parsed(payload):
    try:
        return json.loads(payload)
    except ValueError:
        return {}
state = {topic.rsplit("/", 2)[-1] if "/n/" not in topic else "n" + topic.rsplit("/", 1)[1]:
         parsed(payload) for topic, payload in lines}
game = state.get("phase", {}).get("game")
numbers = sorted((v["at"], int(k[1:])) for k, v in state.items()
                 if k.startswith("n") and v.get("game") == game)
print(",".join(str(n) for _, n in numbers))'
}

retained_count() { retained_numbers | tr ',' '\n' | grep -c .; }

logged() { grep -qF "$1" "$work/korimbo.log"; }

# settings_ini <broker address>: the online tab's settings as a host would fill them in.
settings_ini() {
    printf '[online]\non=true\nbroker=%s\nuser=korimbo\nsocket=ws://127.0.0.1:%s\n' "$1" "$ws_port" \
        >"$folder/korimbo.ini"
    printf 'pageUser=guest\npagePassword=%s\npageUrl=https://example.com/bingo-online.html\n' \
        "$guest_password" >>"$folder/korimbo.ini"
    printf 'code=%s\n[cards]\nseries=K7QF\nprinted\\K7QF=20\n' "$code" >>"$folder/korimbo.ini"
}

find_asking() {
    asking=$(xdotool search --onlyvisible --name '^オンライン配信のパスワード$' 2>/dev/null | head -n 1)
    [ -n "$asking" ]
}

# type_password <password>: answers the program's question for the publishing password.
type_password() {
    wait_for 30 find_asking || return 1
    sleep 0.5
    xdotool windowfocus --sync "$asking" 2>/dev/null
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_for 10 eval '! find_asking'
}

# The program's own process: started in a D-Bus session of its own, it is the session's child
# beside the session's bus.
program_process() { pgrep -x -P "$app_pid" korimbo; }

with_keyring() {
    program_prefix=(dbus-run-session -- bash -c \
        'echo -n e2e | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' keyring)
}

# ---------------------------------------------------------------- the steps

step_keyring() {
    settings_ini "mqtt://127.0.0.1:$mqtt_port"
    with_keyring
    start_program || { not_ok "start" "no window within 60 s"; return 1; }
    answer_question Escape >/dev/null 2>&1
    if ! type_password "$publish_password"; then
        not_ok "password" "the program did not ask for the publishing password"
        return 1
    fi
    if wait_for 20 logged "オンライン配信：配信中"; then
        ok "the password asked for once connects the program to the broker (配信中)"
    else
        not_ok "connect" "no 配信中 within 20 s"
        return 1
    fi
    quit_by_keys "quit" || return 1
    start_program || { not_ok "start again" "no window within 60 s"; return 1; }
    answer_question Escape >/dev/null 2>&1
    sleep 2
    if wait_for 20 logged "オンライン配信：配信中" && ! find_asking; then
        ok "started again, the program finds the password in the keyring and connects unasked"
    else
        not_ok "keyring" "the program did not connect from the keyring's password"
        return 1
    fi
}

step_password_nowhere() {
    local found="" pid
    pid=$(program_process)
    grep -rqF "$publish_password" "$folder" && found="$found the application folder,"
    grep -qF "$publish_password" "$work/korimbo.log" && found="$found the log,"
    [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF "$publish_password" &&
        found="$found the arguments,"
    if [ -z "$pid" ]; then
        not_ok "password" "the program's process was not found"
    elif [ -z "$found" ]; then
        ok "the password is not in korimbo.ini (nor the folder), the log or the arguments"
    else
        not_ok "password" "the password was found in$found"
    fi
}

step_settles() {
    timeout 120 mosquitto_sub "${as_guest[@]}" -p "$mqtt_port" -t "$topic/#" -v >"$work/live.txt" 2>&1 &
    local live=$!
    sleep 1
    wait_for 20 board_settled || { not_ok "draws" "the board did not hold still"; return 1; }
    local k
    for k in 0 1 2; do
        draw_number "$k" "draws" || return 1
    done
    wait_for 10 eval '[ "$(grep -c "^$topic/n/[0-9]* {" "$work/live.txt")" -ge 3 ]'
    kill "$live" 2>/dev/null
    numbers=$(retained_numbers)
    local heard
    heard=$(grep -c "^$topic/n/[0-9]* {" "$work/live.txt")
    if [ "$heard" -eq 3 ] && grep -q "\"count\":3" "$work/live.txt"; then
        ok "mosquitto_sub as the read-only user hears each of the three settles as it happens"
    else
        not_ok "settles" "the subscriber heard $heard numbers: $(head -c 600 "$work/live.txt")"
    fi
    if [ "$(tr ',' '\n' <<<"$numbers" | grep -c .)" -eq 3 ]; then
        ok "a new subscriber receives the retained game: the three numbers ($numbers) and the phase"
    else
        not_ok "retained" "the broker kept \"$numbers\""
    fi
}

step_acl() {
    local before after
    before=$(retained | grep "/phase ")
    timeout 10 mosquitto_pub "${as_guest[@]}" -p "$mqtt_port" -t "$topic/phase" -r -q 1 \
        -m '{"state":"finished","max":75,"count":0,"game":"x"}' 2>/dev/null
    timeout 10 mosquitto_pub "${as_guest[@]}" -p "$mqtt_port" -t "$topic/n/99" -r -q 1 \
        -m '{"at":1,"colour":"#000000","game":"x"}' 2>/dev/null
    after=$(retained)
    if [ -n "$before" ] && [ "$(grep "/phase " <<<"$after")" = "$before" ] &&
        ! grep -q "/n/99 " <<<"$after"; then
        ok "the read-only user's publishes to the topic are refused by the ACL"
    else
        not_ok "ACL" "before: $before; after: $after"
    fi
}

# ゲーム → オンライン用ページを書き出す...: the entry just above 拡張設定..., the last one.
open_game_menu_entry() {
    xdotool mousemove "$((content_x + 127))" "$((content_y - 12))" click 1
    sleep 0.8
    local up
    for up in $(seq 1 "$1"); do xdotool key Up; done
    xdotool key Return
}

find_chooser() {
    chooser=$(xdotool search --onlyvisible --name 'ファイル|保存|Save' 2>/dev/null | head -n 1)
    [ -n "$chooser" ]
}

step_page() {
    page=$work/bingo-online.html
    open_game_menu_entry 2
    if ! wait_for 15 find_chooser; then
        not_ok "page" "no file chooser after ゲーム → オンライン用ページを書き出す..."
        shot "$work/no-chooser.png"
        return 1
    fi
    xdotool windowfocus --sync "$chooser" 2>/dev/null
    xdotool key ctrl+a
    xdotool type --delay 10 "$page"
    xdotool key Return
    sleep 1.5
    xdotool key Return
    if ! wait_for 10 test -s "$page"; then
        not_ok "page" "nothing was written at $page"
        return 1
    fi
    local chips='[...document.querySelectorAll("#order .chip")].map((c) => c.textContent).join()'
    if phone "file://$page" "wait:$chips === \"$numbers\"" "shot:$shots/page.png" >/dev/null; then
        ok "the written page in Chromium shows the numbers drawn ($numbers) through the broker"
    else
        not_ok "page" "the page did not show \"$numbers\""
    fi
    # Card 1 of the series K7QF as the program deals it (the cards' own tests pin it too).
    local cells='[...document.querySelectorAll("#card span:not(.head)")].map((c) => c.textContent).join(" ")'
    local dealt="8 18 41 59 74 7 24 39 50 66 2 17 FREE"
    if phone "file://$page#1" "wait:$cells.startsWith(\"$dealt\")" "shot:$shots/page-card.png" \
        >/dev/null; then
        ok "card 1 typed on the page is dealt there exactly as the program deals it"
    else
        not_ok "card" "the page's card 1 does not start with $dealt"
    fi
    local note='document.getElementById("cardnote").textContent' refused
    refused=$(phone "file://$page#21" "wait:/印刷|カード No/.test($note)" "print:$note + \" / \" + $cells")
    if [ "$refused" = "このカードは印刷されていません / " ]; then
        ok "card 21 of the 20 printed is refused on the page, as on the local one"
    else
        not_ok "card 21" "the page shows \"$refused\""
    fi
    have_axe || return 0
    local language
    for language in ja-JP en-US; do
        check_state "the online page with card 1 ($language)" "$(phone --lang "$language" \
            "file://$page#1" "wait:$cells.startsWith(\"$dealt\")" "${page_checks[@]}" | tail -n 5)"
    done
    local english='[document.documentElement.lang, document.querySelector("h2").textContent, document.getElementById("cardnote").textContent].join("|")'
    local got
    got=$(phone --lang en-US "file://$page#1" "wait:$cells.startsWith(\"$dealt\")" \
        "print:$english" "shot:$shots/page-english.png" | tail -n 1)
    if [ "$got" = "en|My card|Card No. 0001" ]; then
        ok "the online page is in English on a phone set to it"
    else
        not_ok "online page in English" "it shows \"$got\""
    fi
}

step_broker_restarted() {
    stop_broker
    draw_number 3 "broker stopped" || return 1
    start_broker || { not_ok "restart" "the broker did not start again"; return 1; }
    if wait_for 30 eval '[ "$(retained_count)" -eq 4 ]'; then
        numbers=$(retained_numbers)
        ok "a number drawn while the broker was down reaches it once it is back ($numbers)"
    else
        not_ok "restart" "the broker restarted holds \"$(retained_numbers)\""
    fi
}

# A certificate authority of the test's own, which the probe's OpenSSL takes as the system's, and
# the broker's certificate for 127.0.0.1 signed by it.
make_certificates() {
    local tls=$work/tls
    mkdir -p "$tls"
    openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Korimbo e2e" \
        -keyout "$tls/ca.key" -out "$tls/ca.pem" &&
        openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$tls/broker.key" \
            -out "$tls/broker.csr" &&
        openssl x509 -req -days 1 -in "$tls/broker.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" \
            -CAcreateserial -extfile <(echo "subjectAltName=IP:127.0.0.1") -out "$tls/broker.pem"
}

# The real-clock probe takes a broker of its own through every fault while the game spins.
step_probe() {
    local probe
    probe=$(dirname "$program")/tests/online_probe
    [ -x "$probe" ] || { not_ok "faults" "no probe at $probe (build the tests)"; return 1; }
    make_certificates >/dev/null 2>&1 || { not_ok "faults" "openssl made no certificates"; return 1; }
    local config=$work/faulty.conf port tls_port
    port=$(free_port) && tls_port=$(free_port)
    sed -e "s#^listener $mqtt_port #listener $port #" -e "/^listener $ws_port/,/^protocol/d" \
        "$broker/mosquitto.conf" >"$config"
    printf 'listener %s 127.0.0.1\ncertfile %s\nkeyfile %s\n' "$tls_port" \
        "$work/tls/broker.pem" "$work/tls/broker.key" >>"$config"
    echo "$publish_password" | (cd "$work" && env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
        DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus SSL_CERT_FILE=$work/tls/ca.pem \
        timeout 200 "$probe" --broker "mqtt://127.0.0.1:$port" --user korimbo --faults "$config" \
        --tls-port "$tls_port") >"$work/probe.txt" 2>&1
    local status=$?
    grep -v '^settle \|^[0-9]*: \|オンライン配信' "$work/probe.txt" | sed -n '/^| broker/,$p' | sed 's/^/e2e:   /'
    if [ "$status" -eq 0 ]; then
        ok "through a broker stopped, started again, frozen for 30 s, not there, refusing TLS and then over TLS the ticks keep their time and the broker ends with the whole game"
    else
        not_ok "faults" "the probe missed a target (status $status)"
    fi
}

step_page_catches_up() {
    local chips='[...document.querySelectorAll("#order .chip")].map((c) => c.textContent).join()'
    if phone "file://$page" "wait:$chips === \"$numbers\"" "shot:$shots/page-after-restart.png" \
        >/dev/null; then
        ok "the page catches up from the retained state: all four numbers"
    else
        not_ok "page after the restart" "the page did not show \"$numbers\""
    fi
}

# A broker gone silent (frozen) shows on the page within 15 s: the page asks it for a sign of life.
step_page_sees_a_silent_broker() {
    local chips='[...document.querySelectorAll("#order .chip")].map((c) => c.textContent).join()'
    local link='document.getElementById("link").textContent' stopped took
    phone "file://$page" "wait:$chips === \"$numbers\"" "print:$link === \"\"" \
        "wait:$link !== \"\"" "print:$link" >"$work/silent.txt" 2>&1 &
    local watching=$!
    wait_for 30 grep -q . "$work/silent.txt"
    kill -STOP "$broker_pid"
    stopped=$(date +%s%N)
    wait "$watching"
    took=$((($(date +%s%N) - stopped) / 1000000))
    kill -CONT "$broker_pid"
    if [ "$(head -n 1 "$work/silent.txt")" = True ] && [ "$(wc -l <"$work/silent.txt")" -eq 2 ] &&
        [ "$took" -le 15000 ]; then
        ok "a frozen broker shows on the page after $took ms: 「$(tail -n 1 "$work/silent.txt")」"
    else
        not_ok "silent broker" "after $took ms the page said: $(paste -sd'|' "$work/silent.txt")"
    fi
}

links() { grep -c "u'korimbo'" "$broker/log"; }
timeouts() { grep -c "has exceeded timeout" "$broker/log"; }

# The program stopped (a laptop's lid) until the broker drops it for its silence, which it does
# one and a half keep-alives (45 s) after the link last spoke: continued, the link finds itself
# dropped and connects again by itself, and the next number reaches a subscriber and the retained
# game.
step_lid() {
    local links_before timeouts_before stopped continued took
    links_before=$(links) timeouts_before=$(timeouts)
    timeout 150 mosquitto_sub "${as_guest[@]}" -p "$mqtt_port" -t "$topic/n/+" -v \
        >"$work/lid-sub.txt" 2>&1 &
    local sub=$!
    local program
    program=$(program_process) || { not_ok "lid" "the program's process was not found"; return 1; }
    stopped=$SECONDS
    kill -STOP "$program"
    wait_for 60 eval '[ "$(timeouts)" -gt "$timeouts_before" ]'
    local dropped=$?
    continued=$SECONDS
    kill -CONT "$program"
    local back=$EPOCHREALTIME
    wait_for 30 eval '[ "$(links)" -gt "$links_before" ]'
    took=$(awk -v from="$back" -v now="$EPOCHREALTIME" 'BEGIN { printf "%.1f", now - from }')
    if [ "$dropped" -ne 0 ]; then
        not_ok "lid" "the broker did not drop the program in $((continued - stopped)) s of its stop"
    elif [ "$(links)" -le "$links_before" ]; then
        not_ok "lid" "the program did not connect again within 30 s of its continue"
    elif draw_number 4 "lid" &&
        wait_for 20 eval '[ "$(grep -c "^$topic/n/[0-9]* {" "$work/lid-sub.txt")" -ge 5 ]' &&
        wait_for 20 eval '[ "$(retained_count)" -eq 5 ]'; then
        ok "stopped $((continued - stopped)) s, until the broker dropped it for its silence; the program connected again $took s after it continued; the next number reached a subscriber and the broker holds all five"
    else
        not_ok "lid" "after the program connected again the subscriber heard $(grep -c "^$topic/n/" "$work/lid-sub.txt") numbers and the broker holds \"$(retained_numbers)\""
    fi
    kill "$sub" 2>/dev/null
}

step_quit_frozen() {
    kill -STOP "$broker_pid"
    local started=$SECONDS
    quit_by_keys "quit with the broker frozen"
    local took=$((SECONDS - started))
    kill -CONT "$broker_pid"
    if [ "$took" -le 5 ]; then
        ok "Ctrl+Q with the broker frozen quits in ${took} s"
    else
        not_ok "quit" "Ctrl+Q took $took s with the broker frozen"
    fi
}

# 拡張設定 opened on its last tab, オンライン配信.
show_online_tab() {
    open_game_menu_entry 1
    sleep 1.5
    local settings
    settings=$(xdotool search --onlyvisible --name '^拡張設定$' 2>/dev/null | head -n 1)
    [ -n "$settings" ] || return 1
    xdotool windowfocus --sync "$settings" 2>/dev/null
    xdotool key ctrl+shift+Tab
    sleep 1
}

step_wrong_password() {
    settings_ini "mqtt://127.0.0.1:$mqtt_port"
    start_program || { not_ok "wrong password" "no window within 60 s"; return 1; }
    answer_question Return >/dev/null 2>&1
    type_password "wrong-$publish_password" || { not_ok "wrong password" "not asked"; return 1; }
    if wait_for 20 logged "オンライン配信：接続できません：ユーザー名かパスワードが認められません（Connection Refused: not authorised.）"; then
        show_online_tab && shot "$shots/settings-wrong-password.png"
        ok "a wrong password (no keyring: asked for this run) is refused with its reason in Japanese and the broker's words"
    else
        not_ok "wrong password" "the log says: $(grep オンライン "$work/korimbo.log" | tail -n 2)"
    fi
    stop_program
}

main() {
    shots=${E2E_ONLINE_SHOTS:-$work}
    mkdir -p "$shots" && shots=$(realpath "$shots")
    e2e_setup || return
    for tool in mosquitto mosquitto_sub mosquitto_pub mosquitto_passwd chromium python3 \
        dbus-run-session gnome-keyring-daemon openssl; do
        command -v "$tool" >/dev/null || { not_ok "set-up" "$tool is not installed"; return; }
    done
    mqtt_port=$(free_port) && ws_port=$(free_port) || { not_ok "set-up" "no free port"; return; }
    write_broker_config >/dev/null 2>&1 || { not_ok "set-up" "mosquitto_passwd failed"; return; }
    start_broker || { not_ok "set-up" "mosquitto did not start: $(tail -n 3 "$broker/log")"; return; }
    trap 'stop_broker; finish' EXIT
    step_keyring || return
    step_password_nowhere
    step_settles && step_acl && step_page
    step_broker_restarted && step_page_catches_up && step_page_sees_a_silent_broker
    step_lid
    step_quit_frozen
    # No keyring from here on: the password is asked for, and no D-Bus is started for one.
    program_prefix=(env DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus)
    step_wrong_password
    step_probe
}

main
[ "$failed" -eq 0 ]
