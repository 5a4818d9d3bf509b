#!/usr/bin/python3
"""Writes the fixture set of one realistic test subject, as a lab hands it over.

Run with Debian's python3-xlwt (the writer is independent of our reader):

    cd tests/data/subject && /usr/bin/python3 make-subject.py

Everything below this folder except this script and README.md is made by it;
the output is deterministic, so running it again gives the same files.

Layout (see README.md for what each file shows):

    Probanden_Reihenfolge.xls   subject/script list (first sheet), notes sheet
    VP07/VP07_<mask>.xls        subject VP07: EDA export and the base and values
                                tables of the pairs Sta, EKG, Zyg and Scl
    VP09/VP09_<mask>.xls        subject VP09: three stimulus-1 events, but only
                                two scripts in the list (script-count mismatch)
    variants/*.xls              small key tables and subject lists for single rules
"""

import os
import random

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------
# The session of one subject: 20 stimulus events over three scripts.
#   1 = start of a script (one per script), 2 = rest cue, 4 = block marker
#   (two markers with no 1 or 2 between them complete a block), 8 = startle probe.
# Onsets in seconds since the start of the recording.
EVENTS_VP07 = [
    # script 1
    (1, 10.0), (4, 25.5), (8, 31.2), (4, 40.0), (8, 52.7), (2, 60.0), (4, 75.0),
    # script 2
    (1, 120.0), (4, 135.25), (8, 141.0), (4, 150.0), (2, 165.0), (8, 172.4),
    # script 3
    (1, 230.0), (4, 245.0), (8, 251.6), (4, 260.0), (4, 270.0), (8, 281.3), (2, 290.0),
]

# VP13: all nine table pairs but LongZyg, with events placed on the edges of
# the baseline windows (a phase-2 event exactly 45.0 s and just over 45.0 s
# after its phase-1 event, a second code-2 event after one code-1 event, an
# event of the next script inside a window) and two events at one onset.
# Scripts, in this order: Neutral, Angst, Freude, Ekel.
EVENTS_VP13 = [
    # script 1: a probe before any other event; 55.0 and 65.0 are exactly
    # 45.0 s after 10.0 and 20.0; 70.0 is a second code-2 event after 10.0
    (8, 5.0), (1, 10.0), (8, 20.0), (2, 55.0), (8, 65.0), (2, 70.0),
    (4, 80.0), (8, 85.0), (4, 90.0),
    # script 2: 165.01 lies just over 45.0 s after 120.0, 171.0 over 45.0 s
    # after 125.0
    (1, 120.0), (8, 125.0), (2, 165.01), (8, 171.0), (4, 180.0), (8, 185.0), (4, 190.0),
    # script 3, and script 4 beginning inside the window of the probe at 235.0
    (1, 230.0), (8, 235.0),
    (1, 250.0), (2, 260.0), (8, 262.0), (4, 270.0), (8, 275.0), (4, 280.0),
    (2, 300.0), (4, 300.0),
]

# VP09 went through three scripts as well, but the list names only two of them.
EVENTS_VP09 = [
    (1, 12.0), (4, 27.0), (8, 33.5), (4, 42.0), (2, 58.0),
    (1, 118.0), (4, 131.0), (8, 139.75), (4, 149.0), (2, 160.0),
    (1, 221.0), (4, 236.0), (8, 244.2), (4, 253.0), (2, 270.0),
]

MICRO = "\u00b5"


def style_bold():
    st = xlwt.XFStyle()
    font = xlwt.Font()
    font.bold = True
    st.font = font
    return st


BOLD = style_bold()


def save(book, *parts):
    path = os.path.join(HERE, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    book.save(path)
    return path


def by_code(events):
    """Events grouped per stimulus code, codes ascending, onsets in order."""
    codes = sorted({c for c, _ in events})
    return [(c, [t for cc, t in events if cc == c]) for c in codes]


# ---------------------------------------------------------------------------
# Key tables: one section per stimulus code, as the physiology software exports
# them: two title rows, a blank row, then per section the opening row
# "Stimulus <code>", a channel row, the heading row ("Onset (s)" and the
# measures with their units) and one row per event; a blank row between
# sections.

PAIRS = {
    # name: (title, mask1, mask2, channel, base heading, value headings)
    "Sta": ("Startle", "Startle1", "Startle2", "Kanal 3: EMG Orbicularis oculi",
            "Baseline (" + MICRO + "V)",
            ["Onset Latency (ms)", "Peak (" + MICRO + "V)", "Peak Latency (ms)", "Area (" + MICRO + "V*s)"]),
    "EKG": ("EKG", "EKG1", "EKG2", "Kanal 1: EKG Ableitung II",
            "HR Baseline (bpm)",
            ["HR 1s (bpm)", "HR 2s (bpm)", "HR 3s (bpm)", "HR Max (bpm)"]),
    "Zyg": ("Zygo", "Zygo1", "Zygo2", "Kanal 4: EMG Zygomaticus major",
            "Baseline (" + MICRO + "V)",
            ["Mean (" + MICRO + "V)", "Max (" + MICRO + "V)"]),
    "Scl": ("EDA_SCL", "EDA_SCL_base", "EDA_SCL_mean", "Kanal 2: EDA",
            "SCL Baseline (" + MICRO + "S)",
            ["SCL Mean (" + MICRO + "S)", "SCL Max (" + MICRO + "S)"]),
    "LongEKG": ("EKG lang", "EKG3", "EKG4", "Kanal 1: EKG Ableitung II",
                "HR Baseline (bpm)",
                ["HR 10s (bpm)", "HR 30s (bpm)"]),
    "LongScl": ("EDA_SCL lang", "EDA_SCL_Long_base", "EDA_SCL_Long_mean", "Kanal 2: EDA",
                "SCL Baseline (" + MICRO + "S)",
                ["SCL Mean 30s (" + MICRO + "S)"]),
    "BlinkActivity": ("Lidschlag", "Startle3", "Startle4", "Kanal 3: EMG Orbicularis oculi",
                      "Baseline (1/min)",
                      ["Mean (1/min)", "Anzahl"]),
    # the export names no column for the one frequency value
    "BlinkFrequency": ("Lidschlagfrequenz", "BlinkFrequency1", "BlinkFrequency2",
                       "Kanal 3: EMG Orbicularis oculi",
                       "Baseline (1/min)",
                       []),
}


def base_value(rng, name):
    return {
        "Sta": lambda: round(rng.uniform(2.0, 9.0), 3),
        "EKG": lambda: round(rng.uniform(62.0, 84.0), 2),
        "Zyg": lambda: round(rng.uniform(1.5, 6.0), 3),
        "Scl": lambda: round(rng.uniform(3.0, 9.0), 4),
        "LongEKG": lambda: round(rng.uniform(62.0, 84.0), 2),
        "LongScl": lambda: round(rng.uniform(3.0, 9.0), 4),
        "BlinkActivity": lambda: round(rng.uniform(8.0, 24.0), 2),
        "BlinkFrequency": lambda: round(rng.uniform(8.0, 24.0), 2),
    }[name]()


def measure_values(rng, name, code, base):
    if name == "Sta":
        peak = round(base + (rng.uniform(20.0, 90.0) if code == 8 else rng.uniform(0.0, 4.0)), 3)
        return [round(rng.uniform(28.0, 45.0), 1), peak, round(rng.uniform(60.0, 110.0), 1),
                round(peak * rng.uniform(0.04, 0.09), 4)]
    if name == "EKG":
        return [round(base + rng.uniform(-3.0, 3.0), 2) for _ in range(3)] + [round(base + rng.uniform(3.0, 12.0), 2)]
    if name == "Zyg":
        mean = round(base + rng.uniform(-0.5, 2.5), 3)
        return [mean, round(mean + rng.uniform(0.5, 4.0), 3)]
    if name == "Scl":
        mean = round(base + rng.uniform(-0.2, 0.8), 4)
        return [mean, round(mean + rng.uniform(0.05, 0.6), 4)]
    if name == "LongEKG":
        return [round(base + rng.uniform(-4.0, 4.0), 2) for _ in range(2)]
    if name == "LongScl":
        return [round(base + rng.uniform(-0.3, 0.9), 4)]
    if name == "BlinkActivity":
        return [round(base + rng.uniform(-4.0, 6.0), 2), float(rng.randint(2, 12))]
    if name == "BlinkFrequency":
        return [round(base + rng.uniform(-3.0, 3.0), 2)]
    raise ValueError(name)


def write_key_table(path_parts, subject, name, which, sections, rows_of):
    """sections: [(code, [onset, ...])]; rows_of(code, onset) -> list of cells."""
    title, mask1, mask2, channel, base_heading, value_headings = PAIRS[name]
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Export")
    r = 0
    kind = "Baseline" if which == 1 else "Werte"
    sheet.write(r, 0, "%s - %s (%s)" % (title, kind, subject), BOLD)
    r += 1
    sheet.write(r, 0, "Exportiert aus %s_Sitzung1.acq" % subject)
    sheet.write(r, 3, "Abtastrate: 1000 Hz")
    r += 2  # blank row
    headings = ["Onset (s)"] + ([base_heading] if which == 1 else value_headings)
    for code, onsets in sections:
        sheet.write(r, 0, "Stimulus %d" % code, BOLD)
        sheet.write(r, 1, "n = %d" % len(onsets))
        r += 1
        sheet.write(r, 0, channel)
        r += 1
        for c, h in enumerate(headings):
            sheet.write(r, c, h, BOLD)
        r += 1
        for onset in onsets:
            sheet.write(r, 0, onset)
            for c, v in enumerate(rows_of(code, onset)):
                sheet.write(r, 1 + c, v)
            r += 1
        r += 1  # blank row between sections
    sheet.write(r, 0, "Ende des Exports")
    return save(book, *path_parts)


def write_pair(folder, subject, name, events, seed, values_only=()):
    """values_only: events that only the values table lists (no base row)."""
    rng = random.Random(seed)
    title, mask1, mask2 = PAIRS[name][:3]
    sections = by_code(events)
    base = {}
    vals = {}
    for code, onsets in sections:
        for t in onsets:
            b = base_value(rng, name)
            base[(code, t)] = b
            vals[(code, t)] = measure_values(rng, name, code, b)
    for code, t in values_only:
        vals[(code, t)] = measure_values(rng, name, code, base_value(rng, name))
    write_key_table([folder, subject + "_" + mask1 + ".xls"], subject, name, 1, sections,
                    lambda code, t: [base[(code, t)]])
    write_key_table([folder, subject + "_" + mask2 + ".xls"], subject, name, 2,
                    by_code(list(events) + list(values_only)),
                    lambda code, t: vals[(code, t)])


# ---------------------------------------------------------------------------
# EDA export: title rows, the eight headings (and a ninth, ignored), one row per
# event in time order, a blank row and a summary row below.

EDA_HEADINGS = ["Stim Time", "SCL", "Latency", "SCR Amplitude", "SCR Rise Time",
                "SCR Size", "SCR Onset", "Stim Label", "Stim Name"]
STIM_NAMES = {1: "Skriptbeginn", 2: "Ruhe", 4: "Blockmarke", 8: "Startle"}


def write_eda(folder, subject, events, seed):
    rng = random.Random(seed)
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("EDA")
    sheet.write(0, 0, "EDA-Auswertung %s" % subject, BOLD)
    sheet.write(1, 0, "Quelle: %s_Sitzung1.acq, Kanal 2" % subject)
    sheet.write(2, 0, "Einheiten: s, " + MICRO + "S")
    r = 4
    for c, h in enumerate(EDA_HEADINGS):
        sheet.write(r, c, h, BOLD)
    r += 1
    scl_sum = 0.0
    for code, t in sorted(events, key=lambda e: e[1]):
        scl = round(rng.uniform(3.0, 9.0), 4)
        scl_sum += scl
        amp = round(rng.uniform(0.02, 0.9), 4)
        row = [t, scl, round(rng.uniform(1.0, 3.0), 3), amp, round(rng.uniform(0.5, 3.5), 3),
               round(amp * rng.uniform(1.0, 2.0), 4), round(t + rng.uniform(1.0, 3.0), 3), code,
               STIM_NAMES[code]]
        for c, v in enumerate(row):
            sheet.write(r, c, v)
        r += 1
    r += 1
    sheet.write(r, 0, "Mittelwert")
    sheet.write(r, 1, round(scl_sum / len(events), 4))
    return save(book, folder, subject + "_EDA.xls")


# ---------------------------------------------------------------------------
# Subject/script list.

def write_subject_list():
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Reihenfolge")
    rows = [
        ["Studie Emotion und Schreckreflex 2024"],
        ["Reihenfolge der Skripte je Proband, Stand 12.03.2024"],
        [],
        ["Proband", "Reihenfolge", "Bemerkung"],
        ["VP05", "Angst", ""],
        ["", "Neutral", ""],
        ["", "Freude", ""],
        [],
        # the subject id repeated on its later rows, a script with a trailing blank
        ["VP07", "Neutral", "Sitzung 1"],
        ["VP07", "Angst ", ""],
        ["VP07", "Freude", "Elektrode 3 neu geklebt"],
        [],
        # only two of the three scripts entered
        ["VP09", "Freude", ""],
        ["", "Neutral", "Skript 3 fehlt im Protokoll"],
        [],
        # script names one column further right (first non-empty later cell counts)
        ["VP11", "", "Angst"],
        ["", "", "Neutral"],
        ["", "", "Freude"],
    ]
    for r, cells in enumerate(rows):
        for c, v in enumerate(cells):
            if v != "":
                sheet.write(r, c, v, BOLD if r == 3 else xlwt.Style.default_style)
    notes = book.add_sheet("Notizen")
    notes.write(0, 0, "Proband")
    notes.write(0, 1, "Reihenfolge")
    notes.write(1, 0, "VP99")
    notes.write(1, 1, "Testlauf")
    return save(book, "Probanden_Reihenfolge.xls")


# ---------------------------------------------------------------------------
# Variants: one rule each.

def write_rows(parts, rows, sheet_name="Export"):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet(sheet_name)
    for r, cells in enumerate(rows):
        for c, v in enumerate(cells):
            if v is not None and v != "":
                sheet.write(r, c, v)
    return save(book, *parts)


def write_variants():
    # A section's last data row directly followed by the next opening row.
    write_rows(["variants", "keys-adjacent-sections.xls"], [
        ["Zygo - Werte (VP07)"],
        [],
        ["Stimulus 1"],
        ["Kanal 4: EMG Zygomaticus major"],
        ["Onset (s)", "Mean (" + MICRO + "V)"],
        [10.0, 2.5],
        [120.0, 3.25],
        ["Stimulus 2"],
        ["Kanal 4: EMG Zygomaticus major"],
        ["Onset (s)", "Mean (" + MICRO + "V)"],
        [60.0, 1.75],
        [165.0, 2.0],
        [],
        ["Stimulus 4"],
        ["Onset (s)", "Mean (" + MICRO + "V)"],
        [25.5, 4.0],
    ])
    # An opening row followed by a second opening row before the heading.
    write_rows(["variants", "keys-double-opening.xls"], [
        ["Zygo - Werte (VP07)"],
        [],
        ["Stimulus 1"],
        ["Stimulus 2"],
        ["Kanal 4: EMG Zygomaticus major"],
        ["Onset (s)", "Mean (" + MICRO + "V)"],
        [60.0, 1.75],
        [165.0, 2.0],
        [],
        ["Stimulus 4"],
        ["Onset (s)", "Mean (" + MICRO + "V)"],
        [25.5, 4.0],
    ])
    # Onsets that the export could not compute, written as the text NaN.
    write_rows(["variants", "keys-nan-onset.xls"], [
        ["Startle - Werte (VP07)"],
        [],
        ["Stimulus 8"],
        ["Kanal 3: EMG Orbicularis oculi"],
        ["Onset (s)", "Peak (" + MICRO + "V)"],
        [31.2, 41.5],
        ["NaN", 12.0],
        [52.7, 38.25],
        ["NaN", 13.0],
        [141.0, 44.0],
        [],
        ["Stimulus 4"],
        ["Onset (s)", "Peak (" + MICRO + "V)"],
        ["NaN", 3.5],
        [25.5, 2.75],
        [],
        ["Stimulus 1"],
        ["Onset (s)", "Peak (" + MICRO + "V)"],
        [10.0, 1.5],
    ])
    # A subject list without the head row (first cell "Probanden", "proband").
    write_rows(["variants", "list-no-proband.xls"], [
        ["Studie Emotion und Schreckreflex 2024"],
        ["Probanden", "Reihenfolge"],
        ["proband", "Reihenfolge"],
        ["VP07", "Neutral"],
        ["", "Angst"],
    ], sheet_name="Reihenfolge")
    # A text file given the extension .xls (a list saved as CSV by mistake).
    with open(os.path.join(HERE, "variants", "list-not-xls.xls"), "wb") as f:
        f.write("Proband;Reihenfolge\r\nVP07;Neutral\r\n;Angst\r\n;Freude\r\n".encode("utf-8"))
    # The real list cut off after its first kilobyte (copy broken off).
    with open(os.path.join(HERE, "Probanden_Reihenfolge.xls"), "rb") as f:
        data = f.read()
    with open(os.path.join(HERE, "variants", "list-truncated.xls"), "wb") as f:
        f.write(data[:1024])
    # A key table cut off in the middle of its workbook stream.
    with open(os.path.join(HERE, "VP07", "VP07_Startle1.xls"), "rb") as f:
        data = f.read()
    with open(os.path.join(HERE, "variants", "keys-truncated.xls"), "wb") as f:
        f.write(data[:1536])


def write_nonedata_variants():
    # One event listed twice (the same code and onset) with two baselines;
    # used as base and values table.
    write_rows(["variants", "keys-repeated-event.xls"], [
        ["Startle - Baseline (VP07)"],
        [],
        ["Stimulus 1"],
        ["Onset (s)", "Baseline (" + MICRO + "V)"],
        [10.0, 4.5],
        [10.0, 5.5],
        [],
        ["Stimulus 2"],
        ["Onset (s)", "Baseline (" + MICRO + "V)"],
        [60.0, 3.25],
    ])


def write_vp13():
    for name, seed in (("Sta", 1301), ("EKG", 1302), ("Zyg", 1303), ("Scl", 1304)):
        write_pair("VP13", "VP13", name, EVENTS_VP13, seed)
    # the long heart rate lacks the block markers and lists one event that
    # no base row has
    write_pair("VP13", "VP13", "LongEKG", [e for e in EVENTS_VP13 if e[0] != 4], 1305,
               values_only=[(2, 310.0)])
    # the long SCL only at the script starts: the first event lacks it
    write_pair("VP13", "VP13", "LongScl", [e for e in EVENTS_VP13 if e[0] == 1], 1306)
    write_pair("VP13", "VP13", "BlinkActivity", EVENTS_VP13, 1307)
    # the blink frequency lacks the first event
    write_pair("VP13", "VP13", "BlinkFrequency", EVENTS_VP13[1:], 1308)


def main():
    write_subject_list()
    for name, seed in (("Sta", 701), ("EKG", 702), ("Zyg", 703), ("Scl", 704)):
        write_pair("VP07", "VP07", name, EVENTS_VP07, seed)
    write_eda("VP07", "VP07", EVENTS_VP07, 700)
    for name, seed in (("Sta", 901), ("EKG", 902), ("Zyg", 903)):
        write_pair("VP09", "VP09", name, EVENTS_VP09, seed)
    write_eda("VP09", "VP09", EVENTS_VP09, 900)
    write_variants()
    write_vp13()
    write_nonedata_variants()


if __name__ == "__main__":
    main()
