#!/usr/bin/env bash
# Plays one million random operator steps on a Release build with the tests, then prints how many
# steps and invariant checks passed and how long it took. Exits non-zero when a rule was broken
# (the test then prints each broken rule with its shortest step sequence).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
out=build/reliability/million
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORIMBO_TESTS=ON >/dev/null
cmake --build "$out" --target test_operator

log="$out/operator-million.log"
start=$(date +%s)
status=0
# Qt Test stops a test function after five minutes unless told otherwise.
QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=86400000 KORIMBO_OPERATOR_STEPS=1000000 \
  "$out/tests/test_operator" randomOperatorKeepsTheRules >"$log" 2>&1 || status=$?
elapsed=$(($(date +%s) - start))

grep -A2 "rule broken" "$log" | grep -v '^--$' || true
grep -o "operator: .*" "$log" || echo "operator: no summary (see $log)"
echo "wall time: ${elapsed} s"
exit $status
