#!/usr/bin/env bash
# Builds the reports (Release) and runs the host runner. With no argument: creates the demo database if absent
# and prints a demo report. Any arguments go to the runner (see ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
build=build/release
mkdir -p out
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNRW_BENCHMARKS=OFF &&
       cmake --build "$build" -j"$(nproc)" --target reports; } >out/build.log 2>&1; then
  cat out/build.log >&2
  exit 1
fi
runner="$build/bin/nrwhost"
if [ $# -gt 0 ]; then exec "$runner" "$@"; fi
demo=out/demo.sqlite
[ -f "$demo" ] || "$runner" db demo "$demo"
exec "$runner" demo --db "$demo"
