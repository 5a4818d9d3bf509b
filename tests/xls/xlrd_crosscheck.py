#!/usr/bin/python3
"""Compares our .xls reader with python3-xlrd on the committed workbooks.

usage: /usr/bin/python3 tests/xls/xlrd_crosscheck.py XLSDUMP [FILE.xls ...]

XLSDUMP is the driver built from bench/xlsdump.cpp; without files, every
workbook of tests/data/xls/ is checked. For every sheet that xlrd lists, every
number and text cell that xlrd reports must be in our table at the same row and
column with the same value. Where our reader has its own documented rules the
check asks for those instead:
  - formula cells read "[-Formula-]" (xlrd gives the cached result);
  - boolean cells read "True"/"False", error cells "[-Error-]";
  - ROW records may widen our grid by blank rows and columns (xlrd ignores
    them), so only xlrd's cells are looked at;
  - an 8-bit BIFF5 text is decoded through the CODEPAGE record; a BIFF5
    workbook whose CODEPAGE says 1200 is read as Windows-1252, so xlrd is told
    the same (it refuses such a workbook otherwise);
  - a LABEL text longer than its record goes on in CONTINUE records, which
    xlrd does not read: it cuts the text at the end of the record, so our
    text must begin with xlrd's and be longer.
Prints one line per file and "N passed, M failed"; exits non-zero on a mismatch.
"""
import os
import subprocess
import sys

import xlrd

FORMULA = "[-Formula-]"


def unescape(s):
    out = []
    i = 0
    while i < len(s):
        ch = s[i]
        if ch == "\\" and i + 1 < len(s):
            nxt = s[i + 1]
            if nxt in "\\tnr":
                out.append({"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}[nxt])
                i += 2
                continue
            if nxt == "x" and i + 3 < len(s):
                out.append(chr(int(s[i + 2:i + 4], 16)))
                i += 4
                continue
        out.append(ch)
        i += 1
    return "".join(out)


def run_driver(driver, path):
    """The driver's sheets: a list of (header fields, rows of cell texts)."""
    proc = subprocess.run([driver, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        raise RuntimeError("driver failed: " + proc.stderr.decode("utf-8", "replace").strip())
    sheets = []
    for line in proc.stdout.decode("utf-8").split("\n"):
        if line.startswith("#sheet"):
            fields = dict(f.split("=", 1) for f in line.split("\t")[1:])
            sheets.append((fields, []))
        elif sheets and line != "":
            sheets[-1][1].append(line.split("\t"))
        elif sheets:
            sheets[-1][1].append([""])
    # Every sheet's text ends with a line feed; drop the empty line it leaves.
    for _, rows in sheets:
        if rows and rows[-1] == [""]:
            rows.pop()
    return sheets


def open_xlrd(path):
    try:
        return xlrd.open_workbook(path)
    except UnicodeDecodeError:
        # A BIFF5 workbook whose CODEPAGE record says 1200 (UTF-16): our rule
        # reads its 8-bit texts as Windows-1252.
        return xlrd.open_workbook(path, encoding_override="cp1252")


def check_file(driver, path):
    """Returns (number of cells compared, list of mismatch texts)."""
    book = open_xlrd(path)
    ours = run_driver(driver, path)
    # xlrd lists worksheets only; ours lists every sheet entry in order.
    worksheets = [s for s in ours if s[0].get("type") == "0"]
    problems = []
    compared = 0
    if len(worksheets) != book.nsheets:
        return 0, ["%d worksheets, xlrd has %d" % (len(worksheets), book.nsheets)]
    for index in range(book.nsheets):
        sheet = book.sheet_by_index(index)
        fields, rows = worksheets[index]
        if fields.get("name") != sheet.name:
            problems.append("sheet %d named %r, xlrd %r" % (index, fields.get("name"), sheet.name))
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                where = "sheet %d (%d,%d)" % (index, r, c)
                if r >= len(rows) or c >= len(rows[r]):
                    problems.append(where + ": outside our table")
                    continue
                got = rows[r][c]
                compared += 1
                if got == "S:" + FORMULA:
                    continue
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    text = unescape(got[2:])
                    continued = len(text) > len(cell.value) and text.startswith(cell.value)
                    if got[:2] != "S:" or (text != cell.value and not continued):
                        problems.append("%s: %r, xlrd %r" % (where, got, cell.value))
                elif cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                    if got[:2] != "N:" or float(got[2:]) != float(cell.value):
                        problems.append("%s: %r, xlrd %r" % (where, got, cell.value))
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    want = "S:True" if cell.value else "S:False"
                    if got != want:
                        problems.append("%s: %r, boolean %r" % (where, got, cell.value))
                elif cell.ctype == xlrd.XL_CELL_ERROR:
                    if got != "S:[-Error-]":
                        problems.append("%s: %r, error %r" % (where, got, cell.value))
    return compared, problems


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    driver = sys.argv[1]
    files = sys.argv[2:]
    if not files:
        here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "xls")
        files = sorted(os.path.join(here, f) for f in os.listdir(here) if f.endswith(".xls"))
    passed = failed = 0
    for path in files:
        name = os.path.basename(path)
        try:
            compared, problems = check_file(driver, path)
        except Exception as e:  # a failing driver or reader is a failed file
            compared, problems = 0, [str(e)]
        if problems or compared == 0:
            failed += 1
            print("FAIL %s" % name)
            for p in problems[:20]:
                print("    " + p)
            if len(problems) > 20:
                print("    ... %d more" % (len(problems) - 20))
        else:
            passed += 1
            print("ok   %s: %d cells" % (name, compared))
    print("xlrd: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
