#!/bin/sh
# The NonEDA walks ask for memory ahead (Tables/NonEdaTable/Prefetch.h). A
# prefetch is no effect the compiler must keep, and an optimiser that drops
# it gives the same results, only slower, so no other test would notice.
# This one compiles the sources that prefetch as the optimised build does,
# and at -O2, and counts the prefetch instructions in each object.
#
#   prefetch-kept.sh <compiler> <source root> "<optimised flags>" <source>=<count> ...
set -eu
cxx=$1
root=$2
release=$3
shift 3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
n=0
for flags in "$release" "-O2"; do
    for pair in "$@"; do
        n=$((n + 1))
        echo "${pair%=*}|${pair#*=}|$flags" >"$out/$n.what"
        # shellcheck disable=SC2086 # the flags are words
        "$cxx" $flags -std=c++20 -I"$root/app" -I"$root/src" -c "$root/${pair%=*}" -o "$out/$n.o" &
    done
done
wait
status=0
tab=$(printf '\t')
for what in "$out"/*.what; do
    IFS='|' read -r source want flags <"$what"
    object=${what%.what}.o
    if [ ! -s "$object" ]; then
        echo "$source at $flags: did not compile" >&2
        status=1
        continue
    fi
    # The mnemonics (prefetcht0, prefetchw, ...) follow a tab; symbol names do not.
    got=$(objdump -d --no-show-raw-insn "$object" | grep -c "${tab}prefetch" || true)
    if [ "$got" -ne "$want" ]; then
        echo "$source at $flags: $got prefetch instructions, $want asked for" >&2
        status=1
    fi
done
exit $status
