#!/usr/bin/env bash
# The Debian package as a host meets it: built, installed on this machine with apt-get, started as
# `korimbo` by someone whose home has no Korimbo folder yet, played, quit, started again, and
# removed, which leaves the host's folder alone. Installing here is undone at the end.
#
#   tests/e2e/deb.sh
set -uo pipefail
source "$(dirname "$0")/lib.sh"
home_folder=$work/home/Korimbo

start_installed() {
    : >"$work/korimbo.log"
    (cd "$work" && exec env QT_QPA_PLATFORM=xcb korimbo >>"$work/korimbo.log" 2>&1) &
    app_pid=$!
    window=""
    wait_for 60 find_window || return 1
    measure window
}

quit() {
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key ctrl+q
    wait_for 30 eval '! running' && app_pid=""
}

samples() { (cd "$home_folder" && find item sound images -type f | sort); }

step_package() {
    if (cd "$root" && packaging/deb.sh) >"$work/deb.log" 2>&1; then
        ok "packaging/deb.sh builds the package and lintian, appstreamcli and desktop-file-validate pass"
    else
        tail -n 20 "$work/deb.log" | sed 's/^/e2e:   | /'
        not_ok "package" "packaging/deb.sh failed"
        return 1
    fi
    package=$(ls "$root"/build/deb/korimbo_*_amd64.deb)
    if DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
        "$package" >>"$work/deb.log" 2>&1 && [ "$(command -v korimbo)" = /usr/bin/korimbo ]; then
        ok "apt-get installs it, with the program in /usr/bin"
    else
        not_ok "install" "apt-get install of $package failed"
        return 1
    fi
}

step_first_start() {
    start_installed || { not_ok "first start" "no window named Korimbo within 60 s"; return 1; }
    wait_for 20 board_settled || { not_ok "first start" "the board did not hold still"; return 1; }
    draw_number 0 "first start" || return 1
    quit || { not_ok "first start" "Ctrl+Q did not quit"; return 1; }
    local lines
    lines=$(wc -l <"$home_folder/def.txt" 2>/dev/null || echo 0)
    if [ "$(samples | wc -l)" -eq "$(cd /usr/share/korimbo && find . -type f | wc -l)" ] &&
        [ "$lines" -eq 29 ] && [ "$(sed -n '5,6p' "$home_folder/def.txt")" = $'ドラムロール.wav\nルーレット.wav' ]; then
        ok "the first start lays ~/Korimbo out with the samples and their sounds chosen, and quitting saves a 29-line def.txt"
    else
        not_ok "first start" "~/Korimbo holds $(samples | wc -l) samples and a def.txt of $lines lines"
        return 1
    fi
}

step_second_start() {
    sed -i '2s/.*/Deb e2e/' "$home_folder/def.txt"
    rm "$home_folder/item/ケーキ_3.jpg"
    samples >"$work/samples-before"
    start_installed || { not_ok "second start" "no window within 60 s"; return 1; }
    # The number drawn at the first start makes a game to play on.
    answer_question Return || { not_ok "second start" "no question to play on"; return 1; }
    quit || { not_ok "second start" "Ctrl+Q did not quit"; return 1; }
    if [ "$(sed -n 2p "$home_folder/def.txt")" = "Deb e2e" ] && samples | cmp -s - "$work/samples-before"; then
        ok "a second start uses the saved settings and copies no sample again"
    else
        not_ok "second start" "the settings or the samples changed"
    fi
}

step_remove() {
    samples >"$work/samples-before"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=600 korimbo \
        >>"$work/deb.log" 2>&1
    if [ ! -e /usr/bin/korimbo ] && [ -f "$home_folder/def.txt" ] &&
        samples | cmp -s - "$work/samples-before"; then
        ok "apt-get remove takes the program away and leaves ~/Korimbo alone"
    else
        not_ok "remove" "the program is still there or ~/Korimbo changed"
    fi
}

main() {
    e2e_setup || return
    step_package || return
    step_first_start
    step_second_start
    step_remove
}

main
[ "$failed" -eq 0 ]
