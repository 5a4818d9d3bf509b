#!/usr/bin/python3
# Writes the tables the conversion of the test subject VP07 must produce, from
# the expected tables of the subject's earlier tests (../subject/expected/ for
# the NonEDA table, ../subject/VP07-EDA-expected.tsv for the EDA table), by the
# rules of the written files alone:
#   - a number is written as the shortest decimal that reads back as it, in
#     fixed notation with at least one fractional digit from 0.1 to below 10^7,
#     in exponent notation otherwise, with a decimal comma; every line ends in
#     CR LF;
#   - the EDA rows take phase, startle, script and block from the NonEDA row
#     whose onset is the latest at or before their stimulus time (the
#     subject's script information comes from its NonEDA table);
#   - the split tables hold the NonEDA table's heading line and its lines whose
#     Startle cell is 8 (Startle/), is not 8 (NonStartle/), or whose IsLong cell
#     is 1 (Long/); each line is read back as cells and written again, and a
#     ";" at the end of a line adds no cell when it is read, so each such line
#     loses its last ";".
# Run with /usr/bin/python3 from this folder; deterministic.
import os

SUBJECT = os.path.join("..", "subject")


def number_text(x):
    if x == 0:
        return "0,0"
    r = repr(x)
    if 0.1 <= abs(x) < 1e7:
        if "e" in r:  # repr uses exponents from 1e16 only; not reached in fixed range
            raise ValueError(r)
        if "." not in r:
            r += ".0"
        return r.replace(".", ",")
    # Exponent form: d.ddd e n with at least one fractional digit.
    exp = 0
    digits = repr(x).replace("-", "")
    if "e" in digits:
        m, e = digits.split("e")
        exp = int(e)
        ds = m.replace(".", "")
        point = m.index(".") if "." in m else len(m)
    else:
        ds = digits.replace(".", "")
        point = digits.index(".") if "." in digits else len(digits)
    lead = len(ds) - len(ds.lstrip("0"))
    ds = ds.lstrip("0").rstrip("0") or "0"
    exp += point - lead - 1
    text = ds[0] + "," + (ds[1:] or "0") + "e" + str(exp)
    return ("-" if x < 0 else "") + text


def cell_text(c):
    kind, value = c[0], c[2:]
    if kind == "S":
        return value
    if kind == "I":
        return value
    if kind == "R":
        return number_text(float(value))
    return ""


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("utf-8") + b"\r\n")


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8").split("\r\n")[:-1]


with open(os.path.join(SUBJECT, "VP07-EDA-expected.tsv"), encoding="utf-8") as f:
    eda = [line.rstrip("\n").split("\t") for line in f if line.strip("\n")]

for mode in ("off", "on"):
    nonEda = read_lines(os.path.join(SUBJECT, "expected", "VP07_NonEDA_%s.csv" % mode))
    head = nonEda[0].split(";")
    rows = [l.split(";") for l in nonEda[1:]]
    col = {h: head.index(h) for h in ("Phase", "Startle", "IsLong", "Block", "Skripttyp", "StaOnset")}

    # EDA table.
    ehead = [c[2:] for c in eda[0]]
    out = [";".join(ehead)]
    for rec in eda[1:]:
        cells = [cell_text(c) for c in rec]
        t = float(rec[ehead.index("Stim Time")][2:])
        before = [r for r in rows if float(r[col["StaOnset"]].replace(",", ".")) <= t]
        if before:
            latest = max(before, key=lambda r: float(r[col["StaOnset"]].replace(",", ".")))
            for name in ("Phase", "Startle", "Skripttyp", "Block"):
                cells[ehead.index(name)] = latest[col[name]]
        out.append(";".join(cells))
    write_lines(os.path.join(mode, "VP07_EDA_FINAL.csv"), out)

    # Split tables.
    def is_int(text, n):
        try:
            return int(text) == n
        except ValueError:
            return False

    parts = {
        "Startle": [l for l, r in zip(nonEda[1:], rows) if is_int(r[col["Startle"]], 8)],
        "NonStartle": [l for l, r in zip(nonEda[1:], rows) if not is_int(r[col["Startle"]], 8)],
        "Long": [l for l, r in zip(nonEda[1:], rows) if is_int(r[col["IsLong"]], 1)],
    }
    def reread(line):
        return line[:-1] if line.endswith(";") else line

    for word, lines in parts.items():
        write_lines(os.path.join(mode, word, "VP07_NonEDA_FINAL_%s.csv" % word),
                    [reread(l) for l in [nonEda[0]] + lines])
