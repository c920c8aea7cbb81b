#!/usr/bin/env bash
# Korimbo for Windows under Wine. packaging/windows.sh builds the zip, the installer and the unit
# tests as Windows programs; then, in a Wine folder and home of the script's own under Xvfb:
#   - the unit tests run under Wine (ctest, with Wine as the emulator);
#   - korimbo.exe from the zip starts in a fresh folder, draws a number on a click, opens the
#     audience window with F5 and the settings, serves the guests' page on the loopback, and quits
#     on Ctrl+Q with a 29-line def.txt; --print-cards writes a PDF that pdftotext reads back; the
#     session's end (log-off) saves def.txt;
#   - the installer installs silently, with its Start menu entry; the installed program keeps its
#     files in Documents\Korimbo; the uninstaller removes the program and leaves that folder.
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

version=$(sed -n 's/^project(Korimbo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip=$root/build/windows/Korimbo-$version-win64.zip
setup=$root/build/windows/Korimbo-$version-setup.exe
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
}

windows_finish() {
    stop_program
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

step_build() {
    if KORIMBO_WINDOWS_TESTS=ON KORIMBO_WINQT_JOBS=${KORIMBO_WINQT_JOBS:-$(build_jobs)} \
        "$root/packaging/windows.sh" >"$work/build.log" 2>&1; then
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


step_guests() {
    local page="http://127.0.0.1:$port/$code/"
    if wait_for 20 eval '[ "$(answers "$page")" = 200 ]' &&
        [ "$(answers "http://127.0.0.1:$port/zzzzzz/")" = 404 ]; then
        ok "the guests' page answers curl at $page, and a wrong code gets 404"
    else
        not_ok "guests" "no page at $page within 20 s"
    fi
}

step_quit() {
    quit_by_keys "quit" || return 1
    local lines
    lines=$(wc -l <"$folder/def.txt")
    if [ "$lines" -eq 29 ]; then
        ok "Ctrl+Q quits, leaving a 29-line def.txt"
    else
        not_ok "quit" "def.txt has $lines lines"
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

main() {
    [ -n "$shots" ] && shots=$(realpath -m "$shots")
    trap windows_finish EXIT
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    step_build || return
    for tool in wine wineboot wineserver Xvfb xdotool import convert compare curl pdftotext; do
        command -v "$tool" >/dev/null || { not_ok "set-up" "$tool is not installed"; return 1; }
    done
    choose_port || { not_ok "set-up" "no free port on the loopback"; return 1; }
    start_display || { not_ok "set-up" "Xvfb did not start"; return 1; }
    wine_setup || { not_ok "set-up" "wineboot did not make the Wine folder"; return 1; }
    step_unit_tests

    step_zip_start || return
    step_draw
    step_audience
    step_settings
    step_guests
    step_quit
    step_cards
    step_log_off

    step_installer_pages
    step_install || return
    step_installed_program
    step_uninstall
}

main
[ "$failed" -eq 0 ]
