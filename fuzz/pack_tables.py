#!/usr/bin/env python3
"""Packs a raw tables directory into one input of the fuzz_tables and fuzz_decompile harnesses
(see table_framing.h): python3 fuzz/pack_tables.py DIR OUT"""
import pathlib
import re
import struct
import sys

# The tables in the order of TABLE_FILES, read from its rows as the build reads them.
TABLE_FILES = pathlib.Path(__file__).resolve().parent.parent / "src/content/table_files.cpp"
NAMES = re.findall(r'^ *\{"([a-z]+\.bin)", &ShowTables::', TABLE_FILES.read_text(), re.MULTILINE)

def main():
    src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    tables = [(src / n).read_bytes() if (src / n).exists() else b"" for n in NAMES]
    out.write_bytes(struct.pack(f"<{len(tables)}I", *map(len, tables)) + b"".join(tables))

if __name__ == "__main__":
    main()
