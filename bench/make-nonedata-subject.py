#!/usr/bin/python3
"""Writes a large generated test subject for the NonEDA table benchmark:
all nine table pairs, each base and values table as an .xls workbook (with
python3-xlwt), and scripts.txt with one script name per code-1 event.

    /usr/bin/python3 bench/make-nonedata-subject.py <folder> <events>

The events repeat a script of ten events (1, 4, 8, 4, 8, 2, 4, 8, 2, 4) with
onsets 3.25 s apart; deterministic. Not committed: made on demand.
"""

import os
import random
import sys

import xlwt

PAIRS = [
    # mask1, mask2, value headings
    ("Startle1", "Startle2", ["Onset Latency (ms)", "Peak (uV)", "Peak Latency (ms)", "Area (uV*s)"]),
    ("EKG1", "EKG2", ["HR 1s (bpm)", "HR 2s (bpm)", "HR 3s (bpm)", "HR Max (bpm)"]),
    ("Zygo1", "Zygo2", ["Mean (uV)", "Max (uV)"]),
    ("EDA_SCL_base", "EDA_SCL_mean", ["SCL Mean (uS)", "SCL Max (uS)"]),
    ("EKG3", "EKG4", ["HR 10s (bpm)", "HR 30s (bpm)"]),
    ("Zygo3", "Zygo4", ["Mean 30s (uV)"]),
    ("EDA_SCL_Long_base", "EDA_SCL_Long_mean", ["SCL Mean 30s (uS)"]),
    ("Startle3", "Startle4", ["Mean (1/min)", "Anzahl"]),
    ("BlinkFrequency1", "BlinkFrequency2", []),
]
PATTERN = [1, 4, 8, 4, 8, 2, 4, 8, 2, 4]


def write_table(path, sections, headings, cells_of):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Export")
    sheet.write(0, 0, "Generated subject")
    r = 2
    for code, onsets in sections:
        sheet.write(r, 0, "Stimulus %d" % code)
        r += 1
        for c, h in enumerate(["Onset (s)"] + headings):
            sheet.write(r, c, h)
        r += 1
        for t in onsets:
            sheet.write(r, 0, t)
            for c, v in enumerate(cells_of(code, t)):
                sheet.write(r, 1 + c, v)
            r += 1
        r += 1
    book.save(path)


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(folder, exist_ok=True)
    events = [(PATTERN[i % len(PATTERN)], round(5.0 + 3.25 * i, 2)) for i in range(count)]
    sections = [(c, [t for cc, t in events if cc == c]) for c in sorted({c for c, _ in events})]
    rng = random.Random(count)
    for mask1, mask2, headings in PAIRS:
        base = {e: round(rng.uniform(1.0, 90.0), 3) for e in events}
        n = max(1, len(headings))
        vals = {e: [round(rng.uniform(1.0, 90.0), 3) for _ in range(n)] for e in events}
        write_table(os.path.join(folder, "VPB_%s.xls" % mask1), sections, ["Baseline (x)"],
                    lambda c, t: [base[(c, t)]])
        write_table(os.path.join(folder, "VPB_%s.xls" % mask2), sections, headings,
                    lambda c, t: vals[(c, t)])
    with open(os.path.join(folder, "scripts.txt"), "w") as f:
        for i in range(sum(1 for c, _ in events if c == 1)):
            f.write("Skript%d\n" % (i % 3 + 1))


if __name__ == "__main__":
    main()
