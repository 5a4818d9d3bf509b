#!/usr/bin/python3
# Writes the workbooks of the batch screen's tests with python3-xlwt
# (run with /usr/bin/python3 from this folder; deterministic).
import xlwt

# numbers.xls: a heading cell and a data cell holding one and a half.
book = xlwt.Workbook()
sheet = book.add_sheet("Tabelle")
for col, value in enumerate(["Pbd", 1.5, "SCL"]):
    sheet.write(0, col, value)
for col, value in enumerate(["VP07", 1.5, 2]):
    sheet.write(1, col, value)
book.save("numbers.xls")
