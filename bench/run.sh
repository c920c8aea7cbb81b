#!/usr/bin/env bash
# Builds the benchmarks (Release) into build/bench and runs them all: the Google Benchmark
# programs, the timing probe on the real clock and the start-up comparison, the last two in a
# real window under Xvfb. Prints one table each; exits non-zero when a target is missed.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench || exit 1
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORIMBO_BENCH=ON >/dev/null || exit 1
cmake --build build/bench | tail -1 || exit 1

bench=build/bench/bench
screen=(xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb)
status=0
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
echo

QT_QPA_PLATFORM=offscreen "$bench/korimbo_bench" --benchmark_color=false >"$bench/benchmarks.txt" 2>&1 ||
  status=1
sed -n '/^| benchmark/,$p' "$bench/benchmarks.txt"
echo

"${screen[@]}" "$bench/timing_probe" 2>/dev/null || status=1
echo
xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb "$bench/timing_probe" --audience \
  2>/dev/null || status=1
echo
xvfb-run -a -s "-screen 0 3840x2160x24" env QT_QPA_PLATFORM=xcb "$bench/timing_probe" --audience \
  2>/dev/null || status=1
echo

# The same run with every spin and draw playing its sound into a sound server that is frozen:
# a server that never answers must not delay a tick.
timing_with_frozen_sound_server() (
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/korimbo-bench.XXXXXX")
  trap 'rm -rf "$runtime"' EXIT
  export XDG_RUNTIME_DIR=$runtime PULSE_SERVER=unix:$runtime/pulse/native
  pulseaudio -D --exit-idle-time=-1 -n --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=bench" 2>/dev/null &&
    timeout 20 sh -c 'until pactl info >/dev/null 2>&1; do sleep 0.2; done' ||
    { echo "the sound server did not start: no timing with the sounds on"; return 1; }
  server=$(cat "$runtime/pulse/pid")
  kill -STOP "$server"
  echo "with the sounds on and the sound server frozen:"
  "${screen[@]}" "$bench/timing_probe" --sounds 2>/dev/null
  result=$?
  kill -KILL "$server"
  return $result
)
timing_with_frozen_sound_server || status=1
echo

"${screen[@]}" "$bench/guests_bytes" 2>/dev/null || status=1
echo

"${screen[@]}" "$bench/online_bytes" 2>/dev/null || status=1
echo

# Online: 5000 read-only guests on a local mosquitto while the game publishes to it.
python3 bench/online_load.py "$bench" || status=1
echo

"${screen[@]}" "$bench/guests_probe" 2>/dev/null || status=1
echo
bench/guests_wrk.sh "$bench/guests_serve" || status=1
echo

# The start-up runs on the sample content with the settings a new user starts with.
rm -f build/bench/def.txt build/bench/korimbo.ini
"${screen[@]}" "$bench/startup_driver" 20 "$bench/bare_window" build/bench/startup_probe 2>/dev/null ||
  status=1
echo

# The same start with the audience window opening again, as it does once a host has used it:
# the time is the main window's first paint, the memory read once the audience window has
# painted too.
echo "with audience/open=true:"
printf '[audience]\nopen=true\n' >build/bench/korimbo.ini
KORIMBO_PROBE_WINDOWS=2 "${screen[@]}" "$bench/startup_driver" 20 "$bench/bare_window" \
  build/bench/startup_probe 2>/dev/null || status=1
rm -f build/bench/korimbo.ini

echo

# The voice: start-up with it on against off, and each call's latency against paplay.
voice_folder=$(mktemp -d "${TMPDIR:-/tmp}/korimbo-voice.XXXXXX")
cp -r sample/item sample/sound sample/images sample/def.txt "$voice_folder/"
HOME=$voice_folder "${screen[@]}" "$bench/voice_startup" 20 "$voice_folder" 2>/dev/null || status=1
rm -rf "$voice_folder"
echo
bench/voice_latency.sh build/bench/korimbo | grep -v '^e2e:   ' || status=1
exit $status
