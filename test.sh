#!/usr/bin/env bash
# Builds the test build (AddressSanitizer + UndefinedBehaviorSanitizer, with the benchmarks) and
# runs every test, the end-to-end scripts among them, side by side.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORIMBO_SANITIZE=ON \
  -DKORIMBO_TESTS=ON -DKORIMBO_BENCH=ON >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
rm -rf build/test/tests/e2e
# The end-to-end scripts mostly wait on their windows and servers: a few more at once than there
# are cores keeps the machine busy.
jobs=$(($(nproc) + 4))
status=0
ctest --test-dir build/test --output-on-failure -j "$jobs" | tee build/test/ctest.log ||
  status=$?
# Every script's report, failed or not, then CTest's summary once more as the last word.
for log in build/test/tests/e2e/*.log; do
  [ -f "$log" ] || continue
  echo
  echo "---- $(basename "$log" .log)"
  grep '^e2e:' "$log" || true
done
echo
sed -n '/tests passed\|tests failed/,$p' build/test/ctest.log
exit "$status"
