#!/usr/bin/env bash
# Runs one end-to-end script under CTest and keeps its report for the summary after the run.
#   logged.sh <log> <script> [arguments]
set -o pipefail
log=$1
shift
mkdir -p "$(dirname "$log")"
bash "$@" 2>&1 | tee "$log"
