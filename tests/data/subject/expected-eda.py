#!/usr/bin/python3
"""Writes the expected final EDA table of subject VP07, VP07-EDA-expected.tsv.

Reads the fixture workbooks with Debian's python3-xlrd (a reader independent
of ours) and applies the table rules as the lab describes them:

  * the EDA export: the first row whose first eight cells are the eight
    headings opens the data; every row below gives a record until the first
    row whose first seven cells are not all numbers or whose eighth is not an
    integer (a real label is rounded down);
  * script information: the records in ascending time order (equal times in
    row order); each takes phase, startle, script and block of the latest
    stimulus at or before its time (the table below, one entry per event of
    VP07 in onset order; see README.md);
  * SCL base and mean: the "Scl" base table gives one baseline per event
    (sections "Stimulus <code>", heading row "Onset...", data rows); the
    values table's row of the same code and onset gives the values; a record
    whose time equals an onset takes that event's baseline and first value
    (the last such event in base-table order);
  * a text cell is a number only when the number rules read it whole: "."
    is 0.0, "," is the decimal point, leading blanks, one minus sign,
    parentheses, NaN, Infinity and 0x/0o integers are accepted, trailing
    blanks or other text are not ("3 ", "1_0", "inf", ".5" are no numbers).

    cd tests/data/subject && /usr/bin/python3 expected-eda.py

Output: one line per row of the final table, the cells separated by tabs,
each written as its kind and value: "S:<text>", "I:<integer>", "R:<shortest
repr of the double>", "B:" for a blank cell.
"""

import math
import os
import sys

import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from numbertext import number_of_text  # noqa: E402

HEADINGS = ["Stim Time", "SCL", "Latency", "SCR Amplitude", "SCR Rise Time",
            "SCR Size", "SCR Onset", "Stim Label"]

# (onset, code, script, block) of VP07 in onset order; scripts Neutral, Angst
# ("Angst " trimmed), Freude. Phase: the code, for a startle probe (8) the
# code of the latest other event; startle: 8 on a probe, else 0.
EVENTS = [
    (10.0, 1, "Neutral", 0), (25.5, 4, "Neutral", 1), (31.2, 8, "Neutral", 1),
    (40.0, 4, "Neutral", 1), (52.7, 8, "Neutral", 1), (60.0, 2, "Neutral", 1),
    (75.0, 4, "Neutral", 1), (120.0, 1, "Angst", 1), (135.25, 4, "Angst", 2),
    (141.0, 8, "Angst", 2), (150.0, 4, "Angst", 2), (165.0, 2, "Angst", 2),
    (172.4, 8, "Angst", 2), (230.0, 1, "Freude", 2), (245.0, 4, "Freude", 3),
    (251.6, 8, "Freude", 3), (260.0, 4, "Freude", 3), (270.0, 4, "Freude", 3),
    (281.3, 8, "Freude", 3), (290.0, 2, "Freude", 3),
]


def script_infos():
    out = []
    phase = None
    for t, code, script, block in EVENTS:
        if code != 8:
            phase = code
        out.append((t, phase, 8 if code == 8 else 0, script, block))
    return out


def first_sheet(name):
    return xlrd.open_workbook(os.path.join(HERE, "VP07", name)).sheet_by_index(0)


def number(cell):
    if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        return float(cell.value)
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return number_of_text(cell.value)
    return None


def eda_records():
    sh = first_sheet("VP07_EDA.xls")
    rows = [sh.row(r) for r in range(sh.nrows)]
    start = next(i for i, r in enumerate(rows)
                 if len(r) >= 8 and all(c.ctype == xlrd.XL_CELL_TEXT and c.value == h
                                        for c, h in zip(r[:8], HEADINGS)))
    out = []
    for r in rows[start + 1:]:
        if len(r) < 8:
            break
        vals = [number(c) for c in r[:7]]
        label = number(r[7])
        if any(v is None for v in vals) or label is None:
            break
        out.append(vals + [math.floor(label)])
    return out


def key_table(name, read_row):
    """[((code, onset), record)] in table order."""
    sh = first_sheet(name)
    out = []
    code = None
    state = "scan"
    headings = []
    for r in range(sh.nrows):
        row = sh.row(r)
        first = row[0] if row else None
        text = first.value if first is not None and first.ctype == xlrd.XL_CELL_TEXT else None
        opening = text is not None and text.startswith("Stimulus ")
        if state == "scan":
            if opening:
                code, state = int(text[len("Stimulus "):]), "heading"
        elif state == "heading":
            if opening:
                code = int(text[len("Stimulus "):])
            elif text is not None and text.startswith("Onset"):
                headings = [str(c.value).split("(")[0].rstrip(" \r\n\t") for c in row[1:]]
                state = "data"
        else:
            onset = number(first) if first is not None else None
            rec = read_row(headings, row[1:]) if onset is not None else None
            if opening:
                code, state = int(text[len("Stimulus "):]), "heading"
            elif rec is None:
                state = "scan"
            else:
                out.append(((code, onset), rec))
    return out


def scl_baselines():
    def base_row(_h, cells):
        return number(cells[0]) if cells else None

    def values_row(h, cells):
        return [number(c) for c in cells]

    values = dict(key_table("VP07_EDA_SCL_mean.xls", values_row))
    return [(k, b, values.get(k, [])) for k, b in key_table("VP07_EDA_SCL_base.xls", base_row)]


def cell(kind, v):
    if v is None:
        return "B:"
    if kind == "R":
        return "R:" + repr(float(v))
    if kind == "I":
        return "I:%d" % v
    return "S:" + v


def main():
    records = sorted(eda_records(), key=lambda e: e[0])
    infos = sorted(script_infos(), key=lambda s: s[0])
    baselines = scl_baselines()
    lines = ["\t".join("S:" + h for h in
                       ["Pbd", "Stim Time", "Stim Typ", "Phase", "Startle", "Skripttyp", "Block", "SCL",
                        "Latency", "SCR Amplitude", "SCR Rise Time", "SCR Size", "SCR Onset", "SCL Base",
                        "SCL Mean"])]
    for e in records:
        t = e[0]
        at = [s for s in infos if s[0] <= t]
        info = at[-1] if at else (None, None, None, None, None)
        base = mean = None
        for (code, onset), b, vals in baselines:
            if onset == t:
                base = b
                mean = vals[0] if vals else None
        lines.append("\t".join([
            cell("S", "VP07"), cell("R", t), cell("I", e[7]), cell("I", info[1]), cell("I", info[2]),
            cell("S", info[3]), cell("I", info[4]),
            cell("R", e[1]), cell("R", e[2]), cell("R", e[3]), cell("R", e[4]), cell("R", e[5]), cell("R", e[6]),
            cell("R", base), cell("R", mean)]))
    with open(os.path.join(HERE, "VP07-EDA-expected.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
