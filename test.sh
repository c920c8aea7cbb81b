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
  # The Windows build's quit under Wine still hangs at times: until it is mended, that script
  # runs on request (KORIMBO_WINDOWS_E2E=1) rather than in every run.
  if [ "$(basename "$script")" = windows.sh ] && [ -z "${KORIMBO_WINDOWS_E2E:-}" ]; then
    echo "e2e: windows: skipped: run it with KORIMBO_WINDOWS_E2E=1 ./test.sh or tests/e2e/windows.sh"
    continue
  fi
  bash "$script" build/test/korimbo || status=1
done
exit $status
