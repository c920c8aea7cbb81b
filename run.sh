#!/usr/bin/env bash
# Builds Korimbo (Release) into build/release, a ready application folder, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release
exec build/release/korimbo "$@"
