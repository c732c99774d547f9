#!/usr/bin/env bash
# Builds the reports (Release) and runs the host runner. With no argument: creates the demo database if absent
# and prints a demo report. Any arguments go to the runner (see ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNRW_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
runner="$build/bin/nrwhost"
if [ $# -gt 0 ]; then exec "$runner" "$@"; fi
demo=out/demo.sqlite
mkdir -p out
[ -f "$demo" ] || "$runner" db demo "$demo"
exec "$runner" demo --db "$demo"
