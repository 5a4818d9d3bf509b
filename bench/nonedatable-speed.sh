#!/bin/sh
# Builds the NonEDA benchmark (Release), makes generated subjects of 2,000 and
# 20,000 events and times them. Usage: bench/nonedatable-speed.sh [build folder]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSVX_BENCH=ON -DSVX_TESTS=OFF -DSVX_GUI=OFF >/dev/null
cmake --build "$build" -j8 --target bench_nonedatable >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for n in 2000 20000; do
    /usr/bin/python3 "$root/bench/make-nonedata-subject.py" "$data/e$n" "$n"
done
"$build/bench/bench_nonedatable" "$data/e2000" "$data/e20000" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true
