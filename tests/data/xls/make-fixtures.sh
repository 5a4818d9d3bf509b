#!/usr/bin/env bash
# Makes the small .xls workbooks of this folder with independent writers.
# Not run by the build or CI: the writers are not on a fresh machine, so the
# files are committed. Needs: gnumeric (ssconvert), libreoffice-calc-nogui,
# python3-xlwt (run with /usr/bin/python3), node with npm.
#
#   tests/data/xls/make-fixtures.sh
#
# The npm package is installed in a temporary folder outside the repository
# (XLSXJS_DIR, default /tmp/xlsxjs).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xlsxjs=${XLSXJS_DIR:-/tmp/xlsxjs}

# 1. python3-xlwt (BIFF8): the reference content, three sheets.
#    "Zahlen": texts with umlauts and the euro sign, whole numbers and hundredths
#      (RK), other numbers (NUMBER), runs of numbers in a row (MULRK), blank
#      cells with a format (BLANK/MULBLANK), a formula and booleans.
#    "Texte": 600 distinct shared strings (about 20 KB), so the string table runs
#      over several CONTINUE records, 8-bit and 16-bit strings mixed.
#    "Leer": one text cell far from the origin.
/usr/bin/python3 - "$here/xlwt_biff8.xls" <<'PY'
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Zahlen")
grey = xlwt.easyxf("pattern: pattern solid, fore_colour gray25")
heads = ["Name", "Wert", "Anteil", "Groß", "Formel", "Wahr", "Maß in €"]
for c, h in enumerate(heads):
    ws.write(0, c, h)
for i in range(1, 31):
    ws.write(i, 0, "Zeile %d äöü" % i)
    ws.write(i, 1, i * 3)                   # small whole number
    ws.write(i, 2, i / 100.0)               # hundredths
    ws.write(i, 3, 123456.789 * i)          # needs all 64 bits
    ws.write(i, 4, xlwt.Formula("B%d*2" % (i + 1)))
    ws.write(i, 5, i % 2 == 0)
    if i % 5 == 0:
        ws.write(i, 6, None, grey)          # formatted blank cell
    else:
        ws.write(i, 6, -1.5 * i)
r = 32
for c, v in enumerate([1, 2, 3, 4, 5, -7, 1000000, 0.25, -0.5, 536870911]):
    ws.write(r, c, v)                       # a run of numbers in one row
for c in range(1, 5):
    ws.write(r + 1, c, None, grey)          # a run of blank cells
ws.write(r + 2, 0, 1e-5)
ws.write(r + 2, 1, 1e300)
ws.write(r + 2, 2, -123456789.125)
ws.write(r + 2, 3, "ß€„–")
ws.write(r + 2, 4, "")
ws.write(r + 3, 0, "Ende")

ws2 = wb.add_sheet("Texte")
for i in range(300):
    ws2.write(i, 0, "Eintrag %04d abcdefghijklmnopqrstuvwxyz" % i)
    ws2.write(i, 1, "Größe %d € äöü ß – Übung" % i)
    ws2.write(i, 2, i)

ws3 = wb.add_sheet("Leer")
ws3.write(5, 3, "allein")
wb.save(sys.argv[1])
PY

# 2. gnumeric, BIFF8 and BIFF7 (BIFF5 layouts), from the xlwt workbook.
ssconvert -T Gnumeric_Excel:excel_biff8 "$here/xlwt_biff8.xls" "$here/gnumeric_biff8.xls" 2>/dev/null
ssconvert -T Gnumeric_Excel:excel_biff7 "$here/xlwt_biff8.xls" "$here/gnumeric_biff7.xls" 2>/dev/null

# 3. LibreOffice "MS Excel 97", from the xlwt workbook.
mkdir -p "$work/lo" "$work/lo-profile"
cp "$here/xlwt_biff8.xls" "$work/lo/libreoffice_biff8.xls"
soffice -env:UserInstallation=file://"$work/lo-profile" --headless \
    --convert-to 'xls:MS Excel 97' --outdir "$work/lo/out" "$work/lo/libreoffice_biff8.xls" >/dev/null 2>&1
cp "$work/lo/out/libreoffice_biff8.xls" "$here/libreoffice_biff8.xls"

# 4. npm xlsx, bookType biff8 and biff5, built from the same values in JavaScript.
if [ ! -d "$xlsxjs/node_modules/xlsx" ]; then
    mkdir -p "$xlsxjs"
    (cd "$xlsxjs" && npm init -y >/dev/null && npm install xlsx >/dev/null)
fi
NODE_PATH="$xlsxjs/node_modules" node - "$here" <<'JS'
const XLSX = require("xlsx");
const dir = process.argv[2];
const rows = [["Name", "Wert", "Anteil", "Groß", "Wahr", "Maß in €"]];
for (let i = 1; i <= 30; i++)
    rows.push(["Zeile " + i + " äöü", i * 3, i / 100, 123456.789 * i, i % 2 === 0, -1.5 * i]);
rows.push([1, 2, 3, 4, 5, -7, 1000000, 0.25, -0.5]);
rows.push([1e-5, 1e300, null, "ß€"]);
const zahlen = XLSX.utils.aoa_to_sheet(rows);
zahlen["G2"] = { t: "n", v: 6, f: "B2*2" };
zahlen["!ref"] = "A1:I33";
const texte = [];
for (let i = 0; i < 300; i++)
    texte.push(["Eintrag " + String(i).padStart(4, "0") + " abcdefghijklmnopqrstuvwxyz", "Größe " + i + " € äöü ß", i]);
for (const [book, name] of [["biff8", "xlsxjs_biff8.xls"], ["biff5", "xlsxjs_biff5.xls"]]) {
    const wb = XLSX.utils.book_new();
    XLSX.utils.book_append_sheet(wb, zahlen, "Zahlen");
    XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet(texte), "Texte");
    XLSX.writeFile(wb, dir + "/" + name, { bookType: book });
}
JS

# gnumeric BIFF7, one sheet, A1 = 2,100 times "a": the writer cuts a LABEL
# record after 2,072 characters and puts the rest of the text into a CONTINUE
# record (it does so for any text over about 2,070 bytes).
printf '%s\n' "$(printf 'a%.0s' $(seq 2100))" > "$work/long.csv"
ssconvert -T Gnumeric_Excel:excel_biff7 "$work/long.csv" "$here/gnumeric_biff7_long_label.xls"

# No writer here makes BIFF5 text in a code page other than Windows-1252:
# gnumeric's BIFF7 writes CODEPAGE 1200 and puts UTF-16 bytes into its 8-bit
# texts (gnumeric_biff7.xls shows it), xlsx writes "_" for every character
# outside ASCII. The code-page decoding is tested on hand-built records and on
# the Cyrillic workbook of the shared corpus.

ls -l "$here"/*.xls
