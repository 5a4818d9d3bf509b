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
import unicodedata

import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))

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
    (172.4, 8, "Angst", 2), (230.0, 1, "Freude", 3), (245.0, 4, "Freude", 3),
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


def is_blank(ch):
    """The characters the number readers skip in front of a token."""
    return ch in "\t\n\v\f\r \u00a0" or (ord(ch) > 0x377 and unicodedata.category(ch) == "Zs")


def skip_blanks(s, i):
    while i < len(s) and is_blank(s[i]):
        i += 1
    return i


def run_of(s, i, chars):
    j = i
    while j < len(s) and s[j] in chars:
        j += 1
    return j


DIGITS = "0123456789"


def unsigned_number(s, i):
    """(value, end) of an unsigned number or a meaningful word at i, or None."""
    if i >= len(s):
        return None
    if s[i].isalpha() or s[i] == "_":
        j = i + 1
        while j < len(s) and (s[j].isalpha() or s[j] in DIGITS or s[j] in "_'"):
            j += 1
        word = s[i:j]
        if word == "NaN":
            return math.nan, j
        if word == "Infinity":
            return math.inf, j
        return None
    if s[i] not in DIGITS:
        return None
    if s[i] == "0" and s[i + 1:i + 2] in ("x", "X", "o", "O"):
        base, chars = (16, DIGITS + "abcdefABCDEF") if s[i + 1] in "xX" else (8, "01234567")
        j = run_of(s, i + 2, chars)
        if j > i + 2:
            return float(int(s[i + 2:j], base)), j  # rounded once, to nearest, ties to even
    j = run_of(s, i, DIGITS)
    if j + 1 < len(s) and s[j] == "." and s[j + 1] in DIGITS:
        j = run_of(s, j + 1, DIGITS)
    if j < len(s) and s[j] in "eE":
        k = j + 1
        if k < len(s) and s[k] in "+-":
            k += 1
        if k < len(s) and s[k] in DIGITS:
            j = run_of(s, k, DIGITS)
    return float(s[i:j]), j  # Python rounds a decimal text once, to nearest, ties to even


def number_form(s, i):
    """(value, end) of a number form after blanks at i, or None."""
    i = skip_blanks(s, i)
    if i < len(s) and s[i] == "(":
        inner = number_form(s, i + 1)
        if inner is None:
            return None
        j = skip_blanks(s, inner[1])
        return (inner[0], j + 1) if j < len(s) and s[j] == ")" else None
    if i < len(s) and s[i] == "-":
        r = unsigned_number(s, skip_blanks(s, i + 1))
        return None if r is None else (-r[0], r[1])
    return unsigned_number(s, i)


def read_decimal_text(s):
    """The readings of a text by the decimal grammar: [] or [(value, rest)]."""
    r = number_form(s, 0)
    return [] if r is None else [(r[0], s[r[1]:])]


def number_of_text(text):
    """A text cell as a number: "." is 0.0; else "," becomes "." and exactly one
    reading must leave nothing or a single "." unread."""
    if text == ".":
        return 0.0
    readings = read_decimal_text(text.replace(",", "."))
    if len(readings) == 1 and readings[0][1] in ("", "."):
        return readings[0][0]
    return None


# The rules above on the texts where they part from Python's float().
for text, want in [("2,5", 2.5), (".", 0.0), ("5.", 5.0), (" 3", 3.0), ("\u00a03", 3.0), ("- 4", -4.0),
                   ("(1e2)", 100.0), ("0x1A", 26.0), ("0o17", 15.0), ("-Infinity", -math.inf),
                   ("3 ", None), ("1_0", None), ("inf", None), ("nan", None), (".5", None), ("+1", None),
                   ("--5", None), ("-(5)", None), ("0x", None), ("1e", None), ("NaNs", None), ("", None)]:
    got = number_of_text(text)
    assert got == want or (want is None and got is None), (text, got, want)
assert math.isnan(number_of_text("NaN")) and math.isnan(number_of_text("(-NaN)"))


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
