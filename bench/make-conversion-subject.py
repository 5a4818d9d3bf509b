#!/usr/bin/python3
"""Writes a generated subject for the conversion benchmark: the nine table
pairs and scripts.txt of make-nonedata-subject.py, plus the EDA export
VPB_EDA.xls with one row per event (the layout of the test subjects' export).

    /usr/bin/python3 bench/make-conversion-subject.py <folder> <events>

Deterministic; not committed: made on demand.
"""

import os
import random
import subprocess
import sys

import xlwt

PATTERN = [1, 4, 8, 4, 8, 2, 4, 8, 2, 4]
HEADINGS = ["Stim Time", "SCL", "Latency", "SCR Amplitude", "SCR Rise Time", "SCR Size", "SCR Onset",
            "Stim Label", "Stim Name"]


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([sys.executable, os.path.join(here, "make-nonedata-subject.py"), folder, str(count)], check=True)
    rng = random.Random(count + 1)
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("EDA")
    sheet.write(0, 0, "EDA-Auswertung VPB")
    sheet.write(1, 0, "Quelle: generiert")
    sheet.write(2, 0, "Einheiten: s")
    for c, h in enumerate(HEADINGS):
        sheet.write(4, c, h)
    for i in range(count):
        code, t = PATTERN[i % len(PATTERN)], round(5.0 + 3.25 * i, 2)
        amp = round(rng.uniform(0.02, 0.9), 4)
        row = [t, round(rng.uniform(3.0, 9.0), 4), round(rng.uniform(1.0, 3.0), 3), amp,
               round(rng.uniform(0.5, 3.5), 3), round(amp * rng.uniform(1.0, 2.0), 4),
               round(t + rng.uniform(1.0, 3.0), 3), code, "Ereignis"]
        for c, v in enumerate(row):
            sheet.write(5 + i, c, v)
    book.save(os.path.join(folder, "VPB_EDA.xls"))


if __name__ == "__main__":
    main()
