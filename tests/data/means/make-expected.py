#!/usr/bin/python3
# Makes the means and split fixtures of this folder and the texts the tests
# expect for them. Not run by the build or CI (python3-xlwt and python3-xlrd
# are not on a fresh machine): the files it writes are committed.
#
#   /usr/bin/python3 tests/data/means/make-expected.py
#
# The expectations are worked out here from the written rules of the means
# and the split, independently of the program:
#   - key cells (Startle, Phase, Block) must read as whole integers (a number
#     cell of a workbook counts by its floor), Skripttyp is the cell's text;
#   - value cells read as numbers ("," as the decimal point); a blank or a
#     text that is no number gives no value;
#   - per catalogue entry and key: sum of the non-zero values in row order,
#     count of all values, count of the non-zero values (0.0 and -0.0 are
#     zero); "Ja" = sum / count, "Nein" = sum / non-zero count;
#   - the split: Startle 8 / not 8 / IsLong 1.
# The workbook form is written with xlwt and read back with xlrd, an
# independent reader, so that the expectations use the cells the file holds.
import math, os, sys
from decimal import Decimal

here = os.path.dirname(os.path.abspath(__file__))

# The hand-made NonEDA table: startle and non-startle rows, two long rows,
# two scripts, two blocks, a zero, a -0.0, missing values, a row whose block
# is no integer and a row shorter than the heading.
CSV_LINES = [
    "Pbd;Startle;Phase;Block;Skripttyp;IsLong;StaMax;StaBase;StaBase_Neu;EKGMax;EKGMean",
    "17;8;1;1;A;0;5;2;1;80;70",
    "17;8;1;1;A;0;0;1;1;90;90",
    "17;8;1;2;A;0;-0,0;1;;85;80",
    "17;7;1;1;B;0;4;2;1;;75",
    "17;7;2;2;B;1;3;1;2;100;90",
    "17;8;2;1;B;0;6;2;3;95;85,5",
    "17;0;3;1;A;1;;;;70;65",
    "17;8;1;x;A;0;9;9;9;9;9",
    "17;7;1;1;B",
]

# ---- the catalogue, from its table ------------------------------------------------
def with_baseline(m, b):
    return [("direct", m, m), ("diff", m + "_BLkorr", m, b), ("diff", m + "_Neu_BLkorr", m, b + "_Neu")]

def plain(*names):
    return [("direct", n, n) for n in names]

CATALOGUE = (
    plain("StaPeakbc", "StaPeakbc1", "StaPeakbc2", "StaOnset") + plain("StaBase", "StaBase_Neu")
    + with_baseline("StaMax", "StaBase") + with_baseline("StaMean", "StaBase") + plain("StaArea", "StaMax T")
    + plain("CorrBase", "CorrBase_Neu") + with_baseline("CorrMax", "CorrBase") + with_baseline("CorrMean", "CorrBase")
    + plain("CorrArea", "CorrMax T") + plain("ZygBase", "ZygBase_Neu") + with_baseline("ZygMax", "ZygBase")
    + with_baseline("ZygMean", "ZygBase") + plain("EKGBase", "EKGBase_Neu") + with_baseline("EKGMax", "EKGBase")
    + with_baseline("EKGMin", "EKGBase") + with_baseline("EKGMean", "EKGBase")
    + [("diff", "EKGAkzeleration", "EKGMax", "EKGMean"), ("diff", "EKGDezeleration", "EKGMean", "EKGMin")]
    + plain("SCL", "SCR Amplitude", "SCR Rise Time", "SCR Size") + plain("SclBase", "SclBase_Neu")
    + with_baseline("SclMean", "SclBase") + plain("BlinkActivityBase", "BlinkActivityBase_Neu")
    + with_baseline("BlinkActivityResponse", "BlinkActivityBase")
    + plain("BlinkFrequencyBase", "BlinkFrequencyBase_Neu")
    + with_baseline("BlinkFrequencyResponse", "BlinkFrequencyBase") + plain("LongZygBase", "LongZygBase_Neu")
    + with_baseline("LongZygMax", "LongZygBase") + with_baseline("LongZygMean", "LongZygBase")
    + plain("LongEKGBase", "LongEKGBase_Neu") + with_baseline("LongEKGMax", "LongEKGBase")
    + with_baseline("LongEKGMin", "LongEKGBase") + with_baseline("LongEKGMean", "LongEKGBase")
    + [("diff", "LongEKGAkzeleration", "LongEKGMax", "LongEKGMean"),
       ("diff", "LongEKGDezeleration", "LongEKGMean", "LongEKGMin")]
    + plain("LongSCL") + plain("LongSclBase", "LongSclBase_Neu") + with_baseline("LongSclMean", "LongSclBase")
)
assert len(CATALOGUE) == 91

# ---- cells: ("blank",) ("text", s) ("real", x) ------------------------------------
def num_text(x):
    """The number text of a double: shortest digits, '.' as the point."""
    if math.isnan(x): return "NaN"
    if math.isinf(x): return "Infinity" if x > 0 else "-Infinity"
    sign = "-" if math.copysign(1.0, x) < 0 else ""
    a = abs(x)
    if a == 0: return sign + "0.0"
    t = Decimal(repr(a)).normalize().as_tuple()
    digits = "".join(map(str, t.digits))
    exp10 = len(digits) + t.exponent - 1          # value = d.ddd * 10^exp10
    if 0.1 <= a < 1e7:
        point = exp10 + 1
        if point <= 0: s = "0." + "0" * (-point) + digits
        elif point >= len(digits): s = digits + "0" * (point - len(digits)) + ".0"
        else: s = digits[:point] + "." + digits[point:]
        return sign + s
    return sign + digits[0] + "." + (digits[1:] or "0") + "e" + str(exp10)

def cell_text(c):
    return "" if c[0] == "blank" else c[1] if c[0] == "text" else num_text(c[1])

def csv_cell(c):
    return "" if c[0] == "blank" else c[1] if c[0] == "text" else num_text(c[1]).replace(".", ",")

def read_int(c):
    if c[0] == "real": return math.floor(c[1])
    if c[0] == "text":
        s = c[1].lstrip(" ")
        neg = s.startswith("-")
        d = s[1:].lstrip(" ") if neg else s
        if d.isdigit(): return -int(d) if neg else int(d)
    return None

def read_real(c):
    if c[0] == "real": return c[1]
    if c[0] == "text":
        s = c[1].replace(",", ".")
        try: return float(s)
        except ValueError: return None
    return None

def table_text(rows):
    return "".join(";".join(csv_cell(c) for c in r) + "\r\n" for r in rows)

# ---- the two forms of the table ------------------------------------------------------
def csv_table():
    return [[("blank",) if t == "" else ("text", t) for t in line.split(";")] for line in CSV_LINES]

def write_xls(path):
    import xlwt, xlwt.Cell
    from struct import pack
    # xlwt writes every whole number as an RK value, which has no negative
    # zero: write -0.0 as a NUMBER record, as spreadsheet programs do.
    encode = xlwt.Cell.NumberCell.get_encoded_data
    def keep_negative_zero(cell):
        if cell.number == 0 and math.copysign(1.0, cell.number) < 0:
            return 0, pack('<5Hd', 0x0203, 14, cell.rowx, cell.colx, cell.xf_idx, cell.number)
        return encode(cell)
    xlwt.Cell.NumberCell.get_encoded_data = keep_negative_zero
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("NonEDA")
    for r, line in enumerate(CSV_LINES):
        for c, t in enumerate(line.split(";")):
            if t == "": continue
            try:
                v = float(t.replace(",", ".")) if r > 0 else None
            except ValueError:
                v = None
            ws.write(r, c, t if v is None else v)
    wb.add_sheet("Zweites Blatt").write(0, 0, "nicht gelesen")
    wb.save(path)

def xls_table(path):
    import xlrd
    sh = xlrd.open_workbook(path).sheet_by_index(0)
    rows = []
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY: row.append(("blank",))
            elif cell.ctype == xlrd.XL_CELL_NUMBER: row.append(("real", float(cell.value)))
            elif cell.ctype == xlrd.XL_CELL_TEXT: row.append(("text", cell.value))
            else: raise SystemExit("unexpected cell kind")
        # The program's workbook reader takes a sheet's extent from its row
        # records too, whose last-cell field is one past the last cell: a
        # sheet with row records (xlwt writes them) ends in a blank column.
        rows.append(row + [("blank",)])
    return rows

# ---- means ------------------------------------------------------------------------------
def means_files(rows):
    heads = [cell_text(c) for c in rows[0]]
    n = len(heads)
    data = [(r + [("blank",)] * n)[:n] for r in rows[1:]]
    col = lambda name: heads.index(name) if name in heads else None
    kc = [col(k) for k in ("Startle", "Phase", "Block", "Skripttyp")]
    assert None not in kc
    def key(r):
        s, p, b = read_int(r[kc[0]]), read_int(r[kc[1]]), read_int(r[kc[2]])
        if None in (s, p, b): return None
        return (s, p, cell_text(r[kc[3]]), b)
    keys = sorted({key(r) for r in data if key(r) is not None},
                  key=lambda k: (k[0], k[1], k[2].encode("utf-8"), k[3]))
    columns = []
    for entry in CATALOGUE:
        ins = [col(x) for x in entry[2:]]
        if None in ins: continue
        acc = {}
        for r in data:
            k = key(r)
            vals = [read_real(r[i]) for i in ins]
            if k is None or None in vals: continue
            v = vals[0] if entry[0] == "direct" else vals[0] - vals[1]
            s, cnt, nz = acc.get(k, (0.0, 0, 0))
            acc[k] = (s, cnt + 1, nz) if v == 0.0 else (s + v, cnt + 1, nz + 1)
        columns.append((entry[1], acc))
    def mean(acc, k, nonzero):
        if k not in acc: return ("blank",)
        s, cnt, nz = acc[k]
        d = nz if nonzero else cnt
        return ("real", s / d) if d else ("blank",)
    block = [[], [("text", "Mittelwerte")],
             [("text", h) for h in ["Startle", "Phase", "Block", "Skript", "Mit Null"] + [c[0] for c in columns]]]
    for k in keys:
        kcells = [("text", str(k[0])), ("text", str(k[1])), ("text", str(k[3])), ("text", k[2])]
        for ja, nonzero in (("Ja", False), ("Nein", True)):
            block.append(kcells + [("text", ja)] + [mean(acc, k, nonzero) for _, acc in columns])
    pbd = ""
    if "Pbd" in heads:
        pbd = next((cell_text(r[col("Pbd")]) for r in data if cell_text(r[col("Pbd")]) != ""), "")
    head = [("text", "Pbd")]
    vals = [("text", pbd)]
    for name, acc in columns:
        for k in keys:
            head.append(("text", "%s_Phase%d_Startle%d_Block%d_%s" % (name, k[1], k[0], k[3], k[2])))
            vals.append(mean(acc, k, False))
    return table_text(rows) + table_text(block), table_text([head, vals])

def split_files(rows):
    heading = rows[0] if rows else []
    def pos(name):
        for i, c in enumerate(heading):
            if c[0] == "text" and c[1] == name: return i
        return None
    sp, lp = pos("Startle"), pos("IsLong")
    at = lambda r, p: read_int(r[p]) if p is not None and p < len(r) else None
    data = rows[1:]
    return (table_text([heading] + [r for r in data if at(r, sp) == 8]),
            table_text([heading] + [r for r in data if at(r, sp) != 8]),
            table_text([heading] + [r for r in data if at(r, lp) == 1]))

def emit(stem, rows):
    means, line = means_files(rows)
    startle, nonstartle, long_ = split_files(rows)
    for suffix, text in (("means-table", means), ("means-line", line), ("Startle", startle),
                         ("NonStartle", nonstartle), ("Long", long_)):
        with open(os.path.join(here, "expected", "%s.%s.csv" % (stem, suffix)), "wb") as f:
            f.write(text.encode("utf-8"))

os.makedirs(os.path.join(here, "expected"), exist_ok=True)
with open(os.path.join(here, "nonEDA.csv"), "wb") as f:
    f.write(("\r\n".join(CSV_LINES) + "\r\n").encode("utf-8"))
write_xls(os.path.join(here, "nonEDA.xls"))
emit("csv", csv_table())
emit("xls", xls_table(os.path.join(here, "nonEDA.xls")))
