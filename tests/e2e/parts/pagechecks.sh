# The checks of a guests' page that parts/pagechecks.js runs in it after axe-core: a script
# sources this after lib.sh, adds "${page_checks[@]}" to a phone's steps and hands the last five
# lines the phone printed to check_state.

axe_script=$(dirname "$program")/pages-axe/node_modules/axe-core/axe.min.js
page_checks=("load:$axe_script" "load:$root/tests/e2e/parts/pagechecks.js" 'print:pageChecks()')

have_axe() {
    [ -f "$axe_script" ] && return
    not_ok "wcag" "no axe-core at $axe_script (build the tests first)"
    return 1
}

# check_state STATE OUTPUT: an ok or FAILED line for each of the five checks' answers, in order.
check_state() {
    local answers
    mapfile -t answers <<<"$2"
    if [ "${#answers[@]}" -ne 5 ]; then
        not_ok "wcag, $1" "the checks did not run: $(paste -sd ' ' <<<"$2")"
        return
    fi
    local names=("axe-core finds no WCAG 2.2 AA violation" "every control is 24 × 24 px or more"
        "every control shows its focus" "text at 200 % loses nothing"
        "text spaced out loses nothing")
    local short=("axe-core" "targets" "focus" "text at 200 %" "text spacing")
    for i in 0 1 2 3 4; do
        if [ "${answers[$i]}" = none ]; then
            ok "$1: ${names[$i]}"
        else
            not_ok "$1, ${short[$i]}" "${answers[$i]}"
        fi
    done
}

