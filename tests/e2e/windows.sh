#!/usr/bin/env bash
# Korimbo for Windows under Wine. packaging/windows.sh builds the zip, the installer and the unit
# tests as Windows programs, signed with a certificate of the script's own; then, in a Wine folder
# and home of the script's own under Xvfb, with a PulseAudio of its own playing into a null sink:
#   - the unit tests run under Wine (ctest, with Wine as the emulator);
#   - korimbo.exe carries its version and manifest, it and the installer are signed, and
#     korimbo.com, its console twin, prints the command line's answers with Linux's statuses;
#   - korimbo.exe from the zip starts in a fresh folder with a host's MP3 as music, heard on the
#     sink; draws a number on a click, opens the audience window with F5 and the settings, serves
#     the guests' page on the loopback, and quits on Ctrl+Q with a 29-line def.txt; --print-cards
#     writes a PDF that pdftotext reads back; the session's end (log-off) saves def.txt;
#   - the number sound, a recorded call and the prize sound are heard within 0.2 s of the moment
#     the program logs playing each;
#   - the online tab connects to Debian's mosquitto on the loopback over mqtt://, the password
#     asked for once, and then over mqtts://, the password from Windows' Credential Manager and
#     the broker's certificate authority trusted in Windows' own store; a guest's mosquitto_sub
#     hears each number drawn;
#   - the installer installs silently, with its Start menu entry; the installed program keeps its
#     files in Documents\Korimbo; the uninstaller removes the program and leaves that folder; a
#     reinstall finds a copy in another folder, closes it while it runs and upgrades it there;
#   - installed in a folder named in Japanese with a space, the program makes every number's call
#     ahead with the Open JTalk it ships; a call is heard within 0.2 s of the moment the program
#     logs playing it, and lasts as long as Debian's own Open JTalk makes it on Linux (within 5 %).
#
#   tests/e2e/windows.sh [ignored: the Linux program the other scripts take]
#
#   E2E_WINDOWS_SHOTS=<folder>  also keeps screenshots there: the windows and the installer's pages
#
# Without a built Windows Qt (scripts/windows-qt.sh) the script builds one only on a machine of
# at least 8 cores, and otherwise says in one line that it skipped.
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! "$here/../../scripts/windows-qt.sh" --where >/dev/null && [ "$(nproc)" -lt 8 ]; then
    echo "e2e: windows: skipped: no Windows Qt is built yet, and $(nproc) cores are too few to build it"
    exit 0
fi
source "$here/lib.sh"
source "$here/parts/listening.sh"

version_text=$(sed -n 's/^project(Korimbo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip=$root/build/windows/Korimbo-$version_text-win64.zip
setup=$root/build/windows/Korimbo-$version_text-setup.exe
code=k7qfmn
shots=${E2E_WINDOWS_SHOTS:-}

# ---------------------------------------------------------------- Wine

wine_setup() {
    export HOME=$work/home WINEPREFIX=$work/wine WINEDEBUG=-all
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    mkdir -p "$HOME"
    wineboot --init >"$work/wineboot.log" 2>&1 && wait_for 60 test -f "$WINEPREFIX/system.reg" ||
        return 1
    # Japanese Windows draws its dialogs (the installer's pages) in a Japanese font; Wine's own
    # fonts have no kana, so the Wine folder borrows Debian's.
    local font
    for font in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "ＭＳ Ｐゴシック" "MS PGothic" "MS UI Gothic"; do
        LANG=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" \
            /d "Noto Sans CJK JP" /f >>"$work/wineboot.log" 2>&1
    done
    # Each sound the program plays is logged on its standard error with the moment it was asked
    # for. Wine keeps Linux's QT_ variables from Windows programs: the Wine folder's own
    # environment gives them.
    local name value
    while IFS== read -r name value; do
        wine reg add 'HKCU\Environment' /v "$name" /d "$value" /f >>"$work/wineboot.log" 2>&1
    done <<'EOF'
QT_FORCE_STDERR_LOGGING=1
QT_LOGGING_RULES=korimbo.sound.info=true
QT_MESSAGE_PATTERN=%{time yyyy-MM-dd HH:mm:ss.zzz} %{category}: %{message}
EOF
}

windows_finish() {
    stop_program
    stop_broker
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    finish
}

# The Windows user's own folders in the Wine folder.
user_folder() { echo "$WINEPREFIX/drive_c/users/$(id -un)"; }

start_windows_program() {
    : >"$work/korimbo.log"
    (cd "$(dirname "$1")" && exec wine "$1" >>"$work/korimbo.log" 2>&1) &
    app_pid=$!
    window=""
    wait_for 90 find_window || return 1
    measure window
}

keep_shot() {
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    shot "$shots/$1.png" && echo "e2e: saved $shots/$1.png"
}

# ---------------------------------------------------------------- the steps

# The build runs beside the other tests, some of them timed on the real clock: it takes half the
# cores, at a low priority.
build_jobs() { local half=$(($(nproc) / 2)); echo $((half < 2 ? 2 : half)); }

# The build is signed with a certificate of the script's own, as an organisation's would sign it.
make_certificate() {
    openssl req -x509 -newkey rsa:2048 -keyout "$work/sign.key" -out "$work/sign.crt" -days 2 \
        -nodes -subj "/CN=Korimbo e2e" 2>/dev/null &&
        openssl pkcs12 -export -inkey "$work/sign.key" -in "$work/sign.crt" -out "$work/sign.pfx" \
            -passout pass:e2e-secret
}

step_build() {
    make_certificate || { not_ok "build" "openssl made no certificate to sign with"; return 1; }
    if KORIMBO_WINDOWS_TESTS=ON KORIMBO_WINQT_JOBS=${KORIMBO_WINQT_JOBS:-$(build_jobs)} \
        KORIMBO_SIGN_PASSWORD=e2e-secret "$root/packaging/windows.sh" --sign "$work/sign.pfx" \
        >"$work/build.log" 2>&1 </dev/null; then
        ok "packaging/windows.sh builds $(basename "$zip") ($(du -h "$zip" | cut -f1)) and $(basename "$setup") ($(du -h "$setup" | cut -f1))"
    else
        not_ok "build" "packaging/windows.sh failed:"
        tail -n 20 "$work/build.log" | sed 's/^/e2e:   | /'
        return 1
    fi
}

step_unit_tests() {
    local summary
    ctest --test-dir "$root/build/windows/build" -j "$(nproc)" --output-on-failure \
        >"$work/ctest.log" 2>&1
    summary=$(grep -E '^[0-9]+% tests passed' "$work/ctest.log")
    if grep -q '^100% tests passed' "$work/ctest.log"; then
        ok "the unit tests run as Windows programs under Wine: $summary"
    else
        not_ok "unit tests" "under Wine: ${summary:-ctest ran no test}"
        grep -E '\*\*\*Failed|Not Run|Timeout|Exception' "$work/ctest.log" | sed 's/^/e2e:   | /'
    fi
}

step_zip_start() {
    mkdir -p "$work/zip"
    unzip -q "$zip" -d "$work/zip" || { not_ok "zip" "$zip does not unzip"; return 1; }
    folder=$work/zip/Korimbo
    printf '[guests]\non=true\nport=%s\ncode=%s\n' "$port" "$code" >"$folder/korimbo.ini"
    choose_mp3_music || { not_ok "music" "no MP3 could be made with lame"; return 1; }
    listen_from_now || { not_ok "music" "the sound server could not be recorded"; return 1; }
    if start_windows_program "$folder/korimbo.exe"; then
        ok "korimbo.exe from the zip opens its window \"Korimbo\" under Wine"
    else
        not_ok "start" "no visible window named Korimbo within 90 s"
        return 1
    fi
}

step_draw() {
    wait_for 30 board_settled || { not_ok "draw" "the board did not hold still"; return 1; }
    draw_number 0 "draw" || return 1
    ok "ゲーム開始 draws a number and the board shows its disc"
    keep_shot main-window
}

step_audience() {
    local audience
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key F5
    if wait_for 20 eval 'audience=$(xdotool search --onlyvisible --name "^Korimbo 観客用$" | head -n 1); [ -n "$audience" ]'; then
        ok "F5 opens the audience window \"Korimbo 観客用\""
        sleep 1
        keep_shot audience-window
        xdotool windowfocus "$window" 2>/dev/null
        xdotool key F5
        wait_for 10 eval '[ -z "$(xdotool search --onlyvisible --name "^Korimbo 観客用$")" ]'
    else
        not_ok "audience" "no window named \"Korimbo 観客用\" within 20 s of F5"
    fi
}

step_settings() {
    click "${settings_at[@]}"
    if ! wait_for 20 find_settings; then
        not_ok "settings" "the window 設定画面 did not open within 20 s of clicking 設定"
        return 1
    fi
    sleep 1
    keep_shot settings
    eval "$(xdotool getwindowgeometry --shell "$settings")"
    xdotool mousemove "$((X + 59))" "$((Y + 566))" click 1
    if wait_for 15 eval '! find_settings'; then
        ok "設定 opens 設定画面, and 閉じる closes it"
    else
        not_ok "settings" "設定画面 was still open 15 s after clicking 閉じる"
    fi
}

# The version fields of an exe, as name=value lines: each value is the first text after its name.
version_fields() {
    wrestool -x --raw -t 16 "$1" 2>/dev/null | iconv -c -f UTF-16LE -t UTF-8 | tr '\0' '\n' |
        awk '/(Name|Description|Version|Copyright|Filename)$/ { match($0, /[A-Za-z]+$/)
                 field = substr($0, RSTART); next }
             field != "" && $0 != "" { print field "=" $0; field = "" }'
}

# What Explorer's Details and Windows read from the exe itself: its version and its manifest.
step_resources() {
    local exe=$work/zip/Korimbo/korimbo.exe fields manifest wanted missing=""
    fields=$(version_fields "$exe")
    manifest=$(wrestool -x --raw -t 24 "$exe" 2>/dev/null)
    for wanted in ProductName=Korimbo CompanyName=Korimbo "FileVersion=$version_text" \
        "ProductVersion=$version_text" OriginalFilename=korimbo.exe "LegalCopyright=© 2026 Korimbo"; do
        grep -qxF "$wanted" <<<"$fields" || missing+=" $wanted"
    done
    for wanted in "<dpiAwareness[^>]*>PerMonitorV2<" "<activeCodePage[^>]*>UTF-8<" \
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>" 'level="asInvoker"'; do
        grep -q "$wanted" <<<"$manifest" || missing+=" $wanted"
    done
    if [ -z "$missing" ]; then
        ok "korimbo.exe carries its version $version_text and a manifest: per-monitor DPI, UTF-8, Windows 10 and 11"
    else
        not_ok "resources" "korimbo.exe lacks:$missing"
    fi
}

step_signatures() {
    local file unsigned=""
    for file in "$work/zip/Korimbo/korimbo.exe" "$setup"; do
        osslsigncode verify -CAfile "$work/sign.crt" -in "$file" >"$work/verify.log" 2>&1 ||
            unsigned+=" $(basename "$file")"
    done
    if [ -z "$unsigned" ]; then
        ok "packaging/windows.sh --sign signs korimbo.exe and the installer; osslsigncode verifies both"
    else
        not_ok "signatures" "not signed with the certificate:$unsigned"
        sed 's/^/e2e:   | /' "$work/verify.log"
    fi
    if grep -aq e2e-secret "$work/build.log"; then
        not_ok "signatures" "the certificate's password is in the build's output"
    fi
}

# What Wine cannot show (its prompts print whatever a program writes) is read from the files:
# korimbo.com is a console program, and korimbo.exe attaches to its prompt's console.
step_command_line() {
    local twin=$work/zip/Korimbo/korimbo.com out status
    if [ "$(x86_64-w64-mingw32-objdump -p "$twin" | grep -c "^Subsystem.*(Windows CUI)")" = 0 ] ||
        [ "$(x86_64-w64-mingw32-objdump -p "$work/zip/Korimbo/korimbo.exe" | grep -c AttachConsole)" = 0 ]; then
        not_ok "command line" "korimbo.com is no console program, or korimbo.exe attaches to no console"
        return 1
    fi
    out=$(cd "$(dirname "$twin")" && timeout 60 wine ./korimbo.com --version 2>/dev/null | tr -d '\r')
    status=$?
    (cd "$(dirname "$twin")" && timeout 60 wine ./korimbo.com --print-cards >/dev/null 2>"$work/usage.txt")
    local usage_status=$?
    if [ "$out" = "Korimbo $version_text" ] && [ "$status" = 0 ] && [ "$usage_status" = 2 ] &&
        grep -q "使い方：korimbo --print-cards" "$work/usage.txt"; then
        ok "korimbo.com, the console twin, prints --version and a wrong option's usage, with Linux's statuses 0 and 2"
    else
        not_ok "command line" "--version printed \"$out\" ($status); --print-cards alone ended with $usage_status: $(tr -d '\r' <"$work/usage.txt")"
    fi
}

answers() { curl -s -o /dev/null -w '%{http_code}' --max-time 5 "$@"; }

step_guests() {
    local page="http://127.0.0.1:$port/$code/"
    if wait_for 20 eval '[ "$(answers "$page")" = 200 ]' &&
        [ "$(answers "http://127.0.0.1:$port/zzzzzz/")" = 404 ]; then
        ok "the guests' page answers curl at $page, and a wrong code gets 404"
    else
        not_ok "guests" "no page at $page within 20 s"
    fi
}

# Ctrl+Q on the program's window; prints the seconds until its process ended (looked at every
# 20 ms, for at most 30 s), or fails.
timed_quit() {
    local started deadline=$((SECONDS + 30))
    xdotool windowfocus "$window" 2>/dev/null
    started=$(date +%s.%N)
    xdotool key ctrl+q
    while running; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.02
    done
    minus "$(date +%s.%N)" "$started"
}

# Korimbo's quit, and a bare Qt program's with the same menu entry in the same Wine folder.
step_quit() {
    local korimbo bare lines status
    korimbo=$(timed_quit) || { not_ok "quit" "the program was still running 30 s after Ctrl+Q"; return 1; }
    wait "$app_pid"
    status=$?
    app_pid=""
    lines=$(wc -l <"$folder/def.txt")
    if [ "$status" -eq 0 ] && [ "$lines" -eq 29 ]; then
        ok "Ctrl+Q quits, leaving a 29-line def.txt"
    else
        not_ok "quit" "the program ended with status $status, def.txt has $lines lines"
    fi
    cp "$root/build/windows/build/tests/barequit.exe" "$work/zip/Korimbo/"
    (cd "$work/zip/Korimbo" && exec wine ./barequit.exe >>"$work/korimbo.log" 2>&1) &
    app_pid=$!
    if ! wait_for 60 eval 'window=$(xdotool search --onlyvisible --name "^barequit$" | head -n 1); [ -n "$window" ]' ||
        ! bare=$(timed_quit); then
        not_ok "quit time" "the bare Qt program did not open, or did not quit on Ctrl+Q"
        stop_program
        return 1
    fi
    wait "$app_pid"
    app_pid=""
    if above "$korimbo" "$(awk -v b="$bare" 'BEGIN { print 1.5 * b }')"; then
        not_ok "quit time" "Ctrl+Q took $korimbo s, a bare Qt program's $bare s"
    else
        ok "Ctrl+Q ends Korimbo in $korimbo s, within 1.5 x a bare Qt program's $bare s"
    fi
}

step_cards() {
    (cd "$folder" && timeout 120 wine ./korimbo.exe --print-cards 4 cards.pdf --series k7qf) \
        >>"$work/korimbo.log" 2>&1
    local words
    words=$(pdftotext -raw "$folder/cards.pdf" - 2>/dev/null | tr -s ' \n' '  ')
    if [ "$(pdfinfo "$folder/cards.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')" = 1 ] &&
        [[ $words == *"No. 0001 シリーズ K7QF B I N G O 8 18 41 59 74 7 24 39 50 66 2 17 FREE"* ]]; then
        ok "--print-cards 4 cards.pdf writes a page of four cards that pdftotext reads back, card 1 as on Linux"
    else
        not_ok "cards" "cards.pdf is missing or unreadable: \"${words:0:80}\""
    fi
}

# Windows asks each program before the session ends; Korimbo closes and saves then.
step_log_off() {
    start_windows_program "$folder/korimbo.exe" || { not_ok "log-off" "no window"; return 1; }
    rm -f "$folder/def.txt"
    wineboot --end-session >>"$work/wineboot.log" 2>&1
    if wait_for 30 eval '! running' && [ "$(wc -l <"$folder/def.txt" 2>/dev/null)" = 29 ]; then
        ok "the session's end (wineboot --end-session) closes Korimbo, which saves def.txt"
    else
        not_ok "log-off" "after the session's end: running=$(running && echo yes || echo no), def.txt $(wc -l <"$folder/def.txt" 2>/dev/null || echo missing)"
    fi
    stop_program
}

# The process number a folder's lock names.
lock_holder() { head -n 1 "$folder/.korimbo.lock" 2>/dev/null | tr -d '\r'; }

# Korimbo killed with every Wine process, as on a laptop that crashed, leaves its folder's lock;
# the next start takes it over, though Wine gives the first program of a fresh Wine the same
# process number each time. A start while that one runs still leaves the folder to it.
step_killed() {
    local left second
    wineserver -k && wineserver -w
    start_windows_program "$folder/korimbo.exe" || { not_ok "killed" "no window"; return 1; }
    wait_for 30 board_settled
    wineserver -k
    wait "$app_pid" 2>/dev/null
    app_pid=""
    left=$(lock_holder)
    [ -n "$left" ] || { not_ok "killed" "the killed program left no lock to take over"; return 1; }
    rm -f "$folder/game.txt"
    if ! start_windows_program "$folder/korimbo.exe"; then
        not_ok "killed" "no window within 90 s of starting again: $(program_output | tail -n 1)"
        return 1
    fi
    second=$(cd "$folder" && timeout 60 wine ./korimbo.exe 2>&1 | tr -d '\r')
    if [[ $second == *"すでに動いています"* ]] && running; then
        ok "started again after its Wine processes were killed (its lock named process $left, the new start $(lock_holder)), and a further start leaves the folder to it"
    else
        not_ok "killed" "a start beside the running one said \"$second\", running=$(running && echo yes || echo no)"
    fi
    quit_by_keys "killed"
}

# The installer's pages, for the eye: it is started without /S and cancelled.
step_installer_pages() {
    [ -n "$shots" ] || return 0
    wine "$setup" >>"$work/korimbo.log" 2>&1 &
    local pid=$! page
    if wait_for 60 eval 'page=$(xdotool search --onlyvisible --name "Korimbo" | head -n 1); [ -n "$page" ]'; then
        sleep 2
        keep_shot installer-welcome
        xdotool windowfocus "$page" 2>/dev/null
        xdotool key Return
        sleep 2
        keep_shot installer-folder
    fi
    kill "$pid" 2>/dev/null
    wineserver -k 2>/dev/null
    wait "$pid" 2>/dev/null
}

step_install() {
    local programs
    programs="$(user_folder)/AppData/Local/Programs/Korimbo"
    start_menu="$(user_folder)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Korimbo.lnk"
    timeout 120 wine "$setup" /S >>"$work/korimbo.log" 2>&1
    if wait_for 30 test -f "$programs/korimbo.exe" -a -f "$programs/installed.txt" &&
        [ -f "$start_menu" ]; then
        ok "the installer installs silently into %LOCALAPPDATA%\\Programs\\Korimbo, with a Start menu entry"
        osslsigncode verify -CAfile "$work/sign.crt" -in "$programs/uninstall.exe" >/dev/null 2>&1 ||
            not_ok "signatures" "the installed uninstall.exe is not signed with the certificate"
    else
        not_ok "install" "no korimbo.exe and installed.txt in $programs, or no $start_menu"
        return 1
    fi
    installed=$programs
}

step_installed_program() {
    documents="$(user_folder)/Documents/Korimbo"
    start_windows_program "$installed/korimbo.exe" || { not_ok "installed" "no window"; return 1; }
    wait_for 30 board_settled
    quit_by_keys "installed program" || return 1
    if [ -d "$documents/item" ] && [ -d "$documents/sound" ] && [ -d "$documents/images" ] &&
        [ "$(wc -l <"$documents/def.txt" 2>/dev/null)" = 29 ] && [ ! -e "$installed/def.txt" ]; then
        ok "the installed program lays out Documents\\Korimbo with the samples and its def.txt"
    else
        not_ok "installed" "Documents\\Korimbo holds: $(ls "$documents" 2>/dev/null | tr '\n' ' ')"
    fi
}

step_uninstall() {
    wine "$installed/uninstall.exe" /S >>"$work/korimbo.log" 2>&1
    if wait_for 60 eval '[ ! -e "$installed" ] && [ ! -e "$start_menu" ]' &&
        [ -f "$documents/def.txt" ] && [ -d "$documents/item" ]; then
        ok "the uninstaller removes the program and its Start menu entry, and leaves Documents\\Korimbo"
    else
        not_ok "uninstall" "left: $(ls "$installed" 2>/dev/null | tr '\n' ' '); Documents\\Korimbo: $(ls "$documents" 2>/dev/null | tr '\n' ' ')"
    fi
}

# ---------------------------------------------------------------- the sounds

# The program's output, its Windows line ends undone.
program_output() { tr -d '\r' <"$work/korimbo.log"; }

# The wall-clock moment the program asked for a sound by that file's name; false until it has.
asked_for() {
    local line
    line=$(program_output | grep -a -m 1 -x ".* korimbo.sound: plays $1") || return 1
    date -d "${line:0:23}" +%s.%N
}

# The recording reaches its file a little late, and seconds late on a busy machine: its origin is
# the earliest its length gives at any moment, looked at every 50 ms while it runs (a length is
# never ahead of the sound, so that origin is never early).
follow_recording() {
    while kill -0 "$parec_pid" 2>/dev/null; do
        echo "$(date +%s.%N) $(stat -c %s "$work/heard.raw")"
        sleep 0.05
    done >"$work/lengths"
}

listen_from_now() {
    start_listening || return 1
    follow_recording &
}

take_origin() {
    origin=$(awk -v r=$rate '{ at = $1 - $2 / r / 2 } NR == 1 || at < earliest { earliest = at }
                             END { printf "%.6f", earliest }' "$work/lengths")
}

# heard_on_time <step> <file name> <seconds of it to hear>: the sound is heard on the sink from
# within 0.2 s of the moment the program asked for it, out of silence, for that long (the delay
# said counts from 50 ms before that moment, so it is never shorter than the real one). The
# recording must have run that long past the moment.
heard_on_time() {
    local asked event start delay before loudness
    asked=$(asked_for "$2") || { not_ok "$1" "the program never played $2"; return 1; }
    take_origin
    event=$(minus "$asked" "$origin")
    wait_for 20 recorded "$(awk -v e="$event" -v l="$3" 'BEGIN { print e + l + 0.3 }')"
    # Once the recording has caught up, its origin is known best.
    take_origin
    event=$(minus "$asked" "$origin")
    # The log's clock and the recording's agree to some 50 ms: the sound is looked for from then.
    event=$(minus "$event" 0.05)
    before=$(heard "$(minus "$event" 0.3)" 0.3 "RMS.*amplitude")
    start=$(samples | onset "$event")
    if [ -z "$start" ] || above "$before" 0.01; then
        not_ok "$1" "$2 was not heard out of silence after it was played (RMS ${before:-?} before)"
        return 1
    fi
    delay=$(minus "$start" "$event")
    loudness=$(heard "$start" "$3" "RMS.*amplitude")
    if above "$delay" 0.2 || ! above "$loudness" 0.05; then
        not_ok "$1" "$2 began $delay s after it was played, at RMS loudness $loudness"
        return 1
    fi
    ok "$1: $2 is heard $delay s after the program played it, at RMS loudness $loudness"
}

# The host's music is an MP3 of 1.2 s, named in Japanese, played looping from the start.
choose_mp3_music() {
    sox -n -r 44100 -c 2 -b 16 "$work/music.wav" synth 1.2 sine 330 vol 0.5 &&
        lame --silent -b 128 "$work/music.wav" "$folder/sound/ホストの曲.mp3" || return 1
    sed -i '7s/.*/ホストの曲.mp3/; 19s/.*/1/' "$folder/def.txt"
}

step_music() {
    wait_for 30 asked_for ホストの曲.mp3
    # Heard past the file's end: the loop goes on.
    heard_on_time "music" ホストの曲.mp3 2.5
    stop_listening
}

# A draw with the sample's number sound and the longest spin (4.4 s), so the 1.9 s drum roll has
# ended before the number settles and is called from a recording; then a prize draw with its sound.
step_sounds() {
    local called
    sed -i '5s/.*/ドラムロール.wav/; 6s/.*/ルーレット.wav/; 7s/.*//; 9s/.*/0/; 11s/.*/30/; 17s/.*/1/;
            18s/.*/1/; 19s/.*/0/' "$folder/def.txt"
    printf '[voice]\non=true\n' >"$folder/korimbo.ini"
    mkdir -p "$folder/sound/voice"
    for called in $(seq 1 75); do
        sox -n -r 22050 -c 1 -b 16 "$folder/sound/voice/$called.wav" synth 0.3 sine 1000 vol 0.5
    done
    listen_from_now || { not_ok "sounds" "the sound server could not be recorded"; return 1; }
    start_windows_program "$folder/korimbo.exe" || { not_ok "sounds" "no window"; return 1; }
    wait_for 30 board_settled
    rm -f "$folder/game.txt"
    click "${start_at[@]}"
    heard_on_time "number sound" ドラムロール.wav 1.5
    if wait_for 20 eval 'called=$(program_output | grep -a -o -m 1 "plays [0-9]*\.wav$")'; then
        heard_on_time "call" "${called#plays }" 0.25
    else
        not_ok "call" "no recording was played within 20 s of the draw"
    fi
    press_key space
    heard_on_time "prize sound" ルーレット.wav 2
    stop_listening
    quit_by_keys "sounds"
}

# db <louder> <quieter>: how many dB the first RMS loudness stands above the second.
db() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? 20 * log(a / b) / log(10) : 99) }'; }

# While a call speaks the music gives way to it and comes back after, as on Linux: the music a
# 300 Hz tone, the calls 1.5 s of 1000 Hz, told apart on the sink by their pitch. The music is
# looked at from the call's first moments, so music already handed to the system when the call
# begins must give way too.
step_ducking() {
    local called asked event start from tone loudest=0 before after
    cp "$folder/def.txt" "$work/def.before"
    sox -n -r 44100 -c 1 -b 16 "$folder/sound/hum.wav" synth 6 sine 300 vol 0.5
    for called in $(seq 1 75); do
        sox -n -r 22050 -c 1 -b 16 "$folder/sound/voice/$called.wav" synth 1.5 sine 1000 vol 0.5
    done
    sed -i '5s/.*//; 7s/.*/hum.wav/; 19s/.*/1/' "$folder/def.txt"
    printf '[voice]\non=true\n' >"$folder/korimbo.ini"
    rm -f "$folder/game.txt"
    listen_from_now || { not_ok "ducking" "the sound server could not be recorded"; return 1; }
    start_windows_program "$folder/korimbo.exe" || { not_ok "ducking" "no window"; return 1; }
    wait_for 30 board_settled
    click "${start_at[@]}"
    if wait_for 20 eval 'called=$(program_output | grep -a -o -m 1 "plays [0-9]*\.wav$")' &&
        asked=$(asked_for "${called#plays }"); then
        take_origin
        wait_for 20 recorded "$(awk -v e="$(minus "$asked" "$origin")" 'BEGIN { print e + 3.5 }')"
        take_origin
        event=$(minus "$asked" "$origin")
        start=$(samples sinc 900-1100 | onset "$(minus "$event" 0.05)")
    fi
    stop_listening
    quit_by_keys "ducking"
    cp "$work/def.before" "$folder/def.txt"
    rm -f "$folder/korimbo.ini" "$folder/game.txt"
    [ -n "${start:-}" ] || { not_ok "ducking" "no call was heard after the draw"; return 1; }
    before=$(heard "$(minus "$start" 1.0)" 0.8 "RMS.*amplitude" sinc 200-400)
    for from in 0.03 0.28 0.53 0.78 1.03; do
        tone=$(heard "$(awk -v s="$start" -v f="$from" 'BEGIN { print s + f }')" 0.25 \
            "RMS.*amplitude" sinc 200-400)
        above "$tone" "$loudest" && loudest=$tone
    done
    after=$(heard "$(awk -v s="$start" 'BEGIN { print s + 1.9 }')" 0.8 "RMS.*amplitude" sinc 200-400)
    if above "$(db "$before" "$loudest")" 15 && ! above "$(db "$before" "$after")" 1 &&
        ! above "$(db "$after" "$before")" 1; then
        ok "the music is ducked while the call speaks, at least $(db "$before" "$loudest") dB under its own loudness, and comes back after (RMS $before before, $after after)"
    else
        not_ok "ducking" "the music's RMS was $before before the call, up to $loudest during it and $after after"
    fi
}

# The Wine folder's name of the output that plays into a sink of that description.
wine_output() {
    timeout 60 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\MMDevices\Audio\Render' /s \
        2>/dev/null | tr -d '\r' | awk -v name="$1" '
            /^HKEY_.*Render\\\{[^\\]*\}$/ { sub(/.*\\/, ""); device = $0 }
            $1 ~ /^\{A45C254E-DF1C-4EFD-8020-67D146A850E0\},2$/ { sub(/.*REG_SZ +/, "")
                if ($0 == name) { print device; exit } }'
}

# The loudness (RMS) of the last half second a recording holds.
lately() {
    local from
    from=$(awk -v b="$(stat -c %s "$1")" -v r=$rate 'BEGIN { f = b / r / 2 - 0.5; print (f > 0 ? f : 0) }')
    sox -t raw -r $rate -e signed -b 16 -c 1 "$1" -n trim "$from" 0.5 stat 2>&1 |
        awk -F: '$1 ~ /RMS.*amplitude/ { gsub(/ /, "", $2); print $2 }'
}

# A projector plugged in, made Windows' default output while the music plays: the music goes on
# there from where it was, and leaves the laptop's output silent.
step_default_output() {
    local device projector_pid laptop_pid
    cp "$folder/def.txt" "$work/def.before"
    sox -n -r 44100 -c 1 -b 16 "$folder/sound/hum.wav" synth 6 sine 300 vol 0.5
    sed -i '5s/.*//; 7s/.*/hum.wav/; 19s/.*/1/' "$folder/def.txt"
    pactl load-module module-null-sink sink_name=projector \
        sink_properties=device.description=Projector >"$work/projector.module"
    parec --latency-msec=20 -d projector.monitor --format=s16le --rate=$rate --channels=1 \
        >"$work/projector.raw" &
    projector_pid=$!
    parec --latency-msec=20 -d e2e.monitor --format=s16le --rate=$rate --channels=1 \
        >"$work/laptop.raw" &
    laptop_pid=$!
    start_windows_program "$folder/korimbo.exe" || { not_ok "default output" "no window"; return 1; }
    wait_for 30 asked_for hum.wav >/dev/null
    if ! wait_for 20 eval 'above "$(lately "$work/laptop.raw")" 0.2'; then
        not_ok "default output" "the music was not heard on the laptop's output"
    elif ! device=$(wine_output Projector) || [ -z "$device" ]; then
        not_ok "default output" "Wine lists no output named Projector"
    else
        wine reg add 'HKCU\Software\Wine\Drivers\winepulse.drv' /v DefaultOutput \
            /d "{0.0.0.00000000}.$device" /f >>"$work/wineboot.log" 2>&1
        if wait_for 20 eval 'above "$(lately "$work/projector.raw")" 0.2 && ! above "$(lately "$work/laptop.raw")" 0.01'; then
            ok "the music moves to a projector made Windows' default output while it plays (RMS $(lately "$work/projector.raw") there, $(lately "$work/laptop.raw") left on the laptop's output)"
        else
            not_ok "default output" "20 s after the projector became the default: RMS $(lately "$work/projector.raw") there, $(lately "$work/laptop.raw") on the laptop's; $(program_output | grep -a -c "follows the default output") moves logged"
        fi
        wine reg delete 'HKCU\Software\Wine\Drivers\winepulse.drv' /v DefaultOutput /f \
            >>"$work/wineboot.log" 2>&1
    fi
    quit_by_keys "default output"
    kill "$projector_pid" "$laptop_pid" 2>/dev/null
    wait "$projector_pid" "$laptop_pid" 2>/dev/null
    pactl unload-module "$(cat "$work/projector.module")"
    cp "$work/def.before" "$folder/def.txt"
}

# The installer's uninstall entry, as name=value lines.
uninstall_entry() {
    wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korimbo' 2>/dev/null |
        tr -d '\r' | awk '$2 ~ /^REG_/ { name = $1; $1 = $2 = ""; sub(/^ +/, ""); print name "=" $0 }'
}

# An install in a folder of the host's choosing is found by the next install, which upgrades it
# there, asking the Korimbo running from it to close first (and so to save its settings).
step_reinstall_elsewhere() {
    local windows_folder="C:\\users\\$(id -un)\\Games\\Korimbo" elsewhere entry size
    elsewhere="$(user_folder)/Games/Korimbo"
    timeout 120 wine "$setup" /S "/D=$windows_folder" >>"$work/korimbo.log" 2>&1
    start_windows_program "$elsewhere/korimbo.exe" || { not_ok "reinstall" "no window"; return 1; }
    wait_for 30 board_settled
    rm -f "$documents/def.txt"
    # The installer gives each file its time in the build: an upgraded copy is not a day old.
    touch -d '-1 day' "$elsewhere/korimbo.exe"
    timeout 120 wine "$setup" /S >>"$work/korimbo.log" 2>&1
    if wait_for 30 eval '! running' && [ "$(wc -l <"$documents/def.txt" 2>/dev/null)" = 29 ] &&
        [ -n "$(find "$elsewhere/korimbo.exe" -newermt '-1 hour')" ]; then
        ok "a reinstall finds Korimbo in Games, closes the one running from there, which saves its def.txt, and upgrades it"
    else
        not_ok "reinstall" "running=$(running && echo yes || echo no), def.txt $(wc -l <"$documents/def.txt" 2>/dev/null || echo missing), korimbo.exe of $(stat -c %y "$elsewhere/korimbo.exe" 2>/dev/null)"
    fi
    stop_program
    [ ! -e "$installed" ] || not_ok "reinstall" "a second copy was installed in $installed"
    entry=$(uninstall_entry)
    size=$(sed -n 's/^EstimatedSize=//p' <<<"$entry")
    if grep -qxF "InstallLocation=$windows_folder" <<<"$entry" &&
        grep -qx "Publisher=Korimbo" <<<"$entry" && grep -qx "DisplayVersion=$version_text" <<<"$entry" &&
        [ "$((size))" -gt 10000 ]; then
        ok "the uninstall entry names the folder, the publisher, version $version_text and a size of $((size)) KB"
    else
        not_ok "uninstall entry" "$(tr '\n' ' ' <<<"$entry")"
    fi
    wine "$elsewhere/uninstall.exe" /S >>"$work/korimbo.log" 2>&1
    wait_for 60 eval '[ ! -e "$elsewhere/korimbo.exe" ]' ||
        not_ok "reinstall" "the uninstaller left $elsewhere/korimbo.exe"
}

# ---------------------------------------------------------------- Open JTalk

# The installed program in a folder named in Japanese with spaces, which open_jtalk.exe could not
# open in the ANSI code page of a Wine (or a Windows) that is not Japanese.
jtalk_folder_windows="C:\\users\\$(id -un)\\ビンゴ 大会\\Korimbo"
jtalk_voice=nitech_jp_atr503_m001

jtalk_calls() { echo "$(user_folder)/AppData/Local/Korimbo/cache/calls"; }
jtalk_calls_made() { [ "$(find "$(jtalk_calls)" -name '*.wav' 2>/dev/null | wc -l)" -ge "$1" ]; }

# The files of Open JTalk not in folder, by name.
jtalk_missing() {
    local file
    for file in korimbo.exe open_jtalk.exe open_jtalk/dic/sys.dic \
        "open_jtalk/voice/$jtalk_voice.htsvoice" licenses/open_jtalk/COPYING \
        licenses/hts_engine_API/COPYING licenses/open-jtalk-mecab-naist-jdic/copyright \
        licenses/hts-voice-nitech-jp-atr503-m001/copyright; do
        [ -f "$1/$file" ] || echo "$file"
    done
}

step_jtalk_install() {
    local folder="$(user_folder)/ビンゴ 大会/Korimbo" missing
    # The installer reads /D= to the end of its command line, spaces and all, as a host types it;
    # Wine would quote an argument with spaces, so cmd.exe passes the line on as it is.
    timeout 120 wine cmd /c "$(winepath -w "$setup") /S /D=$jtalk_folder_windows" \
        >>"$work/korimbo.log" 2>&1
    wait_for 60 eval '[ -z "$(jtalk_missing "$folder")" ]'
    missing=$(jtalk_missing "$folder" | tr '\n' ' ')
    if [ -z "$missing" ]; then
        jtalk_installed=$folder
        ok "the installer lays Open JTalk, its dictionary ($(du -sh "$folder/open_jtalk/dic" | cut -f1)), its voice and their licences into \"ビンゴ 大会\\Korimbo\""
    else
        not_ok "Open JTalk install" "missing in $jtalk_folder_windows: $missing"
        return 1
    fi
}

# The length in seconds of the call Korimbo makes of Open JTalk's WAV: the silence before and
# after the voice cut to 10 ms and 60 ms, the silence being under 2 % of the loudest sample.
evened_length() {
    python3 -c 'import array, sys, wave
w = wave.open(sys.argv[1]); rate = w.getframerate()
s = array.array("h", w.readframes(w.getnframes()))
quiet = int(max(abs(x) for x in s) * 0.02)
loud = [i for i, x in enumerate(s) if abs(x) > quiet]
begin = max(0, loud[0] - rate * 10 // 1000); end = min(len(s), loud[-1] + 1 + rate * 60 // 1000)
print("%.3f" % ((end - begin) / rate))' "$1"
}

# The reading of a number of a game up to 75, as Korimbo calls it.
reading_of() {
    local digits=("" いち に さん よん ご ろく なな はち きゅう) tens=""
    [ "$1" -ge 10 ] && tens="${digits[$1 / 10]}じゅう"
    [ "$1" -ge 10 ] && [ "$1" -lt 20 ] && tens=じゅう
    echo "$tens${digits[$1 % 10]}"
}

# The installed program in the Japanese folder makes every number's call ahead with its own
# Open JTalk; the number drawn is called, heard on the sink within 0.2 s of the program's play.
step_jtalk_calls() {
    local documents="$(user_folder)/Documents/Korimbo" started called
    [ -n "${jtalk_installed:-}" ] || return 1
    rm -rf "$(jtalk_calls)" "$documents/game.txt" "$documents/sound/voice"
    # No number sound and no music: the call alone is heard, after the shortest spin.
    sed -i '5s/.*//; 7s/.*//; 11s/.*/2/; 19s/.*/0/' "$documents/def.txt"
    printf '[voice]\non=true\n' >"$documents/korimbo.ini"
    listen_from_now || { not_ok "Open JTalk" "the sound server could not be recorded"; return 1; }
    started=$SECONDS
    start_windows_program "$jtalk_installed/korimbo.exe" || { not_ok "Open JTalk" "no window"; return 1; }
    if wait_for 180 jtalk_calls_made 75; then
        ok "the program installed in \"ビンゴ 大会\" makes the calls of 1 to 75 ahead with its Open JTalk, in $((SECONDS - started)) s from its start"
    else
        not_ok "Open JTalk" "$(find "$(jtalk_calls)" -name '*.wav' 2>/dev/null | wc -l) calls made within 180 s; $(program_output | grep -a -v korimbo.sound | tail -n 2 | tr '\n' ' ')"
        stop_listening
        stop_program
        return 1
    fi
    wait_for 30 board_settled
    click "${start_at[@]}"
    if wait_for 20 eval 'called=$(program_output | grep -a -o -m 1 "plays [0-9a-f]\{32\}\.wav$")'; then
        heard_on_time "Open JTalk call" "${called#plays }" 0.3
        jtalk_call=$(jtalk_calls)/${called#plays }
    else
        not_ok "Open JTalk call" "no call of Open JTalk was played within 20 s of the draw"
    fi
    stop_listening
    quit_by_keys "Open JTalk"
    jtalk_number=$(grep -m 1 '^番号 ' "$documents/game.txt" 2>/dev/null | cut -d' ' -f2)
}

# The call made under Wine is as long as the one Debian's own Open JTalk makes on Linux.
step_jtalk_like_linux() {
    [ -n "${jtalk_call:-}" ] && [ -n "${jtalk_number:-}" ] || return 1
    local kana wine linux
    kana=$(reading_of "$jtalk_number")
    echo "$kana" | timeout 60 open_jtalk -x /var/lib/mecab/dic/open-jtalk/naist-jdic \
        -m "/usr/share/hts-voice/nitech-jp-atr503-m001/$jtalk_voice.htsvoice" -r 1.000 \
        -ow "$work/linux-call.wav" 2>>"$work/korimbo.log"
    wine=$(sox --i -D "$jtalk_call" 2>/dev/null | xargs -r printf '%.3f')
    linux=$(evened_length "$work/linux-call.wav" 2>/dev/null)
    if [ -n "$wine" ] && [ -n "$linux" ] &&
        awk -v w="$wine" -v l="$linux" 'BEGIN { d = w - l; if (d < 0) d = -d; exit !(d <= 0.05 * l) }'; then
        ok "the call of $jtalk_number ($kana) made under Wine lasts $wine s, Debian's Open JTalk's on Linux $linux s (within 5 %)"
    else
        not_ok "Open JTalk like Linux" "the call of $jtalk_number ($kana) lasts ${wine:-?} s under Wine, ${linux:-?} s on Linux"
    fi
}

step_jtalk_uninstall() {
    [ -n "${jtalk_installed:-}" ] || return 0
    wine "$jtalk_installed/uninstall.exe" /S >>"$work/korimbo.log" 2>&1
    wait_for 60 eval '[ ! -e "$jtalk_installed" ]' ||
        not_ok "Open JTalk uninstall" "left in $jtalk_folder_windows: $(ls "$jtalk_installed" | tr '\n' ' ')"
}

# ---------------------------------------------------------------- online

online_code=w7nx4kq9pt
publish_password=Pub-$RANDOM$RANDOM-secret
guest_password=guest-$RANDOM
broker_pid=""
guest_pid=""

# Debian's mosquitto on the loopback with the README's users and ACL: a plain listener, and one
# with TLS whose certificate for 127.0.0.1 is signed by a certificate authority of the script's
# own, which only the Wine folder's Windows trusts.
start_broker() {
    local tls=$work/broker
    mkdir -p "$tls"
    mqtt_port=$(free_port) && mqtts_port=$(free_port) || return 1
    openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Korimbo e2e CA" \
        -keyout "$tls/ca.key" -out "$tls/ca.pem" 2>/dev/null &&
        openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$tls/broker.key" \
            -out "$tls/broker.csr" 2>/dev/null &&
        openssl x509 -req -days 1 -in "$tls/broker.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" \
            -CAcreateserial -extfile <(echo "subjectAltName=IP:127.0.0.1") \
            -out "$tls/broker.pem" 2>/dev/null || return 1
    cp "$root/online/mosquitto/korimbo.acl" "$tls/acl"
    mosquitto_passwd -c -b "$tls/passwd" korimbo "$publish_password" &&
        mosquitto_passwd -b "$tls/passwd" guest "$guest_password" || return 1
    cat >"$tls/mosquitto.conf" <<EOF
per_listener_settings false
allow_anonymous false
password_file $tls/passwd
acl_file $tls/acl
user $(id -un)
listener $mqtt_port 127.0.0.1
listener $mqtts_port 127.0.0.1
certfile $tls/broker.pem
keyfile $tls/broker.key
EOF
    mosquitto -c "$tls/mosquitto.conf" >>"$tls/log" 2>&1 &
    broker_pid=$!
    wait_for 20 eval '(exec 3<>"/dev/tcp/127.0.0.1/$mqtts_port") 2>/dev/null'
}

stop_broker() {
    local pid
    for pid in $guest_pid $broker_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    guest_pid="" broker_pid=""
}

# The certificate authority goes into the Windows user's store of trusted roots as a registry
# store keeps it: under its SHA-1 thumbprint, the DER certificate as property 32.
trust_test_authority() {
    local der=$work/broker/ca.der thumbprint blob
    openssl x509 -in "$work/broker/ca.pem" -outform der -out "$der" || return 1
    thumbprint=$(openssl x509 -in "$work/broker/ca.pem" -noout -fingerprint -sha1 |
        sed 's/.*=//; s/://g')
    blob=$(python3 -c 'import struct, sys
der = open(sys.argv[1], "rb").read()
print((struct.pack("<III", 32, 1, len(der)) + der).hex())' "$der")
    wine reg add "HKCU\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\$thumbprint" \
        /v Blob /t REG_BINARY /d "$blob" /f >>"$work/wineboot.log" 2>&1
}

online_settings() {
    printf '[online]\non=true\nbroker=%s\nuser=korimbo\ncode=%s\n' "$1" "$online_code" \
        >"$folder/korimbo.ini"
}

logged() { program_output | grep -aqF "$1"; }

find_asking() {
    asking=$(xdotool search --onlyvisible --name '^オンライン配信のパスワード$' 2>/dev/null | head -n 1)
    [ -n "$asking" ]
}

# The guest's subscriber has heard at least n numbers, each as it settled.
numbers_heard() {
    [ "$(grep -c "^korimbo/$online_code/n/[0-9]* {" "$work/live.txt" 2>/dev/null)" -ge "$1" ]
}

# online_draw <step> <numbers heard before>: a number drawn reaches the guest's subscriber.
online_draw() {
    wait_for 30 board_settled || { not_ok "$1" "the board did not hold still"; return 1; }
    draw_number 0 "$1" || return 1
    wait_for 20 numbers_heard "$(($2 + 1))" && return 0
    not_ok "$1" "the guest's subscriber heard no number: $(tail -c 300 "$work/live.txt")"
    return 1
}

# The online tab's broker over plain MQTT: the password, asked for once, goes to Windows'
# Credential Manager; a guest subscribed read-only hears the number drawn.
step_online_plain() {
    start_broker ||
        { not_ok "online" "mosquitto did not start: $(tail -n 3 "$work/broker/log")"; return 1; }
    timeout 300 mosquitto_sub -h 127.0.0.1 -p "$mqtt_port" -u guest -P "$guest_password" -R \
        -t "korimbo/$online_code/#" -v >"$work/live.txt" 2>&1 &
    guest_pid=$!
    online_settings "mqtt://127.0.0.1:$mqtt_port"
    rm -f "$folder/game.txt"
    start_windows_program "$folder/korimbo.exe" || { not_ok "online" "no window"; return 1; }
    if ! wait_for 30 find_asking; then
        not_ok "online" "the program did not ask for the publishing password"
        return 1
    fi
    xdotool windowfocus --sync "$asking" 2>/dev/null
    xdotool type --delay 20 "$publish_password"
    xdotool key Return
    if ! wait_for 30 logged "オンライン配信：配信中"; then
        not_ok "online" "no 配信中 within 30 s: $(program_output | grep -a オンライン | tail -n 1)"
        return 1
    fi
    online_draw "online" 0 || return 1
    ok "the online tab connects to mosquitto over mqtt://, and a guest's mosquitto_sub hears the number drawn"
    quit_by_keys "online"
}

# Started again over mqtts://, the program finds the password in the Credential Manager and
# trusts the broker through the authority in Windows' own store of roots.
step_online_tls() {
    trust_test_authority ||
        { not_ok "online TLS" "the test authority could not be made trusted"; return 1; }
    online_settings "mqtts://127.0.0.1:$mqtts_port"
    rm -f "$folder/game.txt"
    start_windows_program "$folder/korimbo.exe" || { not_ok "online TLS" "no window"; return 1; }
    if ! wait_for 30 logged "オンライン配信：配信中"; then
        not_ok "online TLS" "no 配信中 within 30 s: $(program_output | grep -a オンライン | tail -n 1)"
        return 1
    fi
    if find_asking; then
        not_ok "online TLS" "the password was asked for again: the Credential Manager did not keep it"
    elif grep -rqaF "$publish_password" "$folder" "$work/korimbo.log"; then
        not_ok "online TLS" "the password is in the program's folder or its log"
    elif online_draw "online TLS" 1; then
        ok "started again over mqtts://, it connects with the password from the Credential Manager, trusting Windows' roots, and the guest hears the next number"
    fi
    quit_by_keys "online TLS"
    stop_broker
}

# A copy of the zip that lost libmosquitto.dll (to an antivirus, or a copy cut short): the online
# page says that the library cannot be loaded and to install Korimbo again, and the game plays.
step_missing_library() {
    local copy=$work/without-mosquitto status
    mkdir -p "$copy" && unzip -q "$zip" -d "$copy" || { not_ok "missing library" "$zip does not unzip"; return 1; }
    rm "$copy/Korimbo/libmosquitto.dll"
    printf '[online]\non=true\nbroker=mqtt://127.0.0.1:1883\ncode=%s\n' "$online_code" \
        >"$copy/Korimbo/korimbo.ini"
    start_windows_program "$copy/Korimbo/korimbo.exe" ||
        { not_ok "missing library" "no window without libmosquitto.dll"; return 1; }
    if wait_for 30 eval 'status=$(program_output | grep -a -m 1 "^.*オンライン配信：.*libmosquitto.*Korimbo を入れ直してください。$")'; then
        wait_for 30 board_settled
        draw_number 0 "missing library" &&
            ok "without libmosquitto.dll the online page says \"${status#*オンライン配信：}\", and a number is drawn"
    else
        not_ok "missing library" "no word of the missing library within 30 s: $(program_output | grep -a オンライン | tail -n 1)"
    fi
    quit_by_keys "missing library"
    rm -rf "$copy"
}

# A port nothing on the loopback answers on.
choose_port() {
    local tries
    for tries in $(seq 1 50); do
        port=$((20000 + RANDOM % 30000))
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || return 0
    done
    return 1
}

main() {
    [ -n "$shots" ] && shots=$(realpath -m "$shots")
    trap windows_finish EXIT
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    step_build || return
    for tool in wine wineboot wineserver Xvfb xdotool import convert compare curl pdftotext \
        pulseaudio pactl parec sox lame wrestool osslsigncode mosquitto mosquitto_sub \
        mosquitto_passwd; do
        command -v "$tool" >/dev/null || { not_ok "set-up" "$tool is not installed"; return 1; }
    done
    choose_port || { not_ok "set-up" "no free port on the loopback"; return 1; }
    start_display || { not_ok "set-up" "Xvfb did not start"; return 1; }
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    start_sound_server || { not_ok "set-up" "PulseAudio did not start"; return 1; }
    wine_setup || { not_ok "set-up" "wineboot did not make the Wine folder"; return 1; }
    step_unit_tests

    step_zip_start || return
    step_resources
    step_signatures
    step_command_line
    step_music
    step_draw
    step_audience
    step_settings
    step_guests
    step_quit
    step_cards
    step_log_off
    step_killed
    step_sounds
    step_ducking
    step_default_output
    step_online_plain && step_online_tls
    step_missing_library

    step_installer_pages
    step_install || return
    step_installed_program
    step_uninstall
    step_reinstall_elsewhere
    step_jtalk_install
    step_jtalk_calls
    step_jtalk_like_linux
    step_jtalk_uninstall
}

main
[ "$failed" -eq 0 ]
