"""The number rules of the lab's tables, written from their description for
the scripts that work out expected test values: how a text cell reads as a
number. Python's float() parts from them in many places ("1_0", "inf", " 3 ",
".5" are numbers to it, "0x1A" and "(5)" are not).
"""

import math
import unicodedata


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


# The rules on the texts where they part from Python's float(); checked on import.
for text, want in [("2,5", 2.5), (".", 0.0), ("5.", 5.0), (" 3", 3.0), ("\u00a03", 3.0), ("- 4", -4.0),
                   ("(1e2)", 100.0), ("0x1A", 26.0), ("0o17", 15.0), ("-Infinity", -math.inf),
                   ("3 ", None), ("1_0", None), ("inf", None), ("nan", None), (".5", None), ("+1", None),
                   ("--5", None), ("-(5)", None), ("0x", None), ("1e", None), ("NaNs", None), ("", None)]:
    got = number_of_text(text)
    assert got == want or (want is None and got is None), (text, got, want)
assert math.isnan(number_of_text("NaN")) and math.isnan(number_of_text("(-NaN)"))
