#!/usr/bin/python3
"""An independent model of the NonEDA table, written from the rules of the
table building, not from the program: it reads the fixture subjects' key
tables with python3-xlrd (another reader than ours) and writes the tables
that NonEdaFixtureTest expects.

    /usr/bin/python3 tests/app/Tables/nonedatable_model.py

Outputs, in tests/data/subject/expected/ (one pair per subject and option set):
    <name>.cells   one line per table row, cells separated by a tab:
                   "B" blank, "S:<text>", "I:<integer>", "R:<float.hex()>"
    <name>.csv     the table as the CSV writer must write it (";", decimal
                   comma, CR LF line ends)
"""

import copy
import math
import os
import sys

import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data", "subject"))
OUT = os.path.join(DATA, "expected")
sys.path.insert(0, os.path.dirname(DATA))
from numbertext import number_of_text  # noqa: E402

# name, type, mask1, mask2: the built-in nine pairs in configuration order
PAIRS = [
    ("Sta", "Required", "Startle1", "Startle2"),
    ("EKG", "Required", "EKG1", "EKG2"),
    ("Zyg", "Required", "Zygo1", "Zygo2"),
    ("Scl", "Optional", "EDA_SCL_base", "EDA_SCL_mean"),
    ("LongEKG", "Optional", "EKG3", "EKG4"),
    ("LongZyg", "Optional", "Zygo3", "Zygo4"),
    ("LongScl", "Optional", "EDA_SCL_Long_base", "EDA_SCL_Long_mean"),
    ("BlinkActivity", "Optional", "Startle3", "Startle4"),
    ("BlinkFrequency", "Optional", "BlinkFrequency1", "BlinkFrequency2"),
]

LEADING = ["Pbd", "Phase", "Startle", "IsLong", "Block", "Skripttyp", "StaOnset", "StaPeakbc"]
KINDS = ["Corr", "Zyg", "EKG", "Scl", "BlinkActivity", "BlinkFrequency", "LongZyg", "LongEKG", "LongScl"]
WINDOW = 45.0

# ---------------------------------------------------------------------------
# Reading a key table.


def read_sheet(path):
    """The first sheet as a rectangle of cells: ("B",), ("S", text), ("N", x).

    The fixture writer stores ROW records whose last-cell field is one past
    the row's last column, and the sheet's grid reaches that column: every
    row has one blank cell more than the widest row's cells."""
    book = xlrd.open_workbook(path)
    sh = book.sheet_by_index(0)
    width = sh.ncols + 1
    rows = []
    for r in range(sh.nrows):
        row = []
        for c in range(width):
            if c >= sh.ncols:
                row.append(("B",))
                continue
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_TEXT:
                row.append(("S", cell.value))
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append(("N", float(cell.value)))
            elif cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                row.append(("B",))
            else:
                raise ValueError("cell type the fixtures do not use: %r" % cell)
        rows.append(row)
    return rows


def display(cell):
    if cell[0] == "S":
        return cell[1]
    if cell[0] == "B":
        return ""
    raise ValueError("a number where the fixtures hold texts")


def number(cell):
    if cell[0] == "N":
        return cell[1]
    if cell[0] == "S":
        return number_of_text(cell[1])
    return None


def opening_code(row):
    text = display(row[0]) if row[0][0] != "N" else ""
    if not text.startswith("Stimulus "):
        return None
    try:
        return int(text[len("Stimulus "):])
    except ValueError:
        return None


def clean_heading(cell):
    text = display(cell)
    text = text.split("(")[0]
    return text.rstrip(" \r\n\t")


def key_table(rows, parse):
    """[((code, onset), record)] in sheet order; parse(headings, cells) -> record or None."""
    out = []
    state = "scan"
    code = None
    headings = []
    for row in rows:
        if state == "scan":
            c = opening_code(row)
            if c is not None:
                code, state = c, "heading"
        elif state == "heading":
            c = opening_code(row)
            if c is not None:
                code = c
            elif row[0][0] == "S" and row[0][1].startswith("Onset"):
                headings = [clean_heading(x) for x in row[1:]]
                state = "data"
        else:
            c = opening_code(row)
            if c is not None:
                code, state = c, "heading"
                continue
            onset = number(row[0])
            rec = parse(headings, row[1:]) if onset is not None else None
            if rec is None:
                state = "scan"
            else:
                out.append(((code, onset), rec))
    return out


def parse_base(headings, cells):
    if not cells:
        return None
    return number(cells[0])


def parse_values(headings, cells):
    return (list(headings), [number(c) for c in cells])


def load_baseline(name, base_file, values_file):
    base = key_table(read_sheet(base_file), parse_base)
    index = {}
    for k, helper in key_table(read_sheet(values_file), parse_values):
        index[k] = helper
    out = []
    for k, b in base:
        headings, values = index.get(k, ([], []))
        out.append((k, {"name": name, "base": b, "corr": None, "values": values, "heading": headings}))
    return out


# ---------------------------------------------------------------------------
# Building the rows.


def new_row(pbd, key):
    return {"key": key, "pbd": pbd, "phase": None, "startle": None, "block": None,
            "script": None, "long": None, "value": []}


def build(folder, subject, pairs_given, scripts, options):
    """pairs_given: the names of the pairs whose two files are set."""
    files = {}
    for name, typ, m1, m2 in PAIRS:
        if name in pairs_given:
            files[name] = (os.path.join(folder, subject + "_" + m1 + ".xls"),
                           os.path.join(folder, subject + "_" + m2 + ".xls"))
    required = [p for p in PAIRS if p[1] == "Required"]
    optional = [p for p in PAIRS if p[1] == "Optional"]
    first, later = required[0], required[1:] + optional
    entries = load_baseline(first[0], *files[first[0]])
    rowmap = {}
    for k, b in entries:
        r = new_row(subject, k)
        r["value"] = [b]
        rowmap[k] = r
    for name, typ, m1, m2 in later:
        if name not in files:
            continue  # optional pair without files
        for k, b in load_baseline(name, *files[name]):
            if k in rowmap:
                rowmap[k]["value"].insert(0, b)
    rows = [copy.deepcopy(rowmap[k]) for k, _ in entries]
    rows = sorted(rows, key=lambda r: r["key"][1])  # stable
    if not scripts:
        return rows
    m = sum(1 for k, _ in entries if k[0] == 1)
    if m != len(scripts):
        raise ValueError("script count")
    # scripts
    i = 0
    for r in rows:
        if r["key"][0] == 1:
            r["script"] = scripts[i % len(scripts)]
            i += 1
    last = None
    for r in rows:
        if r["script"] is None:
            r["script"] = last
        else:
            last = r["script"]
    # long flags
    for r, nxt in zip(rows, rows[1:]):
        c, d = r["key"][0], nxt["key"][0]
        if c == 8 or d == 8:
            r["long"] = False
        elif (c, d) in ((1, 2), (1, 4), (2, 4)):
            r["long"] = True
    # phase and startle
    prev = None
    for r in rows:
        c = r["key"][0]
        if c == 8:
            r["phase"], r["startle"] = prev, 8
        else:
            r["phase"], r["startle"] = c, 0
            prev = c
    # blocks: a pair of 4s with no 1 or 2 between them, whose first 4 comes
    # while no pair is pending or just completed, is a block; the number
    # shows from its first 4 on
    codes = [r["key"][0] for r in rows]
    number_now = 0
    state = "first"
    for i, r in enumerate(rows):
        # look ahead from this row on
        st, nr = state, number_now
        for c in codes[i:]:
            st, nr = step(c, st, nr)
            if st != "second":
                break
        r["block"] = nr
        state, number_now = step(codes[i], state, number_now)
    for c in (0, 8):
        window_pass(rows, c)
    stimulus_one_pass(rows)
    add3, zero, rename = options
    if add3:
        for r in rows:
            if r["startle"] == 8 and r["phase"] == 4:
                r["phase"], r["startle"] = 3, 0
    if zero:
        for r in rows:
            r["startle"] = 0
    if rename:
        for r in rows:
            for b in r["value"]:
                if b["name"] == "Sta":
                    b["name"] = "Corr"
    return rows


def step(code, state, nr):
    if code in (1, 2):
        return "first", nr
    if code != 4:
        return state, nr
    if state == "first":
        return "second", nr
    if state == "second":
        return "recover", nr + 1
    return state, nr


def fill_own(row):
    for b in row["value"]:
        if b["corr"] is None:
            b["corr"] = b["base"]


def fill_from(row, ref_values):
    for b in row["value"]:
        if b["corr"] is None:
            for rb in ref_values:
                if rb["name"] == b["name"]:
                    b["corr"] = rb["base"]
                    break


def window_pass(rows, c):
    ref = None  # (onset, script, baselines as they entered)
    for r in rows:
        ph, st = r["phase"], r["startle"]
        if ph == 1 and st == c:
            entered = [dict(b) for b in r["value"]]
            fill_own(r)
            ref = (r["key"][1], r["script"], entered)
        elif ph == 1:
            pass
        elif ph == 2:
            if ref is None:
                continue
            if r["script"] != ref[1]:
                ref = None
            elif not (r["key"][1] - ref[0] <= WINDOW):
                # a difference that is not a number is outside the window too
                ref = None
            elif st == c:
                fill_from(r, ref[2])
                ref = None
        else:
            ref = None


def stimulus_one_pass(rows):
    ref = None
    for r in rows:
        ph, st = r["phase"], r["startle"]
        if ph == 1 and st == 0:
            ref = (r["script"], [dict(b) for b in r["value"]])
        elif ph == 1:
            pass
        elif ph == 2 and st == 8:
            if ref is None:
                continue
            if r["script"] == ref[0]:
                fill_from(r, ref[1])
            else:
                ref = None
        elif ph == 2:
            pass
        else:
            fill_own(r)
            ref = None


# ---------------------------------------------------------------------------
# Columns and cells.


def value_column(kind, n, h):
    if kind in ("BlinkActivity", "BlinkFrequency") and h == "Mean":
        return (kind + "Response", [kind, "Mean"])
    if kind == "BlinkFrequency" and n == 1 and h == "":
        return ("BlinkFrequencyResponse", [kind, 1])
    if h != "":
        return (kind + h, [kind, h])
    return (kind + "_" + str(n), [kind, n])


def numbered(b):
    return [(i + 1, b["heading"][i] if i < len(b["heading"]) else "") for i in range(len(b["values"]))]


def first_named(row, name):
    for b in row["value"]:
        if b["name"] == name:
            return b
    return None


def columns_of(row):
    cols = [(c, [c]) for c in LEADING]
    sta = first_named(row, "Sta")
    if sta is not None:
        cols += [("StaBase", ["Sta", "Base"]), ("StaBase_Neu", ["Sta", "Base_Neu"])]
        cols += [value_column("Sta", n, h) for n, h in numbered(sta)]
    for k in KINDS:
        b = first_named(row, k)
        if b is not None:
            cols += [(k + "Base", [k, "Base"]), (k + "Base_Neu", [k, "Base_Neu"])]
            cols += [value_column(k, n, h) for n, h in numbered(b)]
        elif k == "BlinkFrequency":
            cols += [("BlinkFrequencyBase", [k, "Base"]), ("BlinkFrequencyBase_Neu", [k, "Base_Neu"]),
                     ("BlinkFrequencyResponse", [k, 1])]
    return cols


def lookup(row, path):
    if len(path) != 2 or not isinstance(path[0], str):
        return None
    b = first_named(row, path[0])
    if b is None:
        return None
    item = path[1]
    if item == "Base":
        return b["base"]
    if item == "Base_Neu":
        return b["corr"]
    if isinstance(item, str):
        for h, v in zip(b["heading"], b["values"]):
            if h == item:
                return v
        return None
    if 1 <= item <= len(b["values"]):
        return b["values"][item - 1]
    return None


def opt(kind, v):
    return ("B",) if v is None else (kind, v)


def cell(row, path):
    if len(path) == 1:
        name = path[0]
        if name == "Pbd":
            return ("S", row["pbd"])
        if name in ("Phase", "Startle", "Block"):
            return opt("I", row[name.lower()])
        if name == "IsLong":
            return opt("I", None if row["long"] is None else (1 if row["long"] else 0))
        if name == "Skripttyp":
            return opt("S", row["script"])
        if name == "StaOnset":
            return ("R", row["key"][1])
        if name == "StaPeakbc":
            return ("B",)
    if path == ["Sta", "Onset"]:
        return ("R", row["key"][1])
    if path == ["BlinkActivity", "Response"]:
        return opt("R", lookup(row, ["BlinkActivity", "Mean"]))
    return opt("R", lookup(row, path))


def output_table(rows):
    if not rows:
        return [[("S", "Pbd")]]
    kept = []
    for head, path in columns_of(rows[0]):
        if head in LEADING or path[0] == "BlinkFrequency" or any(
                cell(r, path) not in (("B",), ("S", "")) for r in rows):
            kept.append((head, path))
    table = [[("S", h) for h, _ in kept]]
    for r in rows:
        table.append([cell(r, p) for _, p in kept])
    return table


# ---------------------------------------------------------------------------
# Writing.


def decimal_text(x):
    """Shortest round-trip digits, fixed from 0.1 up to below 10^7, else
    "d.ddde<exp>"; the interval-end cases where this differs from the
    program's rule lie far outside the fixtures' values."""
    if math.isnan(x):
        return "NaN"
    if math.isinf(x):
        return "Infinity" if x > 0 else "-Infinity"
    sign = "-" if math.copysign(1.0, x) < 0 else ""
    x = abs(x)
    if x == 0.0:
        return sign + "0.0"
    r = repr(x)
    mant, exp = (r.split("e") + ["0"])[:2]
    exp = int(exp)
    ip, fp = (mant.split(".") + [""])[:2]
    digits = (ip + fp).lstrip("0").rstrip("0") or "0"
    e = len(ip) + exp if ip != "0" else exp - (len(fp) - len(fp.lstrip("0")))
    if 0.1 <= x < 1e7:
        if e <= 0:
            return sign + "0." + "0" * (-e) + digits
        return sign + digits[:e].ljust(e, "0") + "." + (digits[e:] or "0")
    return sign + digits[0] + "." + (digits[1:] or "0") + "e" + str(e - 1)


def csv_text(c):
    if c[0] == "B":
        return ""
    if c[0] == "S":
        return c[1]
    if c[0] == "I":
        return str(c[1])
    return decimal_text(c[1]).replace(".", ",")


def cells_text(c):
    if c[0] == "B":
        return "B"
    if c[0] == "S":
        return "S:" + c[1]
    if c[0] == "I":
        return "I:%d" % c[1]
    return "R:" + c[1].hex()


def write(name, table):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".cells"), "w", encoding="utf-8", newline="\n") as f:
        for row in table:
            f.write("\t".join(cells_text(c) for c in row) + "\n")
    with open(os.path.join(OUT, name + ".csv"), "wb") as f:
        for row in table:
            f.write((";".join(csv_text(c) for c in row) + "\r\n").encode("utf-8"))


SUBJECTS = [
    # name, pairs with files, scripts
    ("VP07", ["Sta", "EKG", "Zyg", "Scl"], ["Neutral", "Angst", "Freude"]),
    ("VP13", ["Sta", "EKG", "Zyg", "Scl", "LongEKG", "LongScl", "BlinkActivity", "BlinkFrequency"],
     ["Neutral", "Angst", "Freude", "Ekel"]),
]


def main():
    for subject, pairs, scripts in SUBJECTS:
        folder = os.path.join(DATA, subject)
        for suffix, options in (("off", (False, False, False)), ("on", (True, True, True))):
            rows = build(folder, subject, pairs, scripts, options)
            write("%s_NonEDA_%s" % (subject, suffix), output_table(rows))


if __name__ == "__main__":
    main()
