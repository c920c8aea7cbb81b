#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer) into
# build/fuzz and runs every target side by side for SECONDS (default 60). Prints each target's
# executions and findings; exits non-zero when a target found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/deps.sh fuzz
out=build/fuzz
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DKORIMBO_SANITIZE=ON -DKORIMBO_FUZZ=ON >/dev/null
targets=(fuzz_settingsfile fuzz_prizename)
cmake --build "$out" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
declare -A max_len=([fuzz_settingsfile]=16384 [fuzz_prizename]=255)
pids=()
for target in "${targets[@]}"; do
  seeds="fuzz/seeds/${target#fuzz_}"
  corpus="$out/corpus/$target"
  findings="$out/findings/$target"
  mkdir -p "$corpus" "$findings"
  "$out/fuzz/$target" "$corpus" "$seeds" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
    -rss_limit_mb=4096 -timeout=20 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$out/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
done

for target in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$target.log" | grep -o '[0-9]*$' || echo 0)
  found=$(find "$out/findings/$target" -type f | wc -l)
  echo "$target: $runs executions, $found findings (log $out/$target.log)"
done
exit $status
