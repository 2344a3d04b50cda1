"""Reads a comma- or tab-delimited report with Python's csv module and prints its rows as JSON.

Usage: readcsv.py FILE SEPARATOR  (SEPARATOR "," for RFC 4180 quoting, "tab" for none)
"""
import csv
import json
import sys

path, separator = sys.argv[1], sys.argv[2]
with open(path, newline="", encoding="utf-8") as f:
    if separator == "tab":
        reader = csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE, strict=True)
    else:
        reader = csv.reader(f, delimiter=separator, strict=True)
    json.dump(list(reader), sys.stdout)
