#!/usr/bin/env bash
# Builds the test build (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORIMBO_SANITIZE=ON \
  -DKORIMBO_TESTS=ON >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
# Every end-to-end script plays its part of the real program; all run even when one fails.
status=0
for script in tests/e2e/*.sh; do
  [ "$(basename "$script")" = lib.sh ] && continue
  bash "$script" build/test/korimbo || status=1
done
exit $status
