#!/usr/bin/env bash
# Speed and peak memory of reading large workbooks into tables, side by side
# with catdoc's xls2csv and python3-xlrd, in one run.
#
#   bench/xls-speed.sh            make the workbooks if missing, build, measure
#
# The workbooks are made on demand under bench/data/ (not committed):
#   numbers.xls  60,000 rows x 20 numeric columns (whole numbers, which the
#                writer stores as RK/MULRK, and other numbers as NUMBER)
#   strings.xls  60,000 rows x 5 columns of distinct texts: 300,000 shared
#                strings, which fill hundreds of CONTINUE records
# Needs python3-xlwt, python3-xlrd, catdoc and /usr/bin/time; the reader is
# built as a release build in build-bench/ unless XLSDUMP names a driver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data="$root/bench/data"
runs=${RUNS:-5}
mkdir -p "$data"

if [ ! -f "$data/numbers.xls" ]; then
    echo "making $data/numbers.xls"
    /usr/bin/python3 - "$data/numbers.xls" <<'PY'
import random, sys, xlwt
random.seed(7)
wb = xlwt.Workbook()
ws = wb.add_sheet("Zahlen")
for r in range(60000):
    row = ws.row(r)
    for c in range(20):
        if c % 2 == 0:
            row.set_cell_number(c, random.randint(-100000, 100000))
        else:
            row.set_cell_number(c, random.random() * 1000.0)
    if r % 1000 == 0:
        ws.flush_row_data()
wb.save(sys.argv[1])
PY
fi
if [ ! -f "$data/strings.xls" ]; then
    echo "making $data/strings.xls"
    /usr/bin/python3 - "$data/strings.xls" <<'PY'
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Texte")
n = 0
for r in range(60000):
    row = ws.row(r)
    for c in range(5):
        row.set_cell_text(c, "Text %06d Stimulus Größe" % n)
        n += 1
    if r % 1000 == 0:
        ws.flush_row_data()
wb.save(sys.argv[1])
PY
fi

driver=${XLSDUMP:-}
if [ -z "$driver" ]; then
    cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSVX_TESTS=OFF -DSVX_BENCH=ON -DSVX_GUI=OFF >/dev/null
    cmake --build "$root/build-bench" --target xlsdump >/dev/null
    driver="$root/build-bench/bench/xlsdump"
fi

# Best wall time of $runs runs (milliseconds from date) and the peak resident
# memory of that run.
measure() {
    local best="" mem="" tmp start end t
    tmp=$(mktemp)
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        /usr/bin/time -o "$tmp" -f "%M" "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        t=$(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.3f", (b - a) / 1e9}')
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a < b)}'; then best=$t; mem=$(tail -1 "$tmp"); fi
    done
    rm -f "$tmp"
    echo "$best $mem"
}

printf '%-12s %-10s %10s %12s\n' file reader "time (s)" "peak (MiB)"
for f in numbers strings; do
    file="$data/$f.xls"
    ours=$(measure "$driver" --quiet "$file")
    cat=$(measure xls2csv "$file")
    xlrd=$(measure /usr/bin/python3 -c 'import sys, xlrd; xlrd.open_workbook(sys.argv[1])' "$file")
    for pair in "ours:$ours" "xls2csv:$cat" "xlrd:$xlrd"; do
        name=${pair%%:*}
        vals=${pair#*:}
        printf '%-12s %-10s %10s %12.1f\n' "$f.xls" "$name" "${vals% *}" "$(awk -v k="${vals#* }" 'BEGIN{print k/1024}')"
    done
    awk -v o="${ours% *}" -v c="${cat% *}" -v x="${xlrd% *}" \
        'BEGIN{printf "%-12s ours is %.1fx faster than xls2csv, %.1fx faster than xlrd\n", "", c/o, x/o}'
done
echo "tables in memory (16-byte cells; texts beyond 15 bytes on the heap, shared strings in one block):"
"$driver" --quiet "$data/numbers.xls"
"$driver" --quiet "$data/strings.xls"
