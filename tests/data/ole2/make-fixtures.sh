#!/usr/bin/env bash
# Makes the small compound-file fixtures of this folder with gnumeric's
# ssconvert (not run by the build or CI; the files are committed):
#   gnumeric_biff7_short.xls  BIFF5 "Book" stream that lies in short sectors
#   gnumeric_biff8_short.xls  BIFF8 "Workbook" stream that lies in short sectors
# The large workbook with master-table extension sectors is made on demand by
# the tests with make-large-xlwt.py.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Wert,Name\n1,ä\n2.5,Grün\n' > "$work/small.csv"
ssconvert --export-type=Gnumeric_Excel:excel_biff7 "$work/small.csv" "$here/gnumeric_biff7_short.xls"
ssconvert --export-type=Gnumeric_Excel:excel_biff8 "$work/small.csv" "$here/gnumeric_biff8_short.xls"
