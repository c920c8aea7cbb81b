#!/usr/bin/env bash
# The real program against its own files: the samples a rebuild lays out, a folder it may not
# write, a second start on the same folder, and a def.txt that is a link or a named pipe.
#
#   tests/e2e/mends_files.sh [korimbo executable]      (default: build/test/korimbo)
#
#   E2E_SAVE_FAILURE=<png>  also saves the screen with the save-failure message
#
# Every step prints ok or FAILED with what went wrong; the last line is "e2e: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/lib.sh"

# ---------------------------------------------------------------- helpers

quit_program() {
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key ctrl+q
    wait_for 30 eval '! running' || return 1
    wait "$app_pid"
    local status=$?
    app_pid=""
    return $status
}

# Closes the message with its OK button from the keyboard, as the host would.
dismiss_message() {
    local id
    for id in $(korimbo_windows question); do
        xdotool windowfocus --sync "$id" 2>/dev/null && xdotool key Return
    done
}

count_windows() { xdotool search --onlyvisible --name '^Korimbo$' 2>/dev/null | wc -l; }
message_shown() { [ "$(count_windows)" -ge 2 ]; }

# Opens 設定 and presses 設定(継続), which saves.
apply_settings() {
    click "${settings_at[@]}"
    wait_for 15 find_settings || return 1
    eval "$(xdotool getwindowgeometry --shell "$settings")"
    xdotool mousemove "$((X + 155))" "$((Y + 566))" click 1
}

fingerprint() { stat -c '%F %i %s %Y' "$1" 2>/dev/null; md5sum <"$1" 2>/dev/null; }

# ---------------------------------------------------------------- the steps

# run.sh builds with cmake, whose sample targets lay item, sound and images out beside the program.
step_samples_stay_removed() {
    local build
    build=$(dirname "$program")
    if [ ! -f "$build/CMakeCache.txt" ] || [ ! -f "$build/item/ケーキ_3.jpg" ]; then
        not_ok "samples" "$build is not a build folder with the sample prizes"
        return 1
    fi
    rm "$build/item/ケーキ_3.jpg"
    cmake --build "$build" --target sample_item sample_sound sample_images >/dev/null
    if [ -e "$build/item/ケーキ_3.jpg" ]; then
        not_ok "samples" "a rebuild brought the removed ケーキ_3.jpg back"
    else
        ok "a rebuild after removing ケーキ_3.jpg does not bring it back"
    fi
    cp "$root/sample/item/ケーキ_3.jpg" "$build/item/"
    cmake -DFROM="$root/sample/item" -DTO="$work/fresh/item" -P "$root/sample/copy-if-missing.cmake"
    if diff -r "$root/sample/item" "$work/fresh/item" >/dev/null; then
        ok "a new folder gets every sample prize"
    else
        not_ok "samples" "a new item folder did not get the sample prizes"
    fi
}

# Root writes into a read-only folder all the same, so root makes it immutable, or runs the
# program as nobody where it may not.
lock_folder() {
    chmod a-w "$folder"
    [ "$(id -u)" -ne 0 ] && return 0
    chattr +i "$folder" 2>/dev/null && return 0
    chmod 755 "$work"
    program_prefix=(setpriv --reuid=65534 --regid=65534 --clear-groups)
}

unlock_folder() {
    [ "$(id -u)" -eq 0 ] && chattr -i "$folder" 2>/dev/null
    chmod u+w "$folder"
    program_prefix=()
}

step_read_only_folder() {
    write_settings 0
    local before
    before=$(fingerprint "$folder/def.txt")
    # The game's autosave would say once too that it cannot write game.txt; this step counts the
    # settings' message alone.
    printf '[journal]\nautosave=false\n' >"$folder/korimbo.ini"
    lock_folder
    if ! start_program; then
        not_ok "read-only folder" "the program did not open in a read-only folder"
        unlock_folder
        return 1
    fi
    wait_for 20 board_settled
    apply_settings
    if wait_for 15 message_shown; then
        wait_for 5 screen_still
        shot "$work/save-failed.png"
        [ -n "${E2E_SAVE_FAILURE:-}" ] && cp "$work/save-failed.png" "$E2E_SAVE_FAILURE"
        ok "a save into a read-only folder says so"
    else
        not_ok "read-only folder" "no message came within 15 s of 設定(継続)"
    fi
    # The message takes the keyboard from no window: the game's keys go on while it shows.
    press_key Next
    if wait_for 20 disc_shown 0 && message_shown; then
        ok "Page Down draws a number while the message shows"
    else
        not_ok "read-only folder" "Page Down drew nothing while the message showed"
    fi
    dismiss_message
    wait_for 10 eval '! message_shown'
    draw_number 1 "read-only folder" && ok "after the message the game goes on"
    apply_settings
    if wait_for 3 message_shown; then
        not_ok "read-only folder" "a second failed save showed the message again"
    else
        ok "the message comes once"
    fi
    quit_program
    unlock_folder
    rm -f "$folder/korimbo.ini"
    if [ "$(fingerprint "$folder/def.txt")" = "$before" ]; then
        ok "the old def.txt is kept whole"
    else
        not_ok "read-only folder" "def.txt changed"
    fi
}

covered() {
    shot "$work/now.png"
    crop "$work/now.png" 200 200 100 100 "$work/spot.png"
    ! differs "$work/spot.png" "$work/cover-spot.png"
}

step_second_start() {
    write_settings 0
    if ! start_program; then
        not_ok "second start" "the first start did not open"
        return 1
    fi
    wait_for 30 board_settled
    convert -size 1200x800 xc:magenta "$work/cover.png"
    convert -size 100x100 xc:magenta "$work/cover-spot.png"
    display -geometry +0+0 -title cover "$work/cover.png" 2>"$work/cover.log" &
    local cover_pid=$!
    if ! wait_for 60 covered; then
        not_ok "second start" "the cover window never lay over the game: $(head -c 300 "$work/cover.log")"
        kill "$cover_pid"
        return 1
    fi
    local started=$SECONDS status
    (cd "$folder" && env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 timeout 60 ./korimbo \
        >"$work/second.log" 2>&1)
    status=$?
    if [ "$status" -eq 0 ] && [ $((SECONDS - started)) -lt 45 ] &&
        grep -q "すでに動いています" "$work/second.log"; then
        ok "a second start on the same folder ends at once"
    else
        not_ok "second start" "it ended with $status after $((SECONDS - started)) s"
    fi
    if wait_for 30 eval '! covered'; then
        ok "the running Korimbo comes to the front"
    else
        not_ok "second start" "the running window stayed under the cover"
    fi
    kill "$cover_pid"
    running && ok "the first start plays on" || not_ok "second start" "the first one ended"
    quit_program
}

step_linked_settings() {
    write_settings 0
    mv "$folder/def.txt" "$work/outside.txt"
    ln -s "$work/outside.txt" "$folder/def.txt"
    local before
    before=$(fingerprint "$work/outside.txt")
    if ! start_program; then
        not_ok "linked def.txt" "the program did not open"
        return 1
    fi
    wait_for 20 board_settled
    apply_settings
    wait_for 15 message_shown && dismiss_message
    if quit_program && [ -L "$folder/def.txt" ] &&
        [ "$(fingerprint "$work/outside.txt")" = "$before" ]; then
        ok "a def.txt linked outside the folder leaves the file it names unchanged"
    else
        not_ok "linked def.txt" "the link or the file outside changed, or the program did not quit"
    fi
    rm "$folder/def.txt"
}

step_pipe_settings() {
    rm -f "$folder/def.txt"
    start_program && wait_for 20 board_settled && board "$work/default-board.png"
    quit_program
    rm -f "$folder/def.txt"
    mkfifo "$folder/def.txt"
    if ! start_program; then
        not_ok "def.txt pipe" "no window within 60 s: start-up waited on the pipe"
        return 1
    fi
    if wait_for 20 board_settled && board "$work/pipe-board.png" &&
        ! differs "$work/pipe-board.png" "$work/default-board.png"; then
        ok "a def.txt pipe starts with the defaults"
    else
        not_ok "def.txt pipe" "the board does not look as without def.txt"
    fi
    if quit_program && [ -p "$folder/def.txt" ]; then
        ok "quitting leaves the pipe a pipe"
    else
        not_ok "def.txt pipe" "the program did not quit, or replaced the pipe"
    fi
}

main() {
    [ -n "${E2E_SAVE_FAILURE:-}" ] && E2E_SAVE_FAILURE=$(realpath -m "$E2E_SAVE_FAILURE")
    e2e_setup || return
    step_samples_stay_removed
    step_read_only_folder
    step_second_start
    step_linked_settings
    step_pipe_settings
}

main
[ "$failed" -eq 0 ]
