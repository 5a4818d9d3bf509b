#!/usr/bin/python3
# Writes a workbook whose compound file needs more than 109 sector-table
# sectors, so that its master table continues in extension sectors (about
# 9 MB; made on demand by the tests, never committed).
#   /usr/bin/python3 tests/data/ole2/make-large-xlwt.py OUT.xls
import sys
import xlwt

wb = xlwt.Workbook()
ws = wb.add_sheet("Gross")
for r in range(30000):
    row = ws.row(r)
    for c in range(16):
        row.set_cell_number(c, r * 0.1 + c / 7.0)
    if r % 1000 == 0:
        ws.flush_row_data()
wb.save(sys.argv[1])
